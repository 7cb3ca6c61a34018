/*
 * Counts boots, sessions and plays, measures session time and reports the length of a session
 * together with what was on screen. Initialise does the per-boot bookkeeping on the store it is
 * given, while the other methods fetch the store from its service slot at each use. Resume opens a
 * session by setting the start time in memory; Pause closes it by saving the totals and sending
 * the event. The time getters work from that same start time, so their results depend on Resume
 * and Pause alternating.
 */
#include "core/stats/UseStatsManager.h"

#include <optional>
#include <string>
#include <vector>

#include "core/CoreEvents.h"
#include "core/ServiceSlot.h"
#include "core/UseStatsReporting.h"
#include "core/save/BucketUseStats.h"
#include "core/save/SaveDataManager.h"
#include "core/stats/VisibleAnalyticItem.h"
#include "core/stats/VisibleItemProbe.h"
#include "engine/scene/Component.h"

namespace VLCore
{
namespace
{
using B = BucketUseStats;

// May be null. The helpers below then read 0 and skip writes, so callers need no check of their
// own.
SaveDataManager* Core() { return ServiceSlot<SaveDataManager>::Get(); }

int32_t ReadInt(const char* key)
{
    auto* core = Core();
    return core ? core->GetInt(key, "", 0) : 0;
}

int64_t ReadLong(const char* key)
{
    auto* core = Core();
    return core ? core->GetLong(key, "", 0) : 0;
}

void IncrementInt(const char* key)
{
    if (auto* core = Core()) core->SetInt(key, "", core->GetInt(key, "", 0) + 1);
}

void WriteLong(const char* key, int64_t value)
{
    if (auto* core = Core()) core->SetLong(key, "", value);
}

// Keeps the first candidate met; a later one wins only with a greater layer, or the same layer
// and a greater order.
void Consider(std::optional<VisibleAnalyticItem>& best, const VisibleAnalyticItem& candidate)
{
    // Layer comes before order: layer 2, order 0 beats layer 1, order 9. A full tie leaves the
    // earlier candidate in place.
    if (!best || candidate.layerValue > best->layerValue ||
        (candidate.layerValue == best->layerValue && candidate.sortOrder > best->sortOrder))
        best = candidate;
}

// floor goes to the earlier midnight even for moments before 1970, where plain truncation would go
// to the later one.
TimeUtils::DateTime Midnight(TimeUtils::DateTime moment) { return std::chrono::floor<std::chrono::days>(moment); }

int32_t WholeDays(TimeUtils::DateTime later, TimeUtils::DateTime earlier)
{
    // Part days are cut off: 47 hours give 1.
    return int32_t((later - earlier).count() / TimeUtils::MS_IN_DAYS);
}
} // namespace

// Gives the first session a start even if Pause arrives before any Resume.
UseStatsManager::UseStatsManager() : m_sessionStartTime(TimeUtils::GetEpochTimeMills()) {}

void UseStatsManager::Initialise(SaveDataManager& store)
{
    // Zero means no install time has been recorded, so it is written once and kept on later boots.
    if (store.GetLong(B::KEY_STATS_INSTALL_TIME, "", 0) == 0)
        store.SetLong(B::KEY_STATS_INSTALL_TIME, "", TimeUtils::GetEpochTimeMills());
    store.SetInt(B::KEY_STATS_BOOT_COUNT, "", store.GetInt(B::KEY_STATS_BOOT_COUNT, "", 0) + 1);
    store.SetInt(B::KEY_STATS_BOOT_COUNT_THIS_VERSION, "", store.GetInt(B::KEY_STATS_BOOT_COUNT_THIS_VERSION, "", 0) + 1);
    // Runs after the increments, so the boot that brings a new version leaves its per-version
    // count at 0 and the next boot makes it 1.
    if (store.GetString(B::KEY_CURRENT_INSTALL_VERSION, "", "") != VERSION)
    {
        store.SetInt(B::KEY_STATS_SESSION_COUNT_THIS_VERSION, "", 0);
        store.SetInt(B::KEY_STATS_BOOT_COUNT_THIS_VERSION, "", 0);
        store.SetString(B::KEY_CURRENT_INSTALL_VERSION, "", VERSION);
    }
    // Written only while empty, so it survives updates and GetHasBeenUpdated can compare against
    // it.
    if (store.GetString(B::KEY_ORIGINAL_INSTALL_VERSION, "", "").empty())
        store.SetString(B::KEY_ORIGINAL_INSTALL_VERSION, "", VERSION);
}

void UseStatsManager::DoOnPause(bool paused)
{
    if (paused) Pause();
    else Resume();
}

void UseStatsManager::Resume()
{
    IncrementInt(B::KEY_STATS_SESSION_COUNT);
    IncrementInt(B::KEY_STATS_SESSION_COUNT_THIS_VERSION);
    m_sessionStartTime = TimeUtils::GetEpochTimeMills();
}

void UseStatsManager::Pause()
{
    WriteLong(B::KEY_STATS_SESSION_FINISHED_TIME_STAMP, TimeUtils::GetEpochTimeMills());
    // The total already includes the session now ending: 100 s stored plus 30 s running saves 130
    // s. The start time is not moved here, so a second Pause without a Resume would add the same
    // stretch again. These writes reach the disk only with a store commit made after them.
    WriteLong(B::KEY_ACCUMULATIVE_SESSION_TIME, GetAccumulativeSessionTime());
    SendSessionLengthEvent();
}

void UseStatsManager::RecordANewPlay()
{
    ++m_gamesPlayedThisBoot;
    IncrementInt(B::KEY_TOTAL_NUMBER_OF_PLAYS);
    // Sent last, so a listener that reads the counts sees this play included.
    CoreEvents::SendNewPlayRecorded();
}

void UseStatsManager::SendSessionLengthEvent()
{
    const int64_t now = TimeUtils::GetEpochTimeMills();
    const int64_t length = now - m_sessionStartTime;
    // Drops sessions of up to one second, and negative lengths after the clock was set back: 1000
    // ms is skipped, 1001 ms is reported.
    if (length <= 1000) return;

    std::vector<UseStatsReporting::Param> params = {
        {"start_time", SaveValue(m_sessionStartTime)},
        {"end_time", SaveValue(now)},
        {"session_length", SaveValue(length)},
        {"ad_showing", SaveValue(false)},
    };

    // Pop-ups and screens compete separately, so a pop-up does not hide the name of the screen
    // beneath it.
    std::optional<VisibleAnalyticItem> popUp;
    std::optional<VisibleAnalyticItem> screen;
    UseStatsReporting* reporting = ServiceSlot<UseStatsReporting>::Get();
    engine::SceneObject* canvas = reporting ? reporting->Canvas() : nullptr;
    if (canvas && !canvas->GetTransform().Children().empty())
    {
        const auto& children = canvas->GetTransform().Children();
        // Walks from the last child to the first. As Consider keeps the first of equals, the later
        // sibling wins a tie: of two screens with layer 0 and order 0, the second child is named.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
        {
            const engine::SceneObject& child = (*it)->Owner();
            if (!child.IsActiveInTree()) continue;
            auto sorting = VisibleItemProbe::CanvasInSelfOrParents(child);
            // Without a canvas there is no layer or order to compare, so the child is left out.
            if (!sorting) continue;
            VisibleAnalyticItem item{sorting->layerValue, sorting->sortOrder, child.Name()};
            Consider(VisibleItemProbe::IsPopUp(child) ? popUp : screen, item);
        }
    }
    // Each name is sent only if such an item was found; the event goes out without it otherwise.
    if (popUp) params.push_back({"pop_up_name", SaveValue(popUp->itemName)});
    if (screen) params.push_back({"screen_name", SaveValue(screen->itemName)});

    if (reporting) reporting->SendEvent("session_length", params);
}

int32_t UseStatsManager::GetNumberOfBoots() const { return ReadInt(B::KEY_STATS_BOOT_COUNT); }
int32_t UseStatsManager::GetNumberOfBootsThisVersion() const { return ReadInt(B::KEY_STATS_BOOT_COUNT_THIS_VERSION); }
int32_t UseStatsManager::GetNumberOfSessions() const { return ReadInt(B::KEY_STATS_SESSION_COUNT); }
int32_t UseStatsManager::GetNumberOfSessionsThisVersion() const
{
    return ReadInt(B::KEY_STATS_SESSION_COUNT_THIS_VERSION);
}
int32_t UseStatsManager::GetTotalNumberOfPlays() const { return ReadInt(B::KEY_TOTAL_NUMBER_OF_PLAYS); }
int32_t UseStatsManager::GetInterstitialsWatched() const { return ReadInt(B::KEY_INTERSTITIALS_WATCHED); }
int64_t UseStatsManager::GetInstallTime() const { return ReadLong(B::KEY_STATS_INSTALL_TIME); }
int64_t UseStatsManager::GetLastSessionFinishedTimeStamp() const
{
    return ReadLong(B::KEY_STATS_SESSION_FINISHED_TIME_STAMP);
}
int64_t UseStatsManager::GetTimeSinceSessionStartTime() const
{
    return TimeUtils::GetEpochTimeMills() - m_sessionStartTime;
}
// With no install time recorded this is the full time since the epoch, because GetInstallTime
// gives 0.
int64_t UseStatsManager::GetTimeSinceInstallTime() const { return TimeUtils::GetEpochTimeMills() - GetInstallTime(); }
int64_t UseStatsManager::GetAccumulativeSessionTime() const
{
    return ReadLong(B::KEY_ACCUMULATIVE_SESSION_TIME) + TimeUtils::GetEpochTimeMills() - m_sessionStartTime;
}

bool UseStatsManager::GetHasBeenUpdated() const
{
    auto* core = Core();
    std::string original = core ? core->GetString(B::KEY_ORIGINAL_INSTALL_VERSION, "", "") : "";
    // Stays true on all later boots of an updated install, and turns false again if the original
    // version is put back.
    return original != VERSION;
}

TimeUtils::DateTime UseStatsManager::DateTimeSinceInstall() const
{
    // Returns the moment of installation as a date, not a span of time.
    return TimeUtils::GetDateTimeFromEpochTime(GetInstallTime());
}

int32_t UseStatsManager::NumberOfDaysSinceInstall() const
{
    // Counts full 24-hour spans: installed at 23:00 and read at 01:00 the next day gives 0.
    return WholeDays(TimeUtils::GetLocalNow(), DateTimeSinceInstall());
}

int32_t UseStatsManager::NumberOfDaysSinceInstallIgnoringTime() const
{
    // Counts midnights passed, so the same 23:00 to 01:00 case gives 1.
    return WholeDays(Midnight(TimeUtils::GetLocalNow()), Midnight(DateTimeSinceInstall()));
}
} // namespace VLCore
