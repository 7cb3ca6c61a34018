/*
 * Turns one clock reading per frame into scaled and unscaled time, and answers wall-clock queries
 * through replaceable functions. BeginFrame calls the frame clock once and feeds that one value to
 * all counters, so they stay in step.
 */
#include "engine/loop/Time.h"

#include <chrono>
#include <ctime>
#include <memory>

namespace engine
{
void Time::UseFixedFrameTime(double seconds)
{
    s_frameClock = [seconds] { return seconds; };
}

void Time::UseSystemClock()
{
    // Held through a shared_ptr because copying a std::function copies its closure, and copies
    // must continue from the same last reading.
    auto last = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    s_frameClock = [last] {
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - *last).count();
        *last = now;
        // A long stall (debugger, suspended window) must not turn into one huge step.
        return dt > 0.25 ? 0.25 : dt;
    };
}

void Time::BeginFrame()
{
    if (!s_frameClock) UseFixedFrameTime(1.0 / 60.0);
    double dt = s_frameClock();
    s_unscaledDeltaTime = float(dt);
    s_deltaTime = float(dt * s_timeScale);
    s_realtime += dt;
    s_unscaledTime += dt;
    s_time += dt * s_timeScale;
    ++s_frameCount;
}

// The frame clock is not touched, so a chosen clock outlives a reset.
void Time::Reset()
{
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_timeScale = 1;
    s_fixedDeltaTime = 0.02f;
    s_time = s_unscaledTime = s_realtime = 0;
    s_frameCount = 0;
    s_inFixedStep = false;
}

int64_t Clock::UtcNowMilliseconds()
{
    if (s_now) return s_now();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int Clock::UtcOffsetMinutes()
{
    if (s_offset) return s_offset();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC: -12600 gives -210.
    return int(local.tm_gmtoff / 60);
}
} // namespace engine
