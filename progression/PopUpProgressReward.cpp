/*
 * Runs the pop-up around a ProgressRewardItem and tells the caller how it ended. Config passes the
 * item the level and this pop-up; ProgressFlowComplete then either offers the video and decline
 * buttons or lets the pop-up close by itself. Taking or declining acts on the ID given through
 * SetUnlockID, which must be set before that. The endings meet in CloseAndTryCallback, which
 * reports a Result and closes.
 */
#include "progression/PopUpProgressReward.h"

#include "analytics/AnalyticsHandler.h"
#include "core/ServiceSlot.h"
#include "engine/content/ComponentRegistry.h"
#include "progression/CosmeticManager.h"
#include "progression/ProgressRewardItem.h"

namespace VLGameplay
{
void PopUpProgressReward::RegisterType()
{
    auto type = engine::ComponentRegistry::Instance()
                     .Register<PopUpProgressReward>("VLGameplay.PopUpProgressReward")
                     .Field("m_progressRewardItem", &PopUpProgressReward::m_progressRewardItem)
                     .Field("m_rewardedVideoButton", &PopUpProgressReward::m_rewardedVideoButton)
                     .Field("m_noThanksButton", &PopUpProgressReward::m_noThanksButton)
                     .Action("OnRewardVideoClicked", &PopUpProgressReward::OnRewardVideoClicked)
                     .Action("OnRewardVideoComplete", &PopUpProgressReward::OnRewardVideoComplete)
                     .Action("OnNoThanksPressed", &PopUpProgressReward::OnNoThanksPressed);
    RegisterPopUpActions(type);
}

void PopUpProgressReward::Config(int levelForOverride, ResultCallback callback)
{
    m_levelCompleteCallback = std::move(callback);
    if (m_progressRewardItem) m_progressRewardItem->Config(levelForOverride, this);
    // Set here and cleared in OnDestroy, so IsShowing stays true until the object is destroyed,
    // not just until Close is called.
    s_isShowing = true;
}

void PopUpProgressReward::ProgressFlowComplete(bool hasUnlocked)
{
    StartRoutine(hasUnlocked ? UnlockedFlow() : StillLockedFlow());
}

engine::Routine PopUpProgressReward::UnlockedFlow()
{
    if (m_rewardedVideoButton) m_rewardedVideoButton->SetActive(true);
    if (m_noThanksButton) m_noThanksButton->SetActive(true);
    // The co_await is what makes this function a coroutine. Nothing follows the wait: the pop-up
    // stays open for the player's choice.
    co_await engine::NextFrame{};
}

engine::Routine PopUpProgressReward::StillLockedFlow()
{
    // There is nothing to choose yet, so the progress is shown for 2 seconds and the stored value
    // is left alone.
    co_await engine::WaitSeconds{CONTINUE_DELAY};
    CloseAndTryCallback(ProgressRewardManager::Result::RewardInProgress);
}

void PopUpProgressReward::OnNoThanksPressed()
{
    if (CosmeticManager* cosmetics = CosmeticManager::Instance()) cosmetics->SkipItemWithClientID(m_unlockClientID);
    // Progress returns to 0 so that the declined cosmetic is not left stored as full, which
    // ProgressRewardItem::Config would treat as an unresolved reward and skip.
    if (ProgressRewardManager* rewards = ProgressRewardManager::Instance())
        rewards->SetNewProgressForClientID(m_unlockClientID, 0.0f);
    CloseAndTryCallback(ProgressRewardManager::Result::RewardRejected);
}

void PopUpProgressReward::AwardCosmetic(bool rewardAd)
{
    // With no ID there is nothing to unlock or report, but the pop-up still closes and the caller
    // still gets its result. The rewardAd flag affects only the analytics event, not that result.
    if (!m_unlockClientID.empty())
    {
        if (CosmeticManager* cosmetics = CosmeticManager::Instance()) cosmetics->UnlockItemWithClientID(m_unlockClientID, true);
        SendAnalyticEvent(m_unlockClientID, rewardAd);
    }
    CloseAndTryCallback(ProgressRewardManager::Result::AdRewardShown);
}

void PopUpProgressReward::SendAnalyticEvent(const std::string& clientId, bool rewardAd)
{
    auto* analytics = VLCore::ServiceSlot<VLAnalytics::AnalyticsHandler>::Get();
    if (!analytics) return;
    analytics->SendEvent("progress_reward", {{"cosmetic_id", VLCore::SaveValue(clientId)}, {"reward_used", VLCore::SaveValue(rewardAd)}});
}

void PopUpProgressReward::CloseAndTryCallback(ProgressRewardManager::Result result)
{
    // The callback runs before Close, so the pop-up is still open during it. An empty callback is
    // allowed.
    if (m_levelCompleteCallback) m_levelCompleteCallback(result);
    Close();
}

void PopUpProgressReward::OnDestroy()
{
    s_isShowing = false;
    PopUpBase::OnDestroy();
}
} // namespace VLGameplay
