#include "util/MathHelper.h"

#include <algorithm>

namespace VLGameplay
{
float MathHelper::MapFloatClamped(float value, float inMin, float inMax, float outMin, float outMax)
{
    float mapped = MapFloatUnclamped(value, inMin, inMax, outMin, outMax);
    return std::clamp(mapped, std::min(outMin, outMax), std::max(outMin, outMax));
}

int64_t MathHelper::LongPower(int64_t a, uint64_t n)
{
    // Unsigned arithmetic so that a wrapping product is defined behaviour.
    uint64_t result = 1;
    for (uint64_t i = 0; i < n; ++i) result *= uint64_t(a);
    return int64_t(result);
}
} // namespace VLGameplay
