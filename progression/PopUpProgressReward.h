#pragma once
#include <functional>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "progression/ProgressRewardManager.h"
#include "ui/PopUpBase.h"

namespace VLGameplay
{
class ProgressRewardItem;

// Shows a filling reward and resolves the player's choice: take it (through a rewarded video),
// decline it, or, when it is not full yet, close by itself after a moment.
class PopUpProgressReward : public VLCore::UI::PopUpBase
{
public:
    static constexpr const char* RESOURCE_PATH = "Prefabs/Popups/PopUpProgressReward";
    static constexpr float CONTINUE_DELAY = 2.0f;
    using ResultCallback = ProgressRewardManager::ResultCallback;

    static void RegisterType();

    void Config(int levelForOverride, ResultCallback callback);
    void SetUnlockID(const std::string& unlockClientID) { m_unlockClientID = unlockClientID; }
    void ProgressFlowComplete(bool hasUnlocked);
    void OnRewardVideoClicked() {}
    void OnRewardVideoComplete() { AwardCosmetic(true); }
    void OnNoThanksPressed();
    void AwardCosmetic(bool rewardAd);
    void SendAnalyticEvent(const std::string& clientId, bool rewardAd);
    void CloseAndTryCallback(ProgressRewardManager::Result result);
    static bool IsShowing() { return s_isShowing; }

    void OnDestroy() override;

    engine::Ref<ProgressRewardItem> m_progressRewardItem;
    engine::Ref<engine::SceneObject> m_rewardedVideoButton;
    engine::Ref<engine::SceneObject> m_noThanksButton;

private:
    engine::Routine UnlockedFlow();
    engine::Routine StillLockedFlow();

    static inline bool s_isShowing = false;
    std::string m_unlockClientID;
    ResultCallback m_levelCompleteCallback;
};
} // namespace VLGameplay
