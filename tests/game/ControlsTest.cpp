/*
 * Drives the input, camera, line and collider helpers of the game through short scenes and
 * compares the results with worked-out numbers. Plain functions are called directly, while
 * components sit on objects in a running app and are given frames, with gestures scripted through
 * Pointer(). A frame stands for 1/60 s, so frame counts double as times. Where settings must be in
 * place before a component is first enabled, the object is built with activation suspended, then
 * resumed and activated by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "game/controls/CameraController.h"
#include "game/controls/CanvasPositioningExtensions.h"
#include "game/controls/ColliderExtension.h"
#include "game/controls/CollisionHelper.h"
#include "game/controls/CurvedLineDisplay.h"
#include "game/controls/EventPropagator.h"
#include "game/controls/InfinityControls.h"
#include "game/controls/InputExtension.h"
#include "game/controls/SwipeDetector.h"
#include "game/controls/UIFollowWorldSpaceObject.h"
#include "game/throw/LineSmoother.h"
#include "tests/game/PlayFixture.h"
#include "util/ExecuteOnContact.h"
#include "util/KillMePlease.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace
{
class ControlsTest : public playtest::PlayFixture
{
};

// Turns a length and an angle, counted from +x towards +y, into a vector. Polar(100, 200) is about
// (-94, -34): leftward and a little down, since y grows upward here.
Vector2 Polar(float length, float degrees)
{
    return Vector2(length * std::cos(degrees * engine::Deg2Rad), length * std::sin(degrees * engine::Deg2Rad));
}
} // namespace

// Length and speed are separate conditions. 100 pixels in 0.05 s is 2000 a second and counts; the
// same in 0.1 s is 1000 and does not. 50 pixels in 0.01 s is 5000 a second, yet it is too short.
// The 45 and 135 degree diagonals belong to no direction.
TEST(SwipeDetectorTest, SpeedLengthAndAngleDecideTheDirection)
{
    using D = SwipeDetector::Direction;
    SwipeDetector swipe;
    struct Case
    {
        Vector2 d;
        float seconds;
        D expected;
    };
    // 180 degrees is leftward; 200 is 20 degrees below it.
    for (const Case& c : {Case{Polar(100, 200), 0.05f, D::LEFT}, Case{Polar(100, 200), 0.1f, D::NONE},
                          Case{Polar(100, 10), 0.05f, D::RIGHT}, Case{Polar(100, 80), 0.05f, D::UP},
                          Case{Polar(100, 260), 0.05f, D::DOWN}, Case{Polar(100, 45), 0.05f, D::NONE},
                          Case{Polar(100, 135), 0.05f, D::NONE}, Case{Polar(50, 180), 0.01f, D::NONE},
                          Case{Polar(100, 180), 0, D::LEFT}, Case{Vector2(0, 0), 0, D::NONE}})
    {
        // The two cases of zero seconds show that a swipe without measurable time still counts if
        // it is long enough, while no movement at all gives NONE.
        EXPECT_EQ(swipe.Classify(c.d, c.seconds), c.expected) << c.d.x << "," << c.d.y << " in " << c.seconds;
    }
}

TEST_F(ControlsTest, ASwipeOfThePointerRunsTheActionsOfItsDirection)
{
    auto& swipe = SceneObject::Create("Swipe").AddComponent<SwipeDetector>();
    int left = 0, other = 0;
    swipe.m_onSwipeLeft.AddListener([&] { ++left; });
    // The other three directions share one counter, so a single check at the end shows that none
    // of them ran.
    for (auto* actions : {&swipe.m_onSwipeRight, &swipe.m_onSwipeUp, &swipe.m_onSwipeDown})
        actions->AddListener([&] { ++other; });
    // 100 pixels leftward, 20 degrees down, released three frames (0.05 s) after the press:
    // 2000 pixels a second.
    const Vector2 start(600, 900);
    Pointer().PressAt(start).MoveTo(start + Polar(100, 200), 2).Release();
    FinishPointer();
    // The count stays at 1 after the second swipe too, which proves that the slower gesture added
    // nothing.
    EXPECT_EQ(left, 1);
    // The same swipe at half the speed does nothing.
    Pointer().PressAt(start).MoveTo(start + Polar(100, 200), 6).Release();
    FinishPointer();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(ControlsTest, DragSteeringPushesTheBodyWhileHeldAndNotWhenThePointerStaysPut)
{
    // Without gravity the body's velocity comes from the steering alone, so the checks for zero
    // and for the sign along x are meaningful.
    engine::Physics::SetGravity(Vector3(0));
    struct Case
    {
        InfinityControls::Direction direction;
        // The side along x to which the body should be pushed and turned for a drag to the right.
        float sign;
    };
    for (const Case& c : {Case{InfinityControls::Direction::NON_INVERT, 1}, Case{InfinityControls::Direction::INVERT, -1}})
    {
        SceneObject& o = SceneObject::Create("Steered");
        o.AddComponent<engine::SphereCollider>();
        auto& body = o.AddComponent<engine::RigidBody>();
        auto& steer = o.AddComponent<InfinityControls>();
        steer.m_direction = c.direction;
        steer.m_setLookAt = true;
        // A full lerp, so that the facing checked below is the final one and not a stage on the
        // way.
        steer.m_rotationLerp = 1;

        // Pressed and released in place: no direction and no push.
        Pointer().PressAt(Vector2(500, 500)).Wait(5).Release();
        FinishPointer();
        RunFrames(3);
        EXPECT_EQ(steer.GetMoveDirecrtion(), Vector3(0));
        EXPECT_NEAR(engine::Magnitude(body.Velocity()), 0, 1e-6f);

        // Dragged to the right: pushed along +x (or -x inverted) and turned to face that way.
        Pointer().PressAt(Vector2(500, 500)).MoveTo(Vector2(700, 500), 5).Wait(20);
        // Ten frames cover the five of the move and end within the 20-frame hold, so the pointer
        // is still down when the direction is read.
        RunFrames(10);
        // The direction is +x in both cases and has length 1 although the drag is 200 pixels long.
        // Inversion shows only in the push and the facing.
        EXPECT_NEAR(steer.GetMoveDirecrtion().x, 1, 1e-5f);
        FinishPointer();
        // Multiplying by the sign lets one check serve both cases: an inverted velocity of -0.5
        // times -1 is 0.5.
        EXPECT_GT(body.Velocity().x * c.sign, 0.01f);
        EXPECT_NEAR(std::fabs(body.Velocity().z), 0, 1e-4f);
        // The dot product of two unit vectors is 1 only when they point the same way.
        EXPECT_NEAR(engine::Dot(o.GetTransform().Forward(), Vector3(c.sign, 0, 0)), 1, 1e-3f);
        Pointer().Release();
        FinishPointer();
        RunFrames(1);
        EXPECT_EQ(steer.GetMoveDirecrtion(), Vector3(0));
        // The body has to go before the next round, or it would answer the same pointer as its
        // successor.
        App().DestroyImmediate(o);
    }
}

TEST_F(ControlsTest, AFollowerSitsOverItsTargetOnTheCanvasFromItsCentre)
{
    engine::Screen::SetSize(1080, 1920);
    SceneObject& canvasObject = SceneObject::Create("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    auto& scaler = canvasObject.AddComponent<engine::UiScaler>();
    // Half the screen's size in both axes, so the canvas measures 540 x 960 units and one unit
    // covers two pixels.
    scaler.SetReferenceResolution(Vector2(540, 960));
    const Vector3 ahead = Cam().GetTransform().Position() + Cam().GetTransform().Forward() * 10.0f;
    // A point straight ahead of the camera falls on the middle of the view, which is the canvas's
    // origin.
    EXPECT_LT(engine::Magnitude(CanvasPositioningExtensions::WorldToCanvasPosition(canvas, ahead)), 1e-3f);
    // A quarter of the view right and down is a quarter of the canvas's size from its centre.
    const Vector3 offCentre = Cam().ViewportToWorld(Vector3(0.75f, 0.25f, 10));
    const Vector3 p = CanvasPositioningExtensions::WorldToCanvasPosition(canvas, offCentre);
    // The viewport point is 0.25 right of and 0.25 below the middle: 0.25 * 540 = 135 and -0.25 *
    // 960 = -240.
    EXPECT_NEAR(p.x, 135, 0.05f);
    EXPECT_NEAR(p.y, -240, 0.05f);

    SceneObject& target = SceneObject::Create("Target");
    target.GetTransform().SetPosition(offCentre);
    // Target, canvas and offset must be set before the follower is enabled, because its first
    // placement is checked without running a frame.
    App().SuspendActivation();
    SceneObject& label = SceneObject::Create("Label");
    label.GetTransform().SetParent(&canvasObject.GetTransform(), false);
    auto& follow = label.AddComponent<UIFollowWorldSpaceObject>();
    follow.SetTarget(&target);
    follow.SetCanvas(&canvas);
    follow.m_offset = Vector2(0, 40);
    App().ResumeActivation();
    App().Activate(label);
    // The target's -240 plus the offset of 40.
    EXPECT_NEAR(label.GetTransform().LocalPosition().y, -200, 0.05f) << "placed when first enabled";
    target.GetTransform().SetPosition(ahead);
    RunFrames(1);
    EXPECT_NEAR(label.GetTransform().LocalPosition().x, 0, 0.05f);
    EXPECT_NEAR(label.GetTransform().LocalPosition().y, 40, 0.05f);
    // With following off the label must keep its 40; had it gone on following, it would be back at
    // -200.
    follow.m_follow = false;
    target.GetTransform().SetPosition(offCentre);
    RunFrames(1);
    EXPECT_NEAR(label.GetTransform().LocalPosition().y, 40, 0.05f) << "stays put when not following";
}

TEST_F(ControlsTest, TimedRemovalContactActionsAndForwardedActionsRun)
{
    SceneObject& debris = SceneObject::Create("Debris");
    // The removal time is set before the object is activated, so the countdown can only begin with
    // the 0.5 s given here.
    App().SuspendActivation();
    auto& kill = debris.AddComponent<VLGameplay::KillMePlease>();
    kill.m_killTime = 0.5f;
    App().ResumeActivation();
    App().Activate(debris);
    // A handle that turns false once the object is destroyed; the plain reference could not be
    // asked after that.
    engine::Ref<SceneObject> alive(&debris);
    // 0.5 s is 30 frames. The object is checked after 27 and again after 33, which leaves three
    // frames of slack on either side.
    RunFrames(27);
    EXPECT_TRUE(alive) << "gone before its time";
    RunFrames(6);
    EXPECT_FALSE(alive);

    SceneObject& pad = SceneObject::Create("Pad");
    pad.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    auto& contact = pad.AddComponent<VLGameplay::ExecuteOnContact>();
    int touches = 0;
    contact.m_events.AddListener([&] { ++touches; });
    SceneObject& ball = SceneObject::Create("Ball");
    // The pad stands at the origin, so the ball drops onto it from 3 units up.
    ball.GetTransform().SetPosition(Vector3(0, 3, 0));
    ball.AddComponent<engine::SphereCollider>();
    ball.AddComponent<engine::RigidBody>();
    // Stops at the first touch, or gives up after 120 frames (2 s). The count after it shows that
    // this one contact ran the actions once.
    ASSERT_TRUE(RunUntil([&] { return touches > 0; }, 120));
    EXPECT_EQ(touches, 1);

    auto& forward = SceneObject::Create("Forward").AddComponent<EventPropagator>();
    int calls = 0;
    forward.m_event.AddListener([&] { ++calls; });
    // The listeners run inside the call; no frame is needed.
    forward.PropagateEvent();
    EXPECT_EQ(calls, 1);
}

TEST_F(ControlsTest, ACurvedLineRunsSmoothlyThroughItsActiveMarkersInOrder)
{
    SceneObject& lineObject = SceneObject::Create("Line");
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    auto& display = lineObject.AddComponent<CurvedLineDisplay>();
    display.lineWidth = 0.3f;
    // The last point lies far from the others. Its marker is switched off below, so a line that
    // still used it would be plainly wrong.
    std::vector<Vector3> points{{0, 0, 0}, {2, 0, 1}, {4, 0, 0}, {9, 9, 9}};
    std::vector<SceneObject*> markers;
    for (const Vector3& p : points)
    {
        SceneObject& m = SceneObject::Create("Marker");
        m.GetTransform().SetParent(&lineObject.GetTransform(), false);
        m.GetTransform().SetPosition(p);
        m.AddComponent<CurvedLinePoint>();
        markers.push_back(&m);
    }
    markers.back()->SetActive(false);
    // Dropped here as well, so that the expected curve is built from the three active markers
    // alone.
    points.pop_back();
    RunFrames(1);
    // The expected curve comes from the same smoother and segment size, so what is tested is which
    // points the display passes on and in which order, not the smoothing itself.
    const std::vector<Vector3> expected = LineSmoother::SmoothLine(points, display.lineSegmentSize);
    ASSERT_GT(expected.size(), points.size());
    // The sizes must agree before the loop below, which uses the line's indices on the expected
    // points.
    ASSERT_EQ(line.PositionCount(), int(expected.size()));
    for (int i = 0; i < line.PositionCount(); ++i) EXPECT_LT(engine::Distance(line.GetPosition(i), expected[size_t(i)]), 1e-5f);
    for (float w : line.Widths()) EXPECT_NEAR(w, 0.3f, 1e-6f);
}

TEST_F(ControlsTest, TheRigPlacesItsCameraAndTheMainSceneCameraStandsWhereItsRigSays)
{
    auto& rig = Cam().Owner().AddComponent<CameraController>();
    rig.m_camera.Reset(&Cam());
    rig.m_armLength = 20;
    rig.m_cameraPosition = Vector3(0, 0, 2);
    rig.m_cameraRotation = Vector3(60, 0, 0);
    rig.ApplyRig();
    // Applied twice on purpose: the rig must set the camera's place from its fields, not add to
    // where it already stands.
    rig.ApplyRig();
    // Going the arm's length of 20 forward from the camera must lead back to the rig's position.
    EXPECT_LT(engine::Distance(Cam().GetTransform().Position() + Cam().GetTransform().Forward() * 20.0f, Vector3(0, 0, 2)), 1e-4f);
    EXPECT_NEAR(Cam().GetTransform().LocalEulerAngles().x, 60, 1e-3f);

    // The authored camera is where its rig puts it, so the rig and the scene agree.
    const nlohmann::json o = playtest::MainSceneCamera();
    // Reading fields from a null JSON value would throw, so the test stops here if no camera was
    // found.
    ASSERT_FALSE(o.is_null());
    bool found = false;
    for (const auto& c : o.at("components"))
    {
        if (c.at("type") != "CameraController") continue;
        found = true;
        Cam().GetTransform().SetPosition(playtest::JsonVector(o.at("position")));
        Cam().GetTransform().SetEulerAngles(playtest::JsonVector(o.at("rotation")));
        rig.m_armLength = c.at("m_armLength").get<float>();
        rig.m_cameraPosition = playtest::JsonVector(c.at("m_cameraPosition"));
        rig.m_cameraRotation = playtest::JsonVector(c.at("m_cameraRotation"));
        // The camera already stands at its authored place, so applying the authored rig values may
        // move it by less than 0.01.
        const Vector3 before = Cam().GetTransform().Position();
        rig.ApplyRig();
        EXPECT_LT(engine::Distance(Cam().GetTransform().Position(), before), 0.01f);
        EXPECT_NEAR(Cam().GetTransform().LocalEulerAngles().x, rig.m_cameraRotation.x, 1e-3f);
    }
    // Without this the loop could pass by finding no rig to check.
    EXPECT_TRUE(found) << "the main camera carries its rig";
}

TEST_F(ControlsTest, OverlapChecksSkipTheTargetFarObjectsAndObjectsWithoutColliders)
{
    // The reference return type is spelled out because a lambda would otherwise deduce a plain
    // SceneObject and try to copy it.
    auto box = [&](const char* name, Vector3 at) -> SceneObject& {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>();
        return o;
    };
    SceneObject& target = box("Target", Vector3(20, 0, 0));
    SceneObject& touching = box("Touching", Vector3(20.5f, 0, 0));
    SceneObject& apart = box("Apart", Vector3(22, 0, 0));
    SceneObject& bare = SceneObject::Create("Bare");
    bare.GetTransform().SetPosition(Vector3(20, 0, 0));
    RunFrames(1);
    using H = CollisionHelper;
    EXPECT_TRUE(H::DoesIntersectWithOtherSpawnedObjects(&target, {&touching}, 5));
    // The boxes overlap, but their distance is exactly 0.5, and the limit must be greater than the
    // distance.
    EXPECT_FALSE(H::DoesIntersectWithOtherSpawnedObjects(&target, {&touching}, 0.5f)) << "not strictly closer";
    // The list covers the reasons to be skipped: the target itself, a box within 5 units that does
    // not overlap, an object without a collider, and null.
    EXPECT_FALSE(H::DoesIntersectWithOtherSpawnedObjects(&target, {&target, &apart, &bare, nullptr}, 5));
    // A target without a collider counts as intersecting, even though the other object is 2 units
    // away.
    EXPECT_TRUE(H::DoesIntersectWithOtherSpawnedObjects(&bare, {&apart}, 5)) << "nothing to check with";
}

TEST_F(ControlsTest, RandomPointsStayInsideTheirShapesAndThePointerIsMeasuredInScreenWidths)
{
    SceneObject& o = SceneObject::Create("Sphere");
    o.GetTransform().SetPosition(Vector3(3, 1, 2));
    o.GetTransform().SetLocalScale(Vector3(2, 1, 1));
    auto& sphere = o.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.5f);
    float farthest = 0;
    for (int i = 0; i < 500; ++i)
    {
        const Vector3 p = ColliderExtension::RandomPointInSphere(sphere);
        farthest = std::max(farthest, engine::Distance(p, Vector3(3, 1, 2)));
        // The box has no height, so y must come out as exactly 2 while x and z vary between their
        // corners.
        const Vector3 q = ColliderExtension::RandomPointInBounds({Vector3(-1, 2, 5), Vector3(1, 2, 6)});
        EXPECT_TRUE(q.x >= -1 && q.x <= 1 && q.y == 2 && q.z >= 5 && q.z <= 6);
    }
    // The radius of 0.5 times the x scale of 2 gives 1. Unscaled, no point would be farther than
    // 0.5 and the next check would fail.
    EXPECT_LE(farthest, 1.0f);
    EXPECT_GT(farthest, 0.8f) << "the radius is scaled by the object's x scale";

    engine::Screen::SetSize(1080, 1920);
    Pointer().PressAt(Vector2(540, 960));
    RunFrames(1);
    const Vector2 u = InputExtension::unescaledMousePosition();
    // Both axes are divided by the width of 1080, so the middle of the screen is 0.5 across but
    // about 0.889 up.
    EXPECT_NEAR(u.x, 0.5f, 1e-6f);
    EXPECT_NEAR(u.y, 960.0f / 1080.0f, 1e-6f);
}
