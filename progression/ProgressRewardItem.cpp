/*
 * Shows how far the next cosmetic has been earned, as a picture, a percentage and two fill images.
 * Config looks up the cosmetic and its stored progress, passes over rewards that are already full,
 * then draws the result through UpdateDisplay. GetUnlockData refreshes the cosmetic, its progress
 * and m_hasCosmetic together, and the loop in Config depends on that to see the effect of each
 * skip.
 */
#include "progression/ProgressRewardItem.h"

#include <cmath>
#include <sstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/CompositeFormat.h"
#include "progression/CosmeticManager.h"
#include "progression/PopUpProgressReward.h"
#include "progression/ProgressRewardManager.h"
#include "ui/UIAnimator.h"

namespace VLGameplay
{
void ProgressRewardItem::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<ProgressRewardItem>("VLGameplay.ProgressRewardItem")
        .Field("m_displayImage", &ProgressRewardItem::m_displayImage)
        .Field("m_fillImageDisplay", &ProgressRewardItem::m_fillImageDisplay)
        .Field("m_fillImageBar", &ProgressRewardItem::m_fillImageBar)
        .Field("m_progressDisplayText", &ProgressRewardItem::m_progressDisplayText)
        .Field("m_uiAnimator", &ProgressRewardItem::m_uiAnimator)
        .Field("m_percentageFormat", &ProgressRewardItem::m_percentageFormat);
}

void ProgressRewardItem::Config(int levelForOverride, PopUpProgressReward* progressRewardPopup)
{
    m_progressRewardPopup.Reset(progressRewardPopup);
    m_levelForOverride = levelForOverride;
    GetUnlockData();
    // A full reward that was never resolved is passed over: the player is offered the next one.
    // A bounded number of rounds, as a catalogue of full rewards must not loop for ever.
    ProgressRewardManager* rewards = ProgressRewardManager::Instance();
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    // If the next two cosmetics are full and the third stands at 40, two rounds run and 40 is
    // shown. Resetting the progress means that a skipped cosmetic is no longer full should it come
    // up again.
    for (int round = 0; m_hasCosmetic && rewards && cosmetics && m_currentProgress >= ProgressRewardManager::TARGET_PERCENT && round < 64;
         ++round)
    {
        cosmetics->SkipItemWithClientID(m_cosmeticData.clientID);
        rewards->SetNewProgressForClientID(m_cosmeticData.clientID, 0.0f);
        GetUnlockData();
    }
    if (m_displayImage) m_displayImage->SetSprite(m_hasCosmetic ? m_cosmeticData.displayImage : std::string());
    UpdateDisplay(m_currentProgress);
}

void ProgressRewardItem::GetUnlockData()
{
    // Cleared first, so a missing manager or nothing left to unlock gives no cosmetic and a
    // progress of 0. m_cosmeticData keeps its earlier content then, and may be used only while
    // m_hasCosmetic is true.
    m_hasCosmetic = false;
    m_currentProgress = 0;
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    const CosmeticData* next = cosmetics ? cosmetics->GetNextUnlock(false) : nullptr;
    if (!next) return;
    // Copied, so the item does not rely on the manager's pointer after later calls such as a skip.
    m_cosmeticData = *next;
    m_hasCosmetic = true;
    if (ProgressRewardManager* rewards = ProgressRewardManager::Instance())
        m_currentProgress = rewards->GetRewardProgressFromClientID(m_cosmeticData.clientID);
}

void ProgressRewardItem::UpdateDisplay(float newPercentage)
{
    if (m_progressDisplayText)
    {
        // Rounded to the nearest whole number, ties to even, and shown as a float would be.
        const float rounded = std::nearbyint(newPercentage);
        // In the default rounding mode 62.5 becomes 62 and 63.5 becomes 64; being whole, the
        // number prints without decimals.
        std::ostringstream text;
        text << rounded;
        m_progressDisplayText->SetText(engine::CompositeFormat(m_percentageFormat, {text.str()}));
    }
    if (m_fillImageBar) m_fillImageBar->SetFillAmount(newPercentage / 100.0f);
    // The reverse of the bar: at 25 percent the bar is filled to 0.25 and this image to 0.75, so
    // it empties as the reward fills.
    if (m_fillImageDisplay) m_fillImageDisplay->SetFillAmount(1.0f - newPercentage / 100.0f);
}
} // namespace VLGameplay
