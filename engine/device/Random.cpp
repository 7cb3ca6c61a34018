/*
 * Produces random numbers from one shared xorshift state of four 32-bit words, seeded from the
 * clock on first use. Every draw goes through NextUInt, so restoring a saved state or seed replays
 * the same sequence, provided the calls come in the same order.
 */
#include "engine/device/Random.h"

#include <chrono>

namespace engine
{
namespace
{
constexpr uint32_t SEED_MULTIPLIER = 1812433253u;
constexpr uint32_t VALUE_MASK = 0x7FFFFF; // 23 bits: every value is exact in a float

// The + 1 keeps the words from all being zero, a state xorshift can never leave: seed 0 gives x =
// 0 but y = 1.
Random::State Seeded(int32_t seed)
{
    Random::State state{};
    state.x = static_cast<uint32_t>(seed);
    state.y = state.x * SEED_MULTIPLIER + 1;
    state.z = state.y * SEED_MULTIPLIER + 1;
    state.w = state.z * SEED_MULTIPLIER + 1;
    return state;
}

Random::State& Current()
{
    static Random::State state = [] {
        auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
        auto bits = static_cast<uint64_t>(ticks);
        // Folds the upper half of the clock value into the lower, so both halves influence the
        // 32-bit seed.
        return Seeded(static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32))));
    }();
    return state;
}
} // namespace

void Random::InitState(int32_t seed) { Current() = Seeded(seed); }

Random::State Random::GetState() { return Current(); }

void Random::SetState(State state) { Current() = state; }

uint32_t Random::NextUInt()
{
    State& s = Current();
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    // Returns without drawing, so the sequence does not advance; it also keeps the modulo below
    // from dividing by zero.
    if (minInclusive == maxExclusive) return minInclusive;
    // The span of two ints can exceed INT_MAX, so it is worked out in 64 bits.
    if (minInclusive < maxExclusive)
    {
        int64_t span = static_cast<int64_t>(maxExclusive) - minInclusive;
        return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % static_cast<uint64_t>(span)));
    }
    // Reversed bounds count downwards and still leave out the second one: Range(5, 2) has a span
    // of 3 and gives 5, 4 or 3.
    int64_t span = static_cast<int64_t>(minInclusive) - maxExclusive;
    return static_cast<int>(minInclusive - static_cast<int64_t>(NextUInt() % static_cast<uint64_t>(span)));
}

// Dividing by the mask itself makes both 0 and 1 possible results, which is why the float Range
// can return its upper bound.
float Random::Value() { return static_cast<float>(NextUInt() & VALUE_MASK) / static_cast<float>(VALUE_MASK); }

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector3 Random::InsideUnitSphere()
{
    // Draw x, y, z in that order (separate statements, so every compiler agrees on it).
    for (;;)
    {
        float x = Value() * 2.0f - 1.0f;
        float y = Value() * 2.0f - 1.0f;
        float z = Value() * 2.0f - 1.0f;
        // Points of the cube outside the sphere are thrown away, about 48 in 100, so one call uses
        // a varying multiple of three draws.
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}
} // namespace engine
