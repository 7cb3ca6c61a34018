/*
 * Checks the static random generator through its public calls: exact outputs for known seeds,
 * replay from a saved state, the ends of integer and float ranges, and points in the unit sphere.
 * The calls share one state, so each test seeds it first, and its results then depend on how many
 * draws are made and in what order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/device/Random.h"

using namespace engine;

namespace
{
// Seeds afresh on every call, so two calls with equal arguments must give equal lists whatever was
// drawn before.
std::vector<uint32_t> Draw(int32_t seed, int count)
{
    Random::InitState(seed);
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::NextUInt());
    return values;
}
} // namespace

TEST(Random, SeedGivesThePortableSequence)
{
    // Worked out by hand from the seeding and xorshift128 rules in plain 32-bit arithmetic,
    // so a change of algorithm or of integer widths shows up here.
    EXPECT_EQ(Draw(42, 5), (std::vector<uint32_t>{4076870683u, 2922739962u, 1700172395u, 2620808347u, 1864723394u}));
    EXPECT_EQ(Draw(-7, 3), (std::vector<uint32_t>{2253860592u, 3560950474u, 372115262u}));
    EXPECT_EQ(Draw(0, 3), (std::vector<uint32_t>{1900725526u, 1900725046u, 559298752u}));
    EXPECT_EQ(Draw(99, 100), Draw(99, 100));
    EXPECT_NE(Draw(99, 10), Draw(100, 10));

    Random::InitState(42);
    // Matches the first raw draw for seed 42: the low 23 bits of 4076870683 are 7195, and 7195 /
    // 8388607 is 0.0008577.
    EXPECT_FLOAT_EQ(Random::Value(), 0.0008577109f);
    EXPECT_FLOAT_EQ(Random::Value(), 0.41775446f);
    Random::InitState(1234);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(10, 20));
    EXPECT_EQ(ints, (std::vector<int>{18, 16, 19, 11, 10, 14}));
}

TEST(Random, StateCanBePutAsideAndReplayed)
{
    Random::InitState(5);
    Random::NextUInt();
    Random::State saved = Random::GetState();
    // A braced list is evaluated left to right, so the three draws are stored in the order they
    // were made.
    std::vector<uint32_t> first{Random::NextUInt(), Random::NextUInt(), Random::NextUInt()};
    Random::SetState(saved);
    std::vector<uint32_t> again{Random::NextUInt(), Random::NextUInt(), Random::NextUInt()};
    EXPECT_EQ(first, again);
}

TEST(Random, IntegerRangesStayInsideTheirEnds)
{
    struct Case { int min, max; };
    const Case cases[] = {{0, 1}, {-3, 4}, {10, 20}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2},
                          {5, 2}, {INT_MAX, INT_MIN}, {1, -1}};
    Random::InitState(77);
    for (const Case& c : cases)
    {
        bool sawMin = false;
        for (int i = 0; i < 2000; ++i)
        {
            int v = Random::Range(c.min, c.max);
            if (c.min < c.max)
            {
                ASSERT_GE(v, c.min) << c.min << ".." << c.max;
                ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            }
            else
            {
                // Reversed: the inclusive end stays inclusive, the exclusive one exclusive.
                ASSERT_LE(v, c.min) << c.min << ".." << c.max;
                ASSERT_GT(v, c.max) << c.min << ".." << c.max;
            }
            sawMin = sawMin || v == c.min;
        }
        // Small spans reach their inclusive end.
        if (static_cast<long long>(c.max) - c.min <= 7 && static_cast<long long>(c.min) - c.max <= 7)
        {
            // The subtraction is widened because INT_MAX - INT_MIN does not fit an int. {-3, 4},
            // with a span of exactly 7, is checked here, while {10, 20} is not.
            EXPECT_TRUE(sawMin) << c.min << ".." << c.max;
        }
    }
    // With equal ends the exclusive end would leave nothing to pick, so the call must return the
    // end itself.
    for (int a : {INT_MIN, -1, 0, 7, INT_MAX}) EXPECT_EQ(Random::Range(a, a), a);
}

TEST(Random, FloatsAndSpherePointsStayInside)
{
    Random::InitState(3);
    // Each starts at the opposite end of the interval, so the draws alone decide the final values.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i)
    {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float r = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 4.0f);
        Vector3 p = Random::InsideUnitSphere();
        ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
    }
    // The draws cover the interval rather than bunching up.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}
