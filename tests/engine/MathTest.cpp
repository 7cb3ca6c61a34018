#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

using namespace engine;

TEST(Math, SignedAngleFollowsAxisAndTreatsZeroDotAsPositive)
{
    EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 0, -1}, {0, 1, 0}), 90.0f, 1e-4f);
    // Opposite vectors: the cross product is zero, so the angle counts as positive.
    EXPECT_NEAR(SignedAngle({1, 0, 0}, {-1, 0, 0}, {0, 1, 0}), 180.0f, 1e-3f);
    // Vanishing vectors give 0, never NaN.
    EXPECT_EQ(Angle({1e-9f, 0, 0}, {0, 1e-9f, 0}), 0.0f);
}

TEST(Math, EulerAppliesZThenXThenY)
{
    Quaternion q = Euler(90, 90, 0);
    // Forward turned 90 about X points down, then 90 about Y leaves it pointing down.
    Vector3 f = q * Vector3(0, 0, 1);
    EXPECT_NEAR(f.y, -1.0f, 1e-5f);
    // Composition order: Y * X * Z.
    Quaternion expected = AngleAxis(30, {0, 1, 0}) * AngleAxis(20, {1, 0, 0}) * AngleAxis(10, {0, 0, 1});
    Quaternion got = Euler(20, 30, 10);
    EXPECT_NEAR(std::fabs(glm::dot(expected, got)), 1.0f, 1e-6f);
    Vector3 back = EulerAngles(got);
    EXPECT_NEAR(back.x, 20, 1e-3f);
    EXPECT_NEAR(back.y, 30, 1e-3f);
    EXPECT_NEAR(back.z, 10, 1e-3f);
}

TEST(Math, LookRotationAndLerps)
{
    Quaternion q = LookRotation({1, 0, 0});
    Vector3 f = q * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5f);
    Vector3 u = q * Vector3(0, 1, 0);
    EXPECT_NEAR(u.y, 1, 1e-5f);
    EXPECT_EQ(Lerp(Vector3(0), Vector3(10), 2.0f), Vector3(10));
    EXPECT_EQ(LerpPastEnds(Vector3(0), Vector3(10), 2.0f), Vector3(20));
    EXPECT_EQ(MoveTowards(Vector3(0), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0));
    EXPECT_EQ(MoveTowards(Vector3(0), Vector3(1, 0, 0), 3.0f), Vector3(1, 0, 0));
}
