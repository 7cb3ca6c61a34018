/*
 * Holds the level and configuration of each registered upgrade, raises levels on request and
 * offers earnings for time spent away. A name maps to one index into two parallel vectors, levels
 * and data, and queries by name resolve it through IndexOf. Registrations come first and read the
 * stored levels; Configure then enables the pause handling, which stamps the time on pause and
 * measures from that stamp on resume. Upgrade saves the new level before it tells listeners and
 * analytics.
 */
#include "progression/UpgradeManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/CoreEvents.h"
#include "core/TimeUtils.h"
#include "core/save/BucketGameplaySubmodule.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "progression/OfflineEarningsPopUp.h"
#include "analytics/AnalyticsHandler.h"
#include "core/ServiceSlot.h"
#include "core/save/SaveDataManager.h"
#include "util/Services.h"

namespace VLGameplay
{
namespace
{
using Keys = VLCore::BucketGameplaySubmodule;

// A stored integer of the wrong kind (damaged data) reads as the default, with a log line,
// instead of failing the registration or the check that reads it.
int ReadInt(const std::string& key, int defaultValue, const std::string& subKey = "")
{
    VLCore::SaveDataManager* store = Services::Store();
    if (!store) return defaultValue;
    // Only std::logic_error is turned into the default; other exceptions pass on to the caller.
    try
    {
        return store->GetInt(key, subKey, defaultValue);
    }
    catch (const std::logic_error& e)
    {
        engine::Log::Warning(std::string(e.what()) + "; reading it as " + std::to_string(defaultValue));
        return defaultValue;
    }
}

void WriteInt(const std::string& key, int value, const std::string& subKey = "")
{
    // With no store the write is dropped, so a new level then lasts only as long as this object.
    if (VLCore::SaveDataManager* store = Services::Store()) store->SetInt(key, subKey, value);
}
} // namespace

void UpgradeManager::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<UpgradeManager>("VLGameplay.UpgradeManager")
        .Action("ResetOfflineTime", &UpgradeManager::ResetOfflineTime)
        .Action("CheckOfflineEarnings", &UpgradeManager::CheckOfflineEarnings);
}

void UpgradeManager::Init()
{
    // The handler captures this, so the token is kept for OnDestroy to unsubscribe before the
    // object goes away.
    m_pauseToken = VLCore::CoreEvents::HighPriorityPause.Subscribe([this](bool paused) { HandlePause(paused); });
}

void UpgradeManager::OnDestroy()
{
    VLCore::CoreEvents::HighPriorityPause.Unsubscribe(m_pauseToken);
    m_pauseToken = 0;
    SceneSingleton::OnDestroy();
}

void UpgradeManager::Register(const std::string& name, std::shared_ptr<UpgradeData> upgradeData, int defaultLevel)
{
    if (!upgradeData)
    {
        engine::Log::Error("upgrade \"" + name + "\" has no configuration; it is not registered");
        return;
    }
    // The first registration wins: a second one under the same name changes neither its level nor
    // its data.
    if (IsRegistered(name))
    {
        engine::Log::Error("upgrade \"" + name + "\" is already registered");
        return;
    }
    // The count still equals the size of both vectors here, so it is the index the two push_backs
    // below will fill. The map, the vectors and the count must grow together.
    m_upgradeIndex[name] = size_t(m_nUpgrades);
    int level = ReadInt(Keys::KEY_UPGRADE_MANAGER_UPGRADE, defaultLevel, name);
    // A negative stored level has no curve entry; the upgrade starts again from its default.
    if (level < 0)
    {
        engine::Log::Warning("upgrade \"" + name + "\" had the stored level " + std::to_string(level) +
                             "; using " + std::to_string(defaultLevel));
        // The default may itself be negative, so it is raised to 0: a default of -1 starts the
        // upgrade at level 0.
        level = std::max(defaultLevel, 0);
    }
    m_upgradeLevel.push_back(level);
    m_upgradeData.push_back(std::move(upgradeData));
    m_nUpgrades += 1;
}

