#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "motion/Spline.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/TestApp.h"

using engine::Vector3;
using testing_support::AppTest;
using testing_support::ExpectNear;
using VLGameplay::BezierControlPointMode;
using VLGameplay::Spline;

namespace
{
class SplineTest : public AppTest
{
protected:
    Spline& Make(std::vector<Vector3> points, bool distributed = false)
    {
        Spline& s = engine::SceneObject::Create("Spline").AddComponent<Spline>();
        s.m_distributedEvaluation = distributed;
        s.SetPoints(std::move(points));
        return s;
    }
    // A short gentle curve followed by a long wide one: plain t runs at very different speeds.
    Spline& Uneven(bool distributed)
    {
        return Make({{0, 0, 0}, {0.3f, 0, 0.5f}, {0.7f, 0, 0.5f}, {1, 0, 0}, {3, 0, -4}, {8, 0, 6}, {10, 0, 0}},
                    distributed);
    }
    static float FinePolylineLength(const Spline& s, int samples)
    {
        float length = 0;
        Vector3 previous = s.GetPoint(0);
        for (int k = 1; k <= samples; ++k)
        {
            const Vector3 p = s.GetPoint(double(k) / samples >= 1.0 ? 1.0f : float(double(k) / samples));
            length += engine::Distance(previous, p);
            previous = p;
        }
        return length;
    }
};
} // namespace

TEST_F(SplineTest, OneCurveRunsFromItsFirstToItsLastPointAndHoldsTheEndsOutsideTheRange)
{
    Spline& s = Make({{0, 0, 0}, {1, 0, 2}, {3, 0, 2}, {4, 0, 0}});
    EXPECT_EQ(s.CurveCount(), 1);
    ExpectNear(s.GetPoint(0), {0, 0, 0});
    ExpectNear(s.GetPoint(1), {4, 0, 0});
    ExpectNear(s.GetPoint(1.7f), {4, 0, 0});
    ExpectNear(s.GetPoint(-0.3f), {0, 0, 0});
    ExpectNear(s.GetPoint(0.5f), {2, 0, 1.5f});
    ExpectNear(s.GetVelocity(0), {3, 0, 6}); // the direction does not depend on where the object stands
}

TEST_F(SplineTest, AccuracyBecomesAStepBetweenAThousandthAndAFifth)
{
    const std::pair<float, float> cases[] = {{0, 0.2f}, {-3, 0.2f}, {2, 0.2f}, {100, 0.01f}, {5000, 0.001f}};
    for (auto [accuracy, step] : cases) EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(accuracy), step) << accuracy;
}

TEST_F(SplineTest, ArcLengthAgreesWithAFinePolylineWhicheverWayRoundTheEndsAreGiven)
{
    Spline& s = Uneven(false);
    const float fine = FinePolylineLength(s, 200000);
    const float approx = s.GetLengthApproximately(0, 1, 100);
    EXPECT_NEAR(approx, fine, fine * 0.002f);
    EXPECT_FLOAT_EQ(s.GetLengthApproximately(1, 0, 100), approx);
    EXPECT_FLOAT_EQ(s.GetLengthApproximately(0.8f, 0.2f, 50), s.GetLengthApproximately(0.2f, 0.8f, 50));
    EXPECT_NEAR(s.GetLengthApproximately(-1, 2, 100), approx, 1e-4f) << "the range is clamped to [0, 1]";
    // Two curves' shares add up to the whole.
    ASSERT_EQ(s.SegmentDistribution().size(), 2u);
    EXPECT_NEAR(s.SegmentDistribution()[0] + s.SegmentDistribution()[1], 1.0f, 1e-3f);
    EXPECT_LT(s.SegmentDistribution()[0], 0.15f);
}

TEST_F(SplineTest, DistributedEvaluationCoversEqualDistancesForEqualStepsAndEndsAtTheEnd)
{
    Spline& plain = Uneven(false);
    Spline& even = Uneven(true);
    const float total = even.GetLengthApproximately(0, 1, 1000);
    // Ten equal steps of t: the worst step's distance from a tenth of the length. The share is
    // per curve (within a curve t still runs at the curve's own pace), so the match is rough;
    // without distribution the first five steps all fall on the short first curve.
    auto worstStep = [total](const Spline& s) {
        float worst = 0;
        for (int k = 0; k < 10; ++k)
        {
            const float a = k / 10.0f, b = (k + 1) / 10.0f;
            float step = 0;
            Vector3 previous = s.GetPoint(a);
            for (int i = 1; i <= 100; ++i)
            {
                const Vector3 p = s.GetPoint(a + (b - a) * i / 100.0f);
                step += engine::Distance(previous, p);
                previous = p;
            }
            worst = std::max(worst, std::fabs(step - total / 10) / (total / 10));
        }
        return worst;
    };
    EXPECT_LT(worstStep(even), 0.4f);
    EXPECT_GT(worstStep(plain), 0.8f);
    // The joint between the curves falls at the first curve's share of the length.
    ExpectNear(even.GetPoint(even.SegmentDistribution()[0]), {1, 0, 0}, 1e-3f);

    // Just below 1 the point is at the end of the path, not one curve past it or at a start.
    const float justBelow = std::nextafter(1.0f, 0.0f);
    ExpectNear(even.GetPoint(justBelow), {10, 0, 0}, 1e-2f);
    ExpectNear(even.GetPoint(0.99999f), {10, 0, 0}, 1e-2f);
    // Shares that add up to a little under 1 leave t near 1 with no curve: the end, still.
    even.m_segmentDistribution = {0.1f, 0.8999f};
    ExpectNear(even.GetPoint(0.99995f), {10, 0, 0});
}

