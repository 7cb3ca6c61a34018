#pragma once
#include <cstdint>

#include "core/TimeUtils.h"

namespace VLCore
{
class SaveDataManager;

// Lifetime counters of the app on this device, kept in the save store: install time and version,
// boots and sessions (in total and since the current version), foreground time and plays. Each
// pause also reports the ending foreground period as the "session_length" event.
class UseStatsManager
{
public:
    static constexpr const char* VERSION = "0.0.1.0";

    // Records the session start time.
    UseStatsManager();

    // Records a boot in store (start-up calls it before the hub holds the store).
    void Initialise(SaveDataManager& store);
    // Resume bookkeeping when paused is false, pause bookkeeping (and the report) when true.
    void DoOnPause(bool paused);
    void RecordANewPlay();

    int32_t GetNumberOfBoots() const;
    int32_t GetNumberOfBootsThisVersion() const;
    int32_t GetNumberOfSessions() const;
    int32_t GetNumberOfSessionsThisVersion() const;
    int32_t GetTotalNumberOfPlays() const;
    int32_t GetInterstitialsWatched() const;
    int32_t GetNumberOfPlaysThisBoot() const { return m_gamesPlayedThisBoot; }
    int64_t GetInstallTime() const;
    int64_t GetLastSessionFinishedTimeStamp() const;
    int64_t GetSessionStartTime() const { return m_sessionStartTime; }
    int64_t GetTimeSinceSessionStartTime() const;
    int64_t GetTimeSinceInstallTime() const;
    // Foreground time of all earlier periods plus the running one.
    int64_t GetAccumulativeSessionTime() const;
    int64_t GetAccumulativeSessionTimeSeconds() const { return GetAccumulativeSessionTime() / 1000; }
    bool GetHasBeenUpdated() const;
    TimeUtils::DateTime DateTimeSinceInstall() const;
    int32_t NumberOfDaysSinceInstall() const;
    int32_t NumberOfDaysSinceInstallIgnoringTime() const;

private:
    void Resume();
    void Pause();
    void SendSessionLengthEvent();

    int32_t m_gamesPlayedThisBoot = 0;
    int64_t m_sessionStartTime = 0;
};
} // namespace VLCore
