#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/loop/Event.h"
#include "progression/UpgradeData.h"

namespace VLGameplay
{
// The upgrades bought with coins: each registered under a name with its configuration, its
// level kept in the save store. One upgrade may be the offline-earnings upgrade: its value is
// the coins earned per minute while the app is away, offered by a pop-up on return.
//
// Every query by name refuses a name that was never registered with std::out_of_range and
// changes nothing. Wherever an operation takes a level, a negative one means the current level.
class UpgradeManager : public VLCore::SceneSingleton<UpgradeManager>
{
public:
    using StringDelegate = std::function<void(const std::string&)>;
    static constexpr int MIN_TIME_AWAY = 60;
    static constexpr int MAX_TIME_AWAY = 7200;

    static void RegisterType();

    void Init() override;
    void OnDestroy() override;

    void Register(const std::string& name, std::shared_ptr<UpgradeData> upgradeData, int defaultLevel);
    void RegisterOfflineEarnings(const std::string& name, std::shared_ptr<UpgradeData> upgradeData, int defaultLevel);
    // To be called once, after the registrations; checks for offline earnings when there is an
    // offline-earnings upgrade.
    void Configure(bool useLocalisedStrings);
    bool Localised() const { return m_useLocalisedStrings; }
    bool IsRegistered(const std::string& upgradeName) const { return m_upgradeIndex.count(upgradeName) > 0; }

    int GetLevel(const std::string& upgradeName) const;
    int64_t GetCost(const std::string& upgradeName, int level) const;
    float GetValue(const std::string& upgradeName, int level) const;
    std::string GetCostFormatted(const std::string& upgradeName, int level, const std::string& format) const;
    std::string GetValueFormatted(const std::string& upgradeName, int level) const;
    std::string GetName(const std::string& upgradeName) const;
    int GetOrder(const std::string& upgradeName) const;
    bool GetFreeUpgradeAfterUpgrading(const std::string& upgradeName) const;
    int GetGamesPlayedThisBootForVideoReward(const std::string& upgradeName) const;
    int GetAttemptsWhilstAvailableBeforeUpgradeHint(const std::string& upgradeName) const;
    bool IsAtLevelCap(const std::string& upgradeName) const;

    // Raises the level by one and reports it; takes no money and does not test the cap (the
    // caller does both).
    void Upgrade(const std::string& upgradeName, bool videoReward);
    const std::string& GetLastUpgradeType() const { return m_lastUpgrade; }
    void LastUpgradePurchasedForVideo(const std::string& type);

    void ResetOfflineTime();
    void CheckOfflineEarnings();
    void SendAnalyticEvent(const std::string& upgradeID, int upgradeLevel, int64_t cost, bool videoReward);
    static void SendUpgradeUpgraded(const std::string& upgradeName) { UpgradeUpgraded.Raise(upgradeName); }
    static inline engine::Event<const std::string&> UpgradeUpgraded;

    // Whole seconds since 1970-01-01 UTC, truncated to 32 bits, as the while-away stamp holds them.
    static int32_t NowStamp();
    bool HasOfflineEarnings() const { return m_hasOfflineEarnings; }
    const std::string& OfflineEarningsKey() const { return m_offlineEarningsKey; }

private:
    size_t IndexOf(const std::string& upgradeName) const;
    int LevelOr(size_t index, int level) const { return level < 0 ? m_upgradeLevel[index] : level; }
    void HandlePause(bool paused);

    std::map<std::string, size_t> m_upgradeIndex;
    std::vector<int32_t> m_upgradeLevel;
    std::vector<std::shared_ptr<UpgradeData>> m_upgradeData;
    bool m_useLocalisedStrings = false;
    int32_t m_nUpgrades = 0;
    std::string m_offlineEarningsKey;
    bool m_initialised = false;
    float m_minTimeAway = 0;
    float m_maxTimeAway = 0;
    bool m_hasOfflineEarnings = false;
    std::string m_lastUpgrade;
    engine::Event<bool>::Token m_pauseToken = 0;
};
} // namespace VLGameplay
