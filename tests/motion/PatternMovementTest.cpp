/*
 * Exercises timed movements of an object's position, rotation, scale and path, alone and chained
 * by a Pattern on the same object. Most tests drive a movement by hand: they fill in its public
 * fields, call Play and pass seconds to Advance, so the expected ratios can be worked out exactly.
 * The drift and restart tests use the app's own frames instead. Sequences start when they are
 * added or their object is switched on, so fields needed by the start must be set before then. The
 * last test builds its movements from scene text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/scene/SceneObject.h"
#include "motion/PatternMovement.h"
#include "motion/RegisterMotionComponents.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/TestApp.h"

using engine::Vector3;
using testing_support::AppTest;
using testing_support::ExpectNear;
using VLGameplay::Pattern;
using VLGameplay::PatternMovement;
using TYPE = VLGameplay::PatternMovement::TYPE;

namespace
{
class PatternMovementTest : public AppTest
{
protected:
    // Fills in only the fields shown; a test sets extras such as m_loops on the returned reference
    // before Play. Repeated calls on one object add further movements to it, and a Pattern there
    // plays them in the order they were added.
    PatternMovement& Movement(engine::SceneObject& on, TYPE type, Vector3 from, Vector3 to, float duration)
    {
        PatternMovement& m = on.AddComponent<PatternMovement>();
        m.m_type = type;
        m.m_initial = from;
        m.m_end = to;
        m.m_duration = duration;
        return m;
    }
    // Creates a new object per call, so two lifts in one test do not share a transform. Travelling
    // 2 units in the default 1 s makes y twice the ratio: 0.25 s gives 0.5.
    PatternMovement& Lift(float duration = 1)
    {
        return Movement(engine::SceneObject::Create("Mover"), TYPE::POSITION, {0, 0, 0}, {0, 2, 0}, duration);
    }
    // Reads through MovementTransform() because a movement may be driving another object than its
    // owner.
    static float Y(const PatternMovement& m) { return m.MovementTransform().LocalPosition().y; }
};
} // namespace

TEST_F(PatternMovementTest, APositionRunBlendsToItsEndAndHandsTheOvershootToItsCallback)
{
    PatternMovement& m = Lift();
    std::vector<float> overshoots;
    m.Play([&](float over) { overshoots.push_back(over); });
    m.Advance(0.5f);
    ExpectNear(m.MovementTransform().LocalPosition(), {0, 1, 0});
    // In total 1.125 s has gone into a 1 s run: the position holds at the end and the surplus
    // 0.125 s goes to the callback.
    m.Advance(0.625f);
    ExpectNear(m.MovementTransform().LocalPosition(), {0, 2, 0});
    // Has to be an ASSERT, since the next line indexes the first element.
    ASSERT_EQ(overshoots.size(), 1u);
    EXPECT_NEAR(overshoots[0], 0.125f, 1e-6f);
    EXPECT_FALSE(m.IsActive());
    m.Advance(1);
    EXPECT_EQ(overshoots.size(), 1u) << "a finished movement calls back once";
}

TEST_F(PatternMovementTest, AnInitialTimeStartsPartWayAndWrapsBackToWhereItBegan)
{
    PatternMovement& m = Lift();
    // Shifts the starting ratio to 0.5 without shortening the run, which still takes a full
    // second. Quarter-second steps then give ratios 0.75, 1, 0.25 and 0.5, so y reads 1.5, 2, 0.5
    // and 1.
    m.m_initialTime = 0.5f;
    bool done = false;
    m.Play([&](float) { done = true; });
    m.Advance(0.25f);
    EXPECT_NEAR(Y(m), 1.5f, 1e-4f);
    m.Advance(0.25f);
    // Landing exactly on ratio 1 shows the end, not the start; the wrap comes with the next step,
    // when 1.25 becomes 0.25.
    EXPECT_NEAR(Y(m), 2.0f, 1e-4f) << "ratio 1 after half a second";
    m.Advance(0.25f);
    EXPECT_NEAR(Y(m), 0.5f, 1e-4f) << "wrapped to the start";
    EXPECT_FALSE(done);
    m.Advance(0.25f);
    EXPECT_NEAR(Y(m), 1.0f, 1e-4f) << "the run ends back at ratio 0.5, one duration later";
    EXPECT_TRUE(done);
}

TEST_F(PatternMovementTest, RepeatsWithPingPongRunForwardsBackAndForwardsThenCallBackOnce)
{
    PatternMovement& m = Lift();
    // Counts repeats after the first run, so 2 means three runs in all.
    m.m_loops = 2;
    m.m_pingpong = true;
    int calls = 0;
    m.Play([&](float) { ++calls; });
    std::vector<float> mid;
    // Samples at a quarter of the run because forwards and backwards differ there: 2 * 0.25 = 0.5
    // against 2 * 0.75 = 1.5. At the middle both would read 1. The steps of 0.25 and 0.75 fill
    // each run exactly, so no surplus time shifts the next sample.
    for (int run = 0; run < 3; ++run)
    {
        m.Advance(0.25f);
        mid.push_back(Y(m));
        m.Advance(0.75f);
    }
    EXPECT_NEAR(mid[0], 0.5f, 1e-4f);
    EXPECT_NEAR(mid[1], 1.5f, 1e-4f) << "the second run goes from end to start";
    EXPECT_NEAR(mid[2], 0.5f, 1e-4f);
    EXPECT_EQ(calls, 1);

    PatternMovement& forever = Lift();
    forever.m_loops = -1;
    // Shares the counter with the movement above, so a count still at 1 means this one has not
    // called back. The 5000 steps of 0.3 s cover 1500 durations.
    forever.Play([&](float) { ++calls; });
    for (int i = 0; i < 5000; ++i) forever.Advance(0.3f);
    EXPECT_EQ(calls, 1) << "a negative count repeats without end";
    EXPECT_TRUE(forever.IsActive());
}

TEST_F(PatternMovementTest, AnOvershootingCurveNeverCarriesPastTheEnd)
{
    engine::SceneObject& o = engine::SceneObject::Create("Mover");
    // The three movements share one object without conflict because each writes a different part
    // of its transform.
    PatternMovement& pos = Movement(o, TYPE::POSITION, {0, 0, 0}, {0, 2, 0}, 1);
    PatternMovement& scale = Movement(o, TYPE::SCALE, {1, 1, 1}, {2, 2, 2}, 1);
    PatternMovement& turn = Movement(o, TYPE::ROTATION, {0, 0, 0}, {0, 90, 0}, 1);
    // The middle key gives 1.6 at half time. Applied without a limit it would put y at 3.2, the
    // scale at 2.6 and the turn at 144 degrees; the checks below expect the end values instead.
    const engine::Curve overshoot({engine::Keyframe(0, 0), engine::Keyframe(0.5f, 1.6f), engine::Keyframe(1, 1)});
    for (PatternMovement* m : {&pos, &scale, &turn})
    {
        m->m_curve = overshoot;
        m->Play();
        m->Advance(0.5f);
    }
    ExpectNear(o.GetTransform().LocalPosition(), {0, 2, 0});
    ExpectNear(o.GetTransform().LocalScale(), {2, 2, 2});
    EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 90, 1e-2f);
}

TEST_F(PatternMovementTest, StopWithResetPutsTheTargetBackAtItsStart)
{
    engine::SceneObject& target = engine::SceneObject::Create("Target");
    PatternMovement& m = Lift();
    m.SetMovementTarget(&target);
    m.Play();
    m.Advance(0.4f);
    EXPECT_NEAR(target.GetTransform().LocalPosition().y, 0.8f, 1e-4f);
    EXPECT_EQ(m.Owner().GetTransform().LocalPosition().y, 0) << "the movement moves its target, not itself";
    // Passing true writes the initial position back instead of leaving the target at 0.8, so the
    // next check can compare exactly.
    m.Stop(true);
    EXPECT_EQ(target.GetTransform().LocalPosition().y, 0);
    EXPECT_FALSE(m.IsActive());
}

TEST_F(PatternMovementTest, ASplineRunFollowsThePathAndFacesAlongIt)
{
    engine::SceneObject& track = engine::SceneObject::Create("Track");
    VLGameplay::Spline& spline = track.AddComponent<VLGameplay::Spline>();
    // Evenly spaced control points on a straight line make position linear in t, so z is simply 3
    // * t.
    spline.SetPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
    engine::SceneObject& rider = engine::SceneObject::Create("Rider", &track.GetTransform());
    PatternMovement& m = Movement(rider, TYPE::SPLINE, {}, {}, 2);
    m.m_spline.Reset(&spline);
    m.m_orientateToSplineDirection = true;
    // After 0.5 s of 2 the ratio is 0.25, which reversal turns into 0.75, hence z = 2.25. Only the
    // travel is reversed: the rider is still expected to face along +z.
    m.m_reversed = true;
    m.Play();
    m.Advance(0.5f);
    ExpectNear(rider.GetTransform().LocalPosition(), {0, 0, 2.25f});
    ExpectNear(rider.GetTransform().Forward(), {0, 0, 1}, 1e-3f);
}

TEST_F(PatternMovementTest, ASequenceSkipsIntoTheMovementItsOffsetReaches)
{
    engine::SceneObject& o = engine::SceneObject::Create("Mover");
    o.SetActive(false); // authored first, as a scene does, then switched on
    PatternMovement& up = Movement(o, TYPE::POSITION, {0, 0, 0}, {0, 2, 0}, 1);
    PatternMovement& across = Movement(o, TYPE::POSITION, {0, 2, 0}, {4, 2, 0}, 2);
    Pattern& pattern = o.AddComponent<Pattern>();
    // The first movement uses up 1 s of the offset and the remaining 0.5 s goes into the second,
    // which therefore starts with its timer at 0.5.
    pattern.m_timeOffset = 1.5f;
    o.SetActive(true);
    EXPECT_EQ(pattern.Current(), 1);
    EXPECT_FALSE(up.IsActive());
    EXPECT_TRUE(across.IsActive());
    EXPECT_NEAR(across.Timer(), 0.5f, 1e-6f);
    // This brings the timer to 1 s of 2, halfway from x = 0 to x = 4.
    across.Advance(0.5f);
    ExpectNear(o.GetTransform().LocalPosition(), {2, 2, 0});
}

// The real frame loop, with both movements updating in component order: a looping sequence
// and a ping-pong sequence are where the clock says after a thousand cycles.
TEST_F(PatternMovementTest, LoopAndPingPongSequencesDoNotDriftOverAThousandCycles)
{
    engine::SceneObject& looping = engine::SceneObject::Create("Loop");
    Movement(looping, TYPE::POSITION, {0, 0, 0}, {0.7f, 0, 0}, 0.7f).m_loops = 5; // cleared: the pattern owns timing
    Movement(looping, TYPE::POSITION, {0.7f, 0, 0}, {0, 0, 0}, 0.3f);
    looping.AddComponent<Pattern>();

    engine::SceneObject& bouncing = engine::SceneObject::Create("PingPong");
    Movement(bouncing, TYPE::POSITION, {0, 0, 0}, {0, 0, 0.35f}, 0.35f);
    // Continues from where the first movement ends, so one way takes 0.35 + 0.15 = 0.5 s and there
    // and back takes 1 s.
    Movement(bouncing, TYPE::POSITION, {0, 0, 0.35f}, {0, 0, 0.5f}, 0.15f);
    bouncing.AddComponent<Pattern>().m_pingpong = true;

    // Both run at one unit per second: x is the phase in a 1 s loop, z a 1 s triangle wave.
    // Both sequences started as they were added, before this first frame.
    const int cycles = 1000;
    const int64_t frames = int64_t(cycles) * 60;
    // At one unit per second, the 2e-3 tolerance below equals 2 ms after 1000 cycles, so a steady
    // loss of more than about 2 microseconds per cycle fails.
    for (int64_t f = 0; f < frames; ++f) m_app->Step();
    // Exactly a whole number of cycles has passed (frames are 1/60 s): back at the start.
    EXPECT_NEAR(looping.GetTransform().LocalPosition().x, 0, 2e-3f);
    EXPECT_NEAR(bouncing.GetTransform().LocalPosition().z, 0, 2e-3f);
    for (int f = 0; f < 21; ++f) m_app->Step(); // 0.35 s more
    EXPECT_NEAR(looping.GetTransform().LocalPosition().x, 0.35f, 2e-3f);
    EXPECT_NEAR(bouncing.GetTransform().LocalPosition().z, 0.35f, 2e-3f);
    for (int f = 0; f < 21; ++f) m_app->Step(); // 0.70 s: past the turn of the ping-pong
    EXPECT_NEAR(looping.GetTransform().LocalPosition().x, 0.7f, 2e-3f);
    // The ping-pong turned at z = 0.5 after 0.5 s and has come back for 0.2 s, leaving 0.3.
    EXPECT_NEAR(bouncing.GetTransform().LocalPosition().z, 0.3f, 2e-3f);
}

TEST_F(PatternMovementTest, RestartingFromTheAuthoredStartReplaysTheSamePositionsAtTheSameTimes)
{
    engine::SceneObject& root = engine::SceneObject::Create("Level");
    // Kept off while it is built, so that m_playAtStart, m_timeOffset and m_pingpong, set after
    // their components are added, are in place when the level is switched on.
    root.SetActive(false);
    engine::SceneObject& gate = engine::SceneObject::Create("Gate", &root.GetTransform());
    Movement(gate, TYPE::POSITION, {-2, 0, 0}, {2, 0, 0}, 0.8f);
    Movement(gate, TYPE::DELAY, {}, {}, 0.4f);
    gate.AddComponent<Pattern>().m_pingpong = true;
    engine::SceneObject& spinner = engine::SceneObject::Create("Spinner", &root.GetTransform());
    PatternMovement& spin = Movement(spinner, TYPE::ROTATION, {0, 0, 0}, {0, 360, 0}, 3);
    spin.m_loops = -1;
    spin.m_playAtStart = true;
    spin.m_timeOffset = 0.5f;
    root.SetActive(true);

    // Stores both values after each frame in a fixed order, so two recordings can be compared
    // frame by frame. 200 frames are about 3.3 s, longer than the spinner's 3 s turn, so its wrap
    // is included.
    auto sample = [&](int frames) {
        std::vector<float> out;
        for (int f = 0; f < frames; ++f)
        {
            m_app->Step();
            out.push_back(gate.GetTransform().LocalPosition().x);
            out.push_back(spinner.GetTransform().LocalEulerAngles().y);
        }
        return out;
    };
    const std::vector<float> first = sample(200); // from the start made as the pieces were added
    RunFrames(37); // some time passes while the next path is drawn
    VLGameplay::RestartMotionUnder(root);
    // The restart must place the gate at once, before another frame runs. A frame stepped between
    // the restart and the second recording would shift that recording by one.
    EXPECT_EQ(gate.GetTransform().LocalPosition().x, -2);
    const std::vector<float> second = sample(200);
    // Compares floats exactly: a replay that is merely close does not count as the same.
    EXPECT_EQ(first, second);
}

TEST_F(PatternMovementTest, TheDrawerLaysAGuideLineAlongEachPositionMovement)
{
    engine::SceneObject& parent = engine::SceneObject::Create("Parent");
    // The offset tells world from local coordinates: the guide line is expected at x = 10 although
    // the movement itself is authored at x = 0.
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    engine::SceneObject& o = engine::SceneObject::Create("Mover", &parent.GetTransform());
    Movement(o, TYPE::POSITION, {0, 0, 0}, {0, 0, 3}, 1);
    // Adds no line, which is why exactly one is expected below.
    Movement(o, TYPE::SCALE, {1, 1, 1}, {2, 2, 2}, 1);
    auto& drawer = o.AddComponent<VLGameplay::PatternDrawer>();
    RunFrames(1);
    ASSERT_EQ(drawer.Lines().size(), 1u);
    const auto& points = drawer.Lines()[0]->GetPositions();
    ASSERT_EQ(points.size(), 2u);
    ExpectNear(points[0], {10, 0, 0});
    ExpectNear(points[1], {10, 0, 3});
}

TEST_F(PatternMovementTest, AuthoredFieldsAreReadByNameOrNumberAndABadNameIsReported)
{
    // The scene text names its components by type, so the types are registered before anything is
    // loaded.
    VLGameplay::RegisterMotionComponents();
    UseTempContent();
    // Mixes both spellings on purpose: "SPLINE" beside 1 for a type, "Free" beside 2 for a mode.
    // The spline reference is given as the name of the object carrying it, and m_loops is set to 3
    // so that the Pattern has something to clear.
    WriteContent("scenes/Moving.json", nlohmann::json::parse(R"({"objects": [
        {"name": "Track", "components": [{"type": "Spline", "m_points": [[0,0,0],[1,0,0],[2,0,0],[3,0,0]],
                                          "m_modes": ["Free", 2], "m_distributedEvaluation": true}]},
        {"name": "Rider", "components": [
            {"type": "PatternMovement", "m_type": "SPLINE", "m_spline": "Track", "m_duration": 2,
             "m_rotationDirectionVector": "LEFT", "m_curve": {"keys": [[0, 0], [1, 1]]}},
            {"type": "PatternMovement", "m_type": 1, "m_end": [0, 90, 0], "m_duration": 1, "m_loops": 3},
            {"type": "Pattern", "m_pingpong": true}]}]})"));
    ASSERT_NE(App().LoadSceneNow("Moving"), nullptr) << engine::ContentLoader::LastError();
    engine::SceneObject* rider = App().FindObjectByName("Rider");
    ASSERT_NE(rider, nullptr);
    std::vector<PatternMovement*> movements = rider->GetComponents<PatternMovement>();
    ASSERT_EQ(movements.size(), 2u);
    EXPECT_EQ(movements[0]->PatternType(), TYPE::SPLINE);
    EXPECT_EQ(movements[0]->RotationDirectionVector(), VLGameplay::DirectionVector::LEFT);
    EXPECT_EQ(movements[0]->GetSplineCount(), 1);
    EXPECT_EQ(movements[1]->PatternType(), TYPE::ROTATION);
    EXPECT_EQ(movements[1]->Loops(), 0) << "a sequence on the object owns the repeats";
    EXPECT_TRUE(movements[0]->IsActive()) << "the sequence started its first movement";
    auto* spline = App().FindObjectByName("Track")->GetComponent<VLGameplay::Spline>();
    // Point 3 is the second anchor of the curve, so it takes the second entry of m_modes, the one
    // written as a number.
    EXPECT_EQ(spline->GetControlPointMode(3), VLGameplay::BezierControlPointMode::Mirrored);

    WriteContent("scenes/Broken.json", nlohmann::json::parse(R"({"objects": [
        {"name": "Rider", "components": [{"type": "PatternMovement", "m_type": "SLIDE"}]}]})"));
    // An unknown type name fails the whole load instead of falling back to a default, and the
    // error must quote an accepted name.
    EXPECT_EQ(App().LoadSceneNow("Broken"), nullptr);
    EXPECT_NE(engine::ContentLoader::LastError().find("\"POSITION\""), std::string::npos) << engine::ContentLoader::LastError();
}