void UpgradeManager::RegisterOfflineEarnings(const std::string& name, std::shared_ptr<UpgradeData> upgradeData,
                                             int defaultLevel)
{
    // Only one key is held, so a later call takes over the offline role, while the earlier upgrade
    // stays registered as an ordinary one.
    m_offlineEarningsKey = name;
    m_minTimeAway = float(MIN_TIME_AWAY);
    m_maxTimeAway = float(MAX_TIME_AWAY);
    m_hasOfflineEarnings = true;
    Register(name, std::move(upgradeData), defaultLevel);
}

void UpgradeManager::Configure(bool useLocalisedStrings)
{
    m_useLocalisedStrings = useLocalisedStrings;
    // HandlePause ignores events until this is set, so a pause during registration neither writes
    // the stamp nor opens the pop-up.
    m_initialised = true;
    if (m_hasOfflineEarnings) CheckOfflineEarnings();
}

size_t UpgradeManager::IndexOf(const std::string& upgradeName) const
{
    auto it = m_upgradeIndex.find(upgradeName);
    if (it == m_upgradeIndex.end()) throw std::out_of_range("unknown upgrade \"" + upgradeName + "\"");
    return it->second;
}

int UpgradeManager::GetLevel(const std::string& upgradeName) const { return m_upgradeLevel[IndexOf(upgradeName)]; }

int64_t UpgradeManager::GetCost(const std::string& upgradeName, int level) const
{
    const size_t i = IndexOf(upgradeName);
    return m_upgradeData[i]->GetCost(LevelOr(i, level));
}

float UpgradeManager::GetValue(const std::string& upgradeName, int level) const
{
    const size_t i = IndexOf(upgradeName);
    // Asks for the capped value, so an internal cap applies here, whereas GetValueFormatted shows
    // the uncapped one.
    return m_upgradeData[i]->GetValue(LevelOr(i, level), true);
}

std::string UpgradeManager::GetCostFormatted(const std::string& upgradeName, int level, const std::string& format) const
{
    const size_t i = IndexOf(upgradeName);
    return m_upgradeData[i]->GetCostFormatted(LevelOr(i, level), format);
}

std::string UpgradeManager::GetValueFormatted(const std::string& upgradeName, int level) const
{
    const size_t i = IndexOf(upgradeName);
    return m_upgradeData[i]->GetValueFormatted(LevelOr(i, level));
}

std::string UpgradeManager::GetName(const std::string& upgradeName) const
{
    return m_upgradeData[IndexOf(upgradeName)]->GetName();
}

int UpgradeManager::GetOrder(const std::string& upgradeName) const
{
    return m_upgradeData[IndexOf(upgradeName)]->GetOrder();
}

bool UpgradeManager::GetFreeUpgradeAfterUpgrading(const std::string& upgradeName) const
{
    return m_upgradeData[IndexOf(upgradeName)]->GetFreeUpgradeAfterUpgrading();
}

int UpgradeManager::GetGamesPlayedThisBootForVideoReward(const std::string& upgradeName) const
{
    return m_upgradeData[IndexOf(upgradeName)]->GetGamesPlayedThisBootForVideoReward();
}

int UpgradeManager::GetAttemptsWhilstAvailableBeforeUpgradeHint(const std::string& upgradeName) const
{
    return m_upgradeData[IndexOf(upgradeName)]->GetAttemptsWhilstAvailableBeforeUpgradeHint();
}

bool UpgradeManager::IsAtLevelCap(const std::string& upgradeName) const
{
    const size_t i = IndexOf(upgradeName);
    return m_upgradeData[i]->IsAtLevelCap(m_upgradeLevel[i]);
}

