#pragma once
#include <cstdint>

namespace VLGameplay
{
struct MathHelper
{
    static float MapFloatUnclamped(float value, float inMin, float inMax, float outMin, float outMax)
    {
        return (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
    }
    // The same, kept inside the output range whichever way round it is given.
    static float MapFloatClamped(float value, float inMin, float inMax, float outMin, float outMax);
    // A multiplied by itself n times; 1 for n = 0. Overflow wraps as 64-bit arithmetic does.
    static int64_t LongPower(int64_t a, uint64_t n);
};
} // namespace VLGameplay
