#pragma once
#include <functional>

#include "core/SceneSingleton.h"
#include "engine/loop/Event.h"
#include "engine/scene/Ref.h"
#include "progression/Experience.h"

namespace VLGameplay
{
// The experience service the game talks to: gives points, announces level-ups and progress and,
// when asked, keeps level and points in the preference store ("current_level", "current_xp").
class ExperienceManager : public VLCore::SceneSingleton<ExperienceManager>
{
public:
    using FloatDelegate = std::function<void(float)>;
    using LevelUpDelegate = std::function<void(int, int)>;
    static constexpr const char* CURRENT_LEVEL = "current_level";
    static constexpr const char* CURRENT_XP = "current_xp";

    static void RegisterType();

    void Init() override;
    void GiveXP(int xp);
    int Level() const;
    int CurrentXP() const;
    float CurrentXPNormalized() const;
    int MaxLevel() const;

    static void SendXPChangedEvent(float value) { XPChanged.Raise(value); }
    static void SendLevelUpEvent(int level, int reward) { LevelUp.Raise(level, reward); }
    static inline engine::Event<float> XPChanged;
    static inline engine::Event<int, int> LevelUp;

    bool m_saveBetweenBoots = false;

private:
    engine::Ref<Experience> m_xp;
};
} // namespace VLGameplay
