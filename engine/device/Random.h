#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine
{
// The shared seedable generator. One portable algorithm (xorshift128), so a seed gives the
// same sequence on every platform and build.
class Random
{
public:
    static void InitState(int32_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the two are equal.
    // When max < min the range is taken the other way round.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value(); // [0, 1]
    static Vector3 InsideUnitSphere();
    static uint32_t NextUInt();

    struct State { uint32_t x, y, z, w; };
    static State GetState();
    static void SetState(State state);
};
} // namespace engine