void UpgradeManager::Upgrade(const std::string& upgradeName, bool videoReward)
{
    const size_t i = IndexOf(upgradeName);
    const int level = m_upgradeLevel[i];
    // Read before the level rises, because this is the price of the step being made: going from 3
    // to 4 reports the cost at level 3 together with the new level 4.
    const int64_t cost = m_upgradeData[i]->GetCost(level);
    // Memory and store are updated before the event is raised, so a listener that queries the
    // level from its handler gets the new one.
    m_upgradeLevel[i] = level + 1;
    WriteInt(Keys::KEY_UPGRADE_MANAGER_UPGRADE, level + 1, upgradeName);
    SendUpgradeUpgraded(upgradeName);
    SendAnalyticEvent(upgradeName, level + 1, cost, videoReward);
    // Assigned after the event, so a listener running inside it still reads the earlier value from
    // GetLastUpgradeType.
    m_lastUpgrade = upgradeName;
}

void UpgradeManager::LastUpgradePurchasedForVideo(const std::string& type)
{
    // A report about a different upgrade leaves the remembered name in place.
    if (type == m_lastUpgrade) m_lastUpgrade.clear();
}

int32_t UpgradeManager::NowStamp() { return static_cast<int32_t>(VLCore::TimeUtils::GetEpochTimeSeconds()); }

void UpgradeManager::ResetOfflineTime() { WriteInt(Keys::KEY_WHILE_AWAY_TIME_STAMP, NowStamp()); }

void UpgradeManager::HandlePause(bool paused)
{
    // Until an offline upgrade is registered and Configure has run, pausing does not touch the
    // stamp.
    if (!m_hasOfflineEarnings || !m_initialised) return;
    if (paused) ResetOfflineTime();
    else CheckOfflineEarnings();
}

void UpgradeManager::CheckOfflineEarnings()
{
    if (!m_hasOfflineEarnings) return;
    const int32_t now = NowStamp();
    // With no stamp stored, now is the default, so the time away is 0 and nothing is offered. The
    // stamp is only read here; repeated checks measure from the same moment until it is written
    // again.
    const int32_t stamp = ReadInt(Keys::KEY_WHILE_AWAY_TIME_STAMP, now);
    // In 64 bits, so a stamp from the far side of the 32-bit range cannot overflow the
    // difference; a clock set back (a stamp in the future) gives a negative time: nothing due.
    const int64_t away = int64_t(now) - int64_t(stamp);
    // The comparison is strict: exactly 60 seconds away earns nothing, 61 does.
    if (!(float(away) > m_minTimeAway)) return;
    // Time away is paid up to the maximum: 10000 seconds count as 7200. The limit also keeps the
    // 64-bit difference within int.
    const int seconds = float(away) > m_maxTimeAway ? int(m_maxTimeAway) : int(away);
    // A pop-up already on screen keeps the figures it was opened with.
    if (OfflineEarningsPopUp::IsShowing()) return;
    const float perMinute = GetValue(m_offlineEarningsKey, GetLevel(m_offlineEarningsKey));
    OfflineEarningsPopUp::Open(seconds, perMinute);
}

void UpgradeManager::SendAnalyticEvent(const std::string& upgradeID, int upgradeLevel, int64_t cost, bool videoReward)
{
    auto* analytics = VLCore::ServiceSlot<VLAnalytics::AnalyticsHandler>::Get();
    if (!analytics) return;
    std::string id = upgradeID;
    // Taking unsigned char matters: tolower is undefined for negative values other than EOF, which
    // a plain char can hold for non-ASCII bytes. With the replacement below, "Speed.Max" is sent
    // as "speed_max".
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::replace(id.begin(), id.end(), '.', '_');
    using Param = VLAnalytics::AnalyticsHandler::Param;
    analytics->SendEvent("upgrade_pressed", std::vector<Param>{{"upgrade_id", VLCore::SaveValue(id)},
                                                               {"upgrade_cost", VLCore::SaveValue(cost)},
                                                               {"upgrade_level", VLCore::SaveValue(int32_t(upgradeLevel))},
                                                               {"reward_used", VLCore::SaveValue(videoReward)}});
}
} // namespace VLGameplay
