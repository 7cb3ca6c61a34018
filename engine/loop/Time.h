#pragma once
#include <cstdint>
#include <functional>

namespace engine
{
// Frame time as the game sees it. Headless runs step a fixed frame time (1/60 s by default) and
// advance real time with it, so every wait is deterministic in tests.
class Time
{
public:
    static float DeltaTime() { return s_deltaTime; }
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static float FixedDeltaTime() { return s_fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { s_fixedDeltaTime = step; }
    static float GameTime() { return float(s_time); }       // scaled seconds since start
    static float UnscaledTime() { return float(s_unscaledTime); }
    static float RealtimeSinceStartup() { return float(s_realtime); }
    static double TimeAsDouble() { return s_time; }
    static double RealtimeAsDouble() { return s_realtime; }
    static int64_t FrameCount() { return s_frameCount; }
    static bool InFixedStep() { return s_inFixedStep; }

    // The frame clock: returns the real seconds that passed since the previous frame.
    using FrameClock = std::function<double()>;
    static void SetFrameClock(FrameClock clock) { s_frameClock = std::move(clock); }
    static void UseFixedFrameTime(double seconds);
    static void UseSystemClock();

    // Called by the frame loop.
    static void BeginFrame();
    static void SetInFixedStep(bool inStep) { s_inFixedStep = inStep; }
    static void Reset();

private:
    static inline float s_deltaTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_timeScale = 1;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline double s_time = 0;
    static inline double s_unscaledTime = 0;
    static inline double s_realtime = 0;
    static inline int64_t s_frameCount = 0;
    static inline bool s_inFixedStep = false;
    static inline FrameClock s_frameClock;
};

// Wall-clock time: UTC now and the local zone's offset. Injectable for tests.
class Clock
{
public:
    static int64_t UtcNowMilliseconds();
    // Offset of the local zone from UTC in minutes (e.g. 330 for +5:30).
    static int UtcOffsetMinutes();
    static void SetNow(std::function<int64_t()> nowMilliseconds) { s_now = std::move(nowMilliseconds); }
    static void SetUtcOffsetMinutes(std::function<int()> offset) { s_offset = std::move(offset); }
    static void UseSystem()
    {
        s_now = nullptr;
        s_offset = nullptr;
    }

private:
    static inline std::function<int64_t()> s_now;
    static inline std::function<int()> s_offset;
};
} // namespace engine
