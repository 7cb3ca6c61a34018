#include "core/TimeUtils.h"

#include "engine/loop/Time.h"

namespace VLCore
{
int64_t TimeUtils::GetEpochTimeMills() { return engine::Clock::UtcNowMilliseconds(); }

int64_t TimeUtils::GetEpochTimeSeconds() { return GetEpochTimeMills() / 1000; }

int32_t TimeUtils::GetUTCOffsetHours()
{
    // Integer division truncates toward zero, which is the rounding wanted for both signs.
    return engine::Clock::UtcOffsetMinutes() / 60;
}

TimeUtils::DateTime TimeUtils::GetDateTimeFromEpochTime(int64_t ms) { return DateTime(std::chrono::milliseconds(ms)); }

TimeUtils::DateTime TimeUtils::GetLocalNow()
{
    return GetDateTimeFromEpochTime(GetEpochTimeMills() + int64_t(engine::Clock::UtcOffsetMinutes()) * MINUTE);
}
} // namespace VLCore
