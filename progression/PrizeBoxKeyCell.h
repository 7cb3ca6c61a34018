#pragma once
#include <functional>

#include "core/BaseBehaviour.h"
#include "engine/scene/Ref.h"

namespace VLCore::UI
{
class UIAnimator;
}

namespace VLGameplay
{
// An animated key icon of a prize-box screen.
class PrizeBoxKeyCell : public VLCore::BaseBehaviour
{
public:
    static constexpr const char* ANIM_IDLE = "PrizeChest-KeyIdle";
    static constexpr const char* ANIM_AWARDED = "PrizeChest-KeyAwarded";
    static constexpr const char* ANIM_LOCKED = "PrizeChest-KeyLocked";
    static constexpr const char* ANIM_UNLOCKED = "PrizeChest-KeyUnlocked";

    static void RegisterType();

    void UseKey();
    void ShowKey();
    // Plays the awarded state; once it has finished the key's sound plays, then callBack runs.
    void PlayRewardedAnim(std::function<void()> callBack);
    void PlayLockedAnim();
    void PlayUnlockedAnim();

    engine::Ref<VLCore::UI::UIAnimator> m_anim;
};
} // namespace VLGameplay