TEST_F(SplineTest, MovingAnAnchorCarriesItsHandlesAndALoopKeepsItsEndsTogether)
{
    Spline& open = Make({{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 0}, {4, 0, -1}, {5, 0, -1}, {6, 0, 0}});
    open.SetControlPoint(3, {3, 0, 2});
    ExpectNear(open.GetControlPoint(2), {2, 0, 3});
    ExpectNear(open.GetControlPoint(4), {4, 0, 1});
    ExpectNear(open.GetControlPoint(1), {1, 0, 1}); // handles of other anchors stay

    Spline& loop = Make({{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 0}, {4, 0, -1}, {5, 0, -1}, {6, 0, 0}});
    loop.SetLoop(true);
    ExpectNear(loop.GetControlPoint(6), {0, 0, 0}); // switching the loop on pulls the last anchor onto the first
    loop.SetControlPoint(0, {0, 0, 1});
    ExpectNear(loop.GetControlPoint(6), {0, 0, 1});
    ExpectNear(loop.GetControlPoint(1), {1, 0, 2});
    ExpectNear(loop.GetControlPoint(5), {5, 0, 0});
}

TEST_F(SplineTest, MirroredHandlesStayOppositeAndAlignedOnesCollinearWithTheirOwnLengths)
{
    Spline& s = Make({{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 0}, {5, 0, 0}, {5, 0, -1}, {6, 0, 0}});
    s.SetControlPointMode(3, BezierControlPointMode::Mirrored);
    ExpectNear(s.GetControlPoint(4), {4, 0, -1}); // setting the mode enforces it at once
    s.SetControlPoint(4, {4, 0, 0.5f});
    ExpectNear(s.GetControlPoint(2), {2, 0, -0.5f});
    s.SetControlPoint(2, {1, 0, 0});
    ExpectNear(s.GetControlPoint(4), {5, 0, 0});

    s.SetControlPointMode(3, BezierControlPointMode::Aligned);
    s.SetControlPoint(2, {3, 0, 1});
    // The far handle turns to the opposite direction and keeps its length of 2.
    ExpectNear(s.GetControlPoint(4), {3, 0, -2});
}

TEST_F(SplineTest, AddingAPointSplitsACurveAtTheMidpointOfItsAnchors)
{
    Spline& s = Make({{0, 0, 0}, {1, 0, 1}, {3, 0, 1}, {4, 0, 0}});
    s.AddPointAtIndex(0);
    s.AddPointAtIndex(2);
    EXPECT_EQ(s.ControlPointCount(), 4) << "point 0, and points past the end, add nothing";
    s.AddPointAtIndex(1);
    ASSERT_EQ(s.ControlPointCount(), 7);
    ExpectNear(s.GetControlPoint(3), {2, 0, 0});
    ExpectNear(s.GetControlPoint(2), {1, 0, 0});
    ExpectNear(s.GetControlPoint(4), {3, 0, 0});
    ExpectNear(s.GetControlPoint(6), {4, 0, 0});
    EXPECT_EQ(s.m_modes.size(), 3u);
}

TEST_F(SplineTest, ClosestPointIsFoundOnTheStepsOfTheGivenAccuracy)
{
    Spline& s = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    float t = 0;
    const Vector3 p = s.FindClosestPoint({2.05f, 0, 5}, t, 10);
    EXPECT_NEAR(t, 0.7f, 1e-5f);
    ExpectNear(p, {2.1f, 0, 0});
}

TEST_F(SplineTest, TheDrawerLinesTheSplineAndThePlacerLaysItsCopiesAtEqualSteps)
{
    UseTempContent();
    WriteContent("Prefabs/Marker.json", nlohmann::json::parse(R"({"root": {"name": "Marker"}})"));
    engine::SceneObject& track = engine::SceneObject::Create("Track");
    track.GetTransform().SetPosition({0, 0, 5});
    Spline& s = track.AddComponent<Spline>();
    s.SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});

    engine::SceneObject& drawerObject = engine::SceneObject::Create("Drawer");
    drawerObject.SetActive(false);
    auto& drawer = drawerObject.AddComponent<VLGameplay::SplineDrawer>();
    drawer.m_spline.Reset(&s);
    drawerObject.SetActive(true);
    ASSERT_NE(drawer.LineRender(), nullptr);
    const auto& line = drawer.LineRender()->GetPositions();
    ASSERT_EQ(line.size(), 101u) << "k = 0 to 100 steps of 1/100";
    ExpectNear(line.front(), {0, 0, 5});
    ExpectNear(line.back(), {3, 0, 5}, 1e-3f);

    engine::SceneObject& placerObject = engine::SceneObject::Create("Placer");
    placerObject.SetActive(false);
    auto& placer = placerObject.AddComponent<VLGameplay::SplinePlacer>();
    placer.m_spline.Reset(&s);
    placer.m_density = 2.5f;
    placer.m_objectToSpawn = "Prefabs/Marker";
    placerObject.SetActive(true);
    ASSERT_EQ(placer.Placed().size(), 3u) << "copies for k = 0, 1, 2 while k < 2.5";
    ExpectNear(placer.Placed()[1]->GetTransform().Position(), {1.2f, 0, 5}, 1e-3f);
    ExpectNear(placer.Placed()[2]->GetTransform().Position(), {2.4f, 0, 5}, 1e-3f);

    std::vector<std::string> errors;
    const int token = engine::Log::AddListener([&](engine::Log::Level level, const std::string& text) {
        if (level == engine::Log::Level::Error) errors.push_back(text);
    });
    engine::SceneObject::Create("Lonely").AddComponent<VLGameplay::SplineDrawer>();
    engine::Log::RemoveListener(token);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Spline is null"), std::string::npos);
}
