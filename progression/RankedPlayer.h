#pragma once
#include <string>

#include "core/BaseBehaviour.h"

namespace VLGameplay
{
// One row of the leaderboard: a name and points. It joins the ranking when created and leaves
// it when destroyed; changing the points asks for a re-sort.
class RankedPlayer : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();

    void OnCreate() override;
    void OnDestroy() override;

    void Init(const std::string& name, bool isLocalPlayer);
    void ChangeName(const std::string& name) { m_name = name; }
    void AddPoints(int points);
    void SetPoints(int points);
    void Reset() { m_points = 0; }

    const std::string& Name() const { return m_name; }
    const std::string& GetName() const { return m_name; }
    int Points() const { return m_points; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }

    int m_points = 0;
    std::string m_name;
    bool m_isLocalPlayer = false;
};
} // namespace VLGameplay
