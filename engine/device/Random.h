#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine
{
// The shared seedable generator. One portable algorithm (xorshift128), so a seed gives the
// same sequence on every platform and build.
// The generator is seeded from the clock at start-up until InitState is called. It is meant
// for the main thread only.
class Random
{
public:
    static void InitState(int32_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the two are equal.
    // When max < min the range is taken the other way round and the ends keep their meaning:
    // the result lies in (maxExclusive, minInclusive].
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value(); // [0, 1]
    static Vector3 InsideUnitSphere();
    static uint32_t NextUInt();

    // The whole generator, to put a sequence aside and replay it. An all-zero state is
    // degenerate (xorshift then yields 0 forever); InitState never produces one.
    struct State { uint32_t x, y, z, w; };
    static State GetState();
    static void SetState(State state);
};
} // namespace engine
