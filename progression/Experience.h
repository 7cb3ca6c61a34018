#pragma once
#include <memory>
#include <string>

#include "core/BaseBehaviour.h"
#include "progression/ExpData.h"

namespace VLGameplay
{
// The experience counter: a level (a row of the level table), the points and the target of the
// level. The top row is the ceiling: points still count there, but no further level-up is
// reported and the progress stays finite.
class Experience : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();

    void OnCreate() override;

    // A level outside the table is clamped into it, negative points count as none.
    void Init(int level, int currentXP);
    // True when this call levelled up (at most once per call).
    bool GiveXP(int xp);
    // The reward of the current level's row; the argument is not used.
    int GetReward(int level) const;
    int Level() const { return m_level; }
    int CurrentXP() const { return m_currentXP; }
    float CurrentXPNormalized() const;
    int MaxLevel() const { return m_maxLevel; }

    void SetTable(std::shared_ptr<const ExpData> table) { m_table = std::move(table); }

    // Authoring: the resource path of the level table, and whether points keep growing across
    // levels (true) or restart from the surplus at each level-up.
    std::string m_xpData;
    bool m_accumulativeXP = true;

private:
    const ExpData* Table();
    int TargetOf(int row);

    std::shared_ptr<const ExpData> m_table;
    bool m_initialized = false;
    int m_level = 0;
    int m_currentXP = 0;
    int m_currentXPTarget = 0;
    int m_lastXPTarget = 0;
    int m_maxLevel = 0;
};
} // namespace VLGameplay
