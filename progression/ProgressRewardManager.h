#pragma once
#include <functional>
#include <string>

#include "core/SceneSingleton.h"
#include "engine/loop/Event.h"

namespace VLGameplay
{
// A cosmetic that fills up, as a percentage, over completed levels; at 100 the player may take
// it or decline it. Switched off in this game: nothing fills, and the flow a level-complete
// screen calls only reports that no pop-up was shown.
class ProgressRewardManager : public VLCore::SceneSingleton<ProgressRewardManager>
{
public:
    enum class Result { AdRewardShown = 0, RewardRejected = 1, RewardInProgress = 2, PopupNotShown = 3 };
    using BaiscDelegate = std::function<void()>;
    using StringDelegate = std::function<void(const std::string&)>;
    using ResultCallback = std::function<void(Result)>;

    static constexpr float TARGET_PERCENT = 100.0f;
    static constexpr const char* PROGRESS_KEY = "progress_reward_current_progress";

    static void RegisterType();

    void Init() override {}
    bool IsEnabled() const { return s_enabledForTests; }
    float GetRewardProgressFromClientID(const std::string& clientID) const;
    void SetNewProgressForClientID(const std::string& clientID, float progress);
    int GetRewardIncreaseForLevel(int levelCompletionIndex) const { return 0; }
    int GetDefaultReward() const { return 0; }
    bool HasProgressedEnoughToUnlock(const std::string& clientID) const;
    void UserSkippedReward(const std::string& clientID) { SetNewProgressForClientID(clientID, 0.0f); }
    void TryDoUnlockFlow(int levelForOverride, const ResultCallback& callback);

    static void SendItemFillStartedEvent() { ItemFillStartedEvent.Raise(); }
    static void SendItemFillEndedEvent(const std::string& clientID) { ItemFillEndedEvent.Raise(clientID); }
    static engine::Event<>::Token AddItemFillStarted(BaiscDelegate handler) { return ItemFillStartedEvent.Subscribe(std::move(handler)); }
    static void RemoveItemFillStarted(engine::Event<>::Token token) { ItemFillStartedEvent.Unsubscribe(token); }
    static engine::Event<const std::string&>::Token AddItemFillEnded(StringDelegate handler)
    {
        return ItemFillEndedEvent.Subscribe(std::move(handler));
    }
    static void RemoveItemFillEnded(engine::Event<const std::string&>::Token token) { ItemFillEndedEvent.Unsubscribe(token); }

    // The feature is off in the shipped game; tests switch it on to exercise what is built.
    static void SetEnabledForTests(bool enabled) { s_enabledForTests = enabled; }

private:
    static inline engine::Event<> ItemFillStartedEvent;
    static inline engine::Event<const std::string&> ItemFillEndedEvent;
    static inline bool s_enabledForTests = false;
};
} // namespace VLGameplay
