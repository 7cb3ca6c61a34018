/*
 * Holds the cosmetic being filled, its progress and the widgets that picture both. The cosmetic is
 * stored by value beside a flag that tells whether one is present, and the pop-up is kept as a
 * reference next to the level passed to Config.
 */
#pragma once
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CosmeticData.h"

namespace VLCore::UI
{
class UIAnimator;
}

namespace VLGameplay
{
class PopUpProgressReward;

// The filling reward inside the progress-reward pop-up: the cosmetic's picture under a cover
// that shrinks as it fills, an optional bar and the percentage.
class ProgressRewardItem : public VLCore::BaseBehaviour
{
public:
    static constexpr const char* UNLOCKED_ANIM = "Unlocked";
    static constexpr const char* STILL_LOCKED_ANIM = "StillLocked";
    static constexpr float LERP_WAIT = 0.5f;

    static void RegisterType();

    void Config(int levelForOverride, PopUpProgressReward* progressRewardPopup);
    void GetUnlockData();
    void UpdateDisplay(float newPercentage);

    // The pointer leads into this component, so it must not be kept beyond the item's life. Null
    // means nothing is on offer, and callers have to test for it.
    const CosmeticData* CosmeticOnOffer() const { return m_hasCosmetic ? &m_cosmeticData : nullptr; }
    float CurrentProgress() const { return m_currentProgress; }

    engine::Ref<engine::Image> m_displayImage;
    engine::Ref<engine::Image> m_fillImageDisplay;
    engine::Ref<engine::Image> m_fillImageBar;
    engine::Ref<engine::Text> m_progressDisplayText;
    engine::Ref<VLCore::UI::UIAnimator> m_uiAnimator;
    std::string m_percentageFormat = "{0}%";

private:
    engine::Ref<PopUpProgressReward> m_progressRewardPopup;
    CosmeticData m_cosmeticData;
    // Needed because m_cosmeticData is a value and exists even when no cosmetic has been found.
    bool m_hasCosmetic = false;
    float m_currentProgress = 0;
    int m_levelForOverride = 0;
};
} // namespace VLGameplay
