#pragma once
#include <chrono>
#include <cstdint>

namespace VLCore
{
// The framework's clock: epoch milliseconds and seconds and the device's offset from UTC. Every
// reading goes through engine::Clock, so tests can set the time and the zone.
class TimeUtils
{
public:
    // A moment as a plain clock value, in milliseconds since 1970-01-01 00:00 of its own zone.
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

    static constexpr int32_t SECOND = 1000;
    static constexpr int32_t MINUTE = 60000;
    static constexpr int32_t HOUR = 3600000;
    static constexpr int32_t DAY = 86400000;
    static constexpr int64_t MS_IN_DAYS = 86400000;

    static int64_t GetEpochTimeMills();
    static int64_t GetEpochTimeSeconds();
    // Whole hours of (local now - UTC now), truncated toward zero: +5:30 gives 5, -3:30 gives -3.
    static int32_t GetUTCOffsetHours();
    // 1970-01-01 00:00:00 UTC plus ms milliseconds.
    static DateTime GetDateTimeFromEpochTime(int64_t ms);
    // The device's local wall-clock reading now.
    static DateTime GetLocalNow();
};
} // namespace VLCore
