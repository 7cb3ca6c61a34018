#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Curve.h"
#include "game/throw/LineSmoother.h"
#include "tests/support/ExpectNear.h"

using engine::Vector3;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b) { testing_support::ExpectNear(a, b, 1e-5f); }
} // namespace

TEST(LineSmootherTest, CountsOfInterpolatedPointsFollowTheDistance)
{
    struct Case
    {
        float distance;
        size_t expected; // output points for a two-point input
    };
    // trunc(d / 0.1) - 1 points between, none for fewer than two segments.
    const Case cases[] = {{0.0f, 2}, {0.05f, 2}, {0.15f, 2}, {0.35f, 4}, {1.0f, 11}, {2.55f, 26}};
    for (const Case& c : cases)
    {
        const Vector3 a(1, 1, 2), b(1 + c.distance, 1, 2);
        auto out = LineSmoother::SmoothLine({a, b}, 0.1f);
        ASSERT_EQ(out.size(), c.expected) << "distance " << c.distance;
        EXPECT_EQ(out.front(), a);
        EXPECT_EQ(out.back(), b);
    }
}

TEST(LineSmootherTest, TwoPointsAreSampledOnTheStraightSegment)
{
    // With two keys both end tangents are the slope between them: the curve is the segment.
    const Vector3 a(0, 2, 0), b(0.35f, 1, 0.7f);
    auto out = LineSmoother::SmoothLine({a, b}, 0.1f);
    const float d = engine::Distance(a, b);
    const int segments = int(d / 0.1f);
    ASSERT_EQ(out.size(), size_t(segments + 1));
    for (int s = 1; s < segments; ++s) ExpectNear(out[size_t(s)], engine::LerpPastEnds(a, b, float(s) / segments));
}

TEST(LineSmootherTest, InputPointsAreKeptExactlyAndTheCurveIsSmoothBetween)
{
    const std::vector<Vector3> in = {{0, 1, 0}, {1, 1, 1}, {2, 1, 0}, {2.5f, 1, -1.3f}};
    auto out = LineSmoother::SmoothLine(in, 0.1f);

    // Each input point appears unchanged, in order, separated by the expected samples.
    size_t at = 0;
    for (size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_LT(at, out.size());
        EXPECT_EQ(out[at], in[i]) << "input point " << i;
        if (i + 1 < in.size())
        {
            int segments = int(engine::Distance(in[i], in[i + 1]) / 0.1f);
            at += size_t(std::max(segments, 1));
        }
    }
    EXPECT_EQ(at + 1, out.size());

    // The samples are those of per-axis curves keyed at the point indices, smoothed at weight 0.
    engine::Curve x;
    for (size_t i = 0; i < in.size(); ++i) x.AddKey(float(i), in[i].x);
    x.SmoothAllTangents(0);
    const int firstSegments = int(engine::Distance(in[0], in[1]) / 0.1f);
    EXPECT_FLOAT_EQ(out[3].x, x.Evaluate(3.0f / float(firstSegments)));
    // The middle point bends the path: the sample near it is off the straight chord.
    EXPECT_GT(std::fabs(out[size_t(firstSegments - 1)].z - (in[1].z * float(firstSegments - 1) / firstSegments)), 1e-3f);
}

TEST(LineSmootherTest, OneAndZeroPoints)
{
    EXPECT_TRUE(LineSmoother::SmoothLine({}, 0.1f).empty());
    auto one = LineSmoother::SmoothLine({Vector3(3, 1, 4)}, 0.1f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], Vector3(3, 1, 4));
}

TEST(LineSmootherTest, UnusableSegmentSizesAddNothing)
{
    for (float size : {0.0f, -1.0f, NAN})
        EXPECT_EQ(LineSmoother::SmoothLine({Vector3(0, 0, 0), Vector3(5, 0, 0)}, size).size(), 2u) << size;
}
