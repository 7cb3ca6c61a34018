/*
 * Checks keyframe curves and the Animator that plays clips made of them, first as plain values and
 * then on live scene objects. The curve tests need no app, while the AnimationTest fixture builds
 * on AppTest and adds the animation and render components. Clips are either built in code through
 * MoveClip and ControllerOf, or written as JSON content and loaded with a scene. Time moves in two
 * ways: a direct Update call with exact seconds, or RunFrames, which goes through the app's frame
 * loop and clock. Results are read back from transforms, the layer's state info, event counts and
 * logged warnings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationComponents.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Curve.h"
#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

using namespace engine;
using testing_support::AppTest;

namespace
{
// Reads a curve the way content does, failing the test on a content error.
Curve ReadCurve(const Json& j)
{
    // The file name in the context is only a label here, since the JSON is already parsed and no
    // file is opened.
    LoadContext ctx;
    ctx.file = "test";
    Curve c;
    FieldCodec<Curve>::Read(j, c, ctx);
    return c;
}

// One-sided slope at t (h < 0 looks to the left), extrapolated so the curvature does not blur it.
float OneSidedSlope(const Curve& c, float t, float h)
{
    float f = c.Evaluate(t);
    // A plain difference quotient is off by an amount proportional to h, so twice the quotient
    // over h minus the one over 2h cancels that error. For f = t * t at t = 1 with h = 0.001 the
    // quotients are 2.001 and 2.002, and 2 * 2.001 - 2.002 gives the true slope 2.
    return 2 * (c.Evaluate(t + h) - f) / h - (c.Evaluate(t + 2 * h) - f) / (2 * h);
}

// Counts the animation events raised on its object, by name.
class EventCounter : public Component
{
public:
    std::map<std::string, int> m_counts;
    std::function<void(const std::string&)> m_onEvent;
    void Listen(const std::string& name)
    {
        // The name is captured by value because callers pass a temporary string that is gone when
        // the event fires. The count goes up before m_onEvent runs, so a handler that switches
        // state still leaves its own event counted.
        OnAnimationEvent(name, [this, name] {
            ++m_counts[name];
            if (m_onEvent) m_onEvent(name);
        });
    }
};

class AnimationTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first so that the app exists before component types are
        // registered. The content tests refer to Animator and MeshRenderer by type name.
        AppTest::SetUp();
        RegisterAnimationComponents();
        RegisterRenderComponents();
    }

    // One layer with a state per clip, each named after its clip.
    std::shared_ptr<AnimatorController> ControllerOf(std::vector<std::shared_ptr<AnimationClip>> clips)
    {
        // The order of the clips matters: the first one added becomes the default state, which the
        // tests rely on when they play nothing explicitly.
        auto c = std::make_shared<AnimatorController>("test");
        for (auto& clip : clips) c->AddState(0, clip->Name(), clip);
        return c;
    }
    static std::shared_ptr<AnimationClip> MoveClip(const std::string& name, float from, float to, float length,
                                                   bool loop = false)
    {
        auto clip = std::make_shared<AnimationClip>(name);
        // The empty path means the animator's own object, so the test reads the result from that
        // object's local x. From 0 to 60 over 1 s, x is 6 after 0.1 s.
        clip->SetCurve("", AnimatedProperty::PositionX, Curve::Linear(0, from, length, to));
        clip->SetLoop(loop);
        return clip;
    }
};
} // namespace

TEST(CurveTest, SmoothedTangentsPassThroughEveryKeyWithAContinuousSlope)
{
    const std::vector<std::vector<std::pair<float, float>>> cases = {
        {{0, 0}, {1, 2}, {2, 1}, {3, 5}, {4, 4}},   // a path axis, keys at whole times
        {{0, 1}, {0.2f, -3}, {1.5f, 0}, {1.6f, 8}}, // uneven spacing and sharp turns
        {{0, 2}, {1, 2}, {2, 2}},                   // flat
    };
    for (const auto& keys : cases)
    {
        Curve c;
        for (auto& [t, v] : keys) c.AddKey(t, v);
        // Smoothing waits until all keys are in, because a tangent depends on the neighbours on
        // both sides and a key added later would leave it stale.
        for (int i = 0; i < c.Length(); ++i) c.SmoothTangents(i, 0);
        for (int i = 0; i < c.Length(); ++i)
        {
            EXPECT_FLOAT_EQ(c.Evaluate(keys[size_t(i)].first), keys[size_t(i)].second) << "key " << i;
            if (i == 0 || i == c.Length() - 1) continue;
            float t = keys[size_t(i)].first;
            // The probes reach at most 0.002 to either side, well inside the narrowest gap of 0.1
            // between keys, so each slope is taken from a single segment.
            float left = OneSidedSlope(c, t, -1e-3f), right = OneSidedSlope(c, t, 1e-3f);
            EXPECT_NEAR(left, right, 0.02f * (1 + std::fabs(left))) << "slope jumps at key " << i;
            // Weight 0 is the mean of the slopes to the two neighbours.
            const auto& prev = keys[size_t(i) - 1];
            const auto& next = keys[size_t(i) + 1];
            // For key 1 of the first case the slopes are (2 - 0) / 1 = 2 and (1 - 2) / 1 = -1, so
            // the expected tangent is 0.5.
            float mean = 0.5f * ((keys[size_t(i)].second - prev.second) / (t - prev.first) +
                                 (next.second - keys[size_t(i)].second) / (next.first - t));
            EXPECT_NEAR(c[i].outTangent, mean, 1e-4f);
        }
    }
    // End keys take the slope to their single neighbour; the weight leans towards one side.
    Curve c({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 5)});
    c.SmoothTangents(0, 0);
    EXPECT_FLOAT_EQ(c[0].outTangent, 1);
    // Key 1 has slope 1 towards key 0 and slope (5 - 1) / 1 = 4 towards key 2. Weight -1 takes the
    // left one alone and weight 1 the right one alone.
    c.SmoothTangents(1, -1);
    EXPECT_FLOAT_EQ(c[1].inTangent, 1);
    c.SmoothTangents(1, 1);
    EXPECT_FLOAT_EQ(c[1].outTangent, 4);
}

TEST(CurveTest, HelpersKeysAndWrapping)
{
    Curve linear = Curve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(linear.Evaluate(-3), 0) << "clamped before the first key";
    EXPECT_FLOAT_EQ(linear.Evaluate(9), 4) << "clamped after the last key";
    Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "starts slowly";
    EXPECT_FLOAT_EQ(Curve::Constant(0, 1, 7).Evaluate(0.3f), 7);
    EXPECT_FLOAT_EQ(Curve().Evaluate(1), 0);

    Curve c;
    EXPECT_EQ(c.AddKey(1, 10), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0) << "kept in time order";
    EXPECT_EQ(c.AddKey(1, 99), -1) << "one key per time";
    // Both calls return the index at which the key ends up, or -1 when refused. The keys are (0,
    // 0) and (1, 10) here; moving the first to time 2 puts it behind the other, so it gets index 1
    // and the key at time 1 becomes index 0. The refused move after that must leave both keys as
    // they were.
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 20)), 1);
    EXPECT_FLOAT_EQ(c[0].time, 1);
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 5)), -1) << "cannot land on another key";
    EXPECT_FLOAT_EQ(c[1].value, 20);

    linear.SetPostWrap(Curve::Wrap::Loop);
    // The curve spans 0 to 2, so 2.5 loops round to 0.5, where the value is 1.
    EXPECT_NEAR(linear.Evaluate(2.5f), 1, 1e-5f);
    linear.SetPreWrap(Curve::Wrap::PingPong);
    // Ping-pong mirrors -0.5 to 0.5 and gives 1. Plain looping would land on 1.5 and give 3, so
    // the check tells the two modes apart.
    EXPECT_NEAR(linear.Evaluate(-0.5f), 1, 1e-5f);

    // Infinite tangents hold the value: a step.
    Curve step({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 3)});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 3);

    // Weights of a third are the plain cubic; other weights still meet both keys.
    Keyframe a(0, 0, 0, 2), b(1, 1, 2, 0);
    Curve plain({a, b});
    // The curves take copies of a and b, so plain keeps the unweighted keys while these are
    // changed. The third curve is built before outWeight is touched and therefore tests the
    // default weights.
    a.weightedMode = Keyframe::Out;
    b.weightedMode = Keyframe::In;
    Curve third({a, b});
    EXPECT_NEAR(third.Evaluate(0.3f), plain.Evaluate(0.3f), 1e-5f);
    a.outWeight = 0.8f;
    Curve heavy({a, b});
    EXPECT_NE(heavy.Evaluate(0.3f), plain.Evaluate(0.3f));
    EXPECT_FLOAT_EQ(heavy.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(heavy.Evaluate(1), 1);
}

TEST(CurveTest, ContentFormsAndErrors)
{
    // Four numbers in a key are time, value, in tangent and out tangent. Given tangents are kept
    // as they stand; with two numbers they are worked out from the neighbours.
    Curve explicitKeys = ReadCurve(Json::parse(R"({"keys": [[0, 0, 0, 0], [1, 2, 0, 0]]})"));
    EXPECT_FLOAT_EQ(explicitKeys.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(explicitKeys[0].outTangent, 0);
    Curve smoothed = ReadCurve(Json::parse(R"({"keys": [[2, 4], [0, 0], [1, 1]], "postWrap": "loop"})"));
    // After sorting, the keys are (0, 0), (1, 1) and (2, 4). The middle one has slopes 1 and 3 to
    // its neighbours, whose mean is 2; index 1 in the written order would have been the key at
    // time 0.
    EXPECT_FLOAT_EQ(smoothed[1].outTangent, 2) << "[t, v] keys get smoothed tangents, after sorting";
    EXPECT_EQ(smoothed.PostWrap(), Curve::Wrap::Loop);
    Curve weighted = ReadCurve(Json::parse(R"({"keys": [{"time": 0, "value": 0, "outTangent": 1, "outWeight": 0.5},
                                                        {"time": 1, "value": 1, "inTangent": 1}]})"));
    // Giving outWeight is enough to switch the weighted mode on for that side; the content does
    // not name a mode.
    EXPECT_EQ(weighted[0].weightedMode, Keyframe::Out);
    EXPECT_FLOAT_EQ(ReadCurve("linear").Evaluate(0.25f), 0.25f);
    // The four numbers are start time, start value, end time and end value, so time 1 is halfway
    // between 10 and 20.
    EXPECT_FLOAT_EQ(ReadCurve(Json::parse(R"({"linear": [0, 10, 2, 20]})")).Evaluate(1), 15);
    EXPECT_FLOAT_EQ(ReadCurve(3.5).Evaluate(0.7f), 3.5f);

    // In order: two keys at one time, a key without a value, an unknown wrap mode, an unknown
    // curve name, a linear form with too few numbers, and a bare array.
    for (const char* bad : {R"({"keys": [[0, 1], [0, 2]]})", R"({"keys": [[0]]})", R"({"keys": [[0, 1]], "preWrap": "bounce"})",
                            R"("wobbly")", R"({"linear": [0, 1]})", R"([1, 2])"})
        EXPECT_THROW(ReadCurve(Json::parse(bad)), ContentError) << bad;
}

TEST_F(AnimationTest, CrossFadeReportsTheNewStateOnceTheBlendHasBegun)
{
    auto& o = SceneObject::Create("mover");
    auto& animator = o.AddComponent<Animator>();
    animator.SetController(ControllerOf({MoveClip("idle", 0, 0, 1, true), MoveClip("walk", 10, 10, 1, true)}));
    EXPECT_TRUE(animator.CurrentStateInfo(0).IsName("idle")) << "the default state is the first";
    animator.Update(0.25f);
    EXPECT_FLOAT_EQ(animator.CurrentStateInfo(0).normalizedTime, 0.25f);

    // The blend length is a fraction of the target state's length, not seconds: 0.5 of walk's 1 s.
    // The state info names the target at once, before any time has passed.
    animator.CrossFade("walk", 0.5f);
    AnimatorLayerState info = animator.CurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("walk"));
    EXPECT_EQ(info.nameHash, Animator::StringToHash("walk"));
    EXPECT_FALSE(info.IsName("idle"));
    EXPECT_TRUE(animator.IsInTransition(0));

    animator.Update(0.25f); // halfway through a blend of 0.5 of walk's 1 s
    EXPECT_TRUE(animator.CurrentStateInfo(0).IsName("walk"));
    // After 0.25 s of a 0.5 s blend both poses weigh one half, so x is 0.5 * 0 + 0.5 * 10 = 5.
    // Walk's own time has run from 0 to 0.25 meanwhile.
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 5, 1e-4f) << "the poses are blended";
    EXPECT_FLOAT_EQ(animator.CurrentStateInfo(0).normalizedTime, 0.25f);

    animator.Update(0.25f);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 10);
    animator.Update(0.1f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 10);

    // Through the frame loop the blend starts in the frame of the call.
    animator.CrossFade("idle", 0.3f);
    // A frame lasts 1/60 s and the blend 0.3 s, so one frame moves x only slightly away from 10.
    // The 20 frames that follow add a third of a second and carry the blend past its end.
    RunFrames(1);
    EXPECT_TRUE(animator.CurrentStateInfo(0).IsName("idle"));
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_GT(o.GetTransform().LocalPosition().x, 0);
    EXPECT_LT(o.GetTransform().LocalPosition().x, 10);
    RunFrames(20);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 0);

    // The hash is FNV-1a: stable across runs, so stored hashes keep their meaning.
    EXPECT_EQ(Animator::StringToHash("a"), int(int32_t(0xe40c292cu)));
}

TEST_F(AnimationTest, AnEventFiresExactlyOncePerPassOverItsTime)
{
    struct Case
    {
        float step;
        int steps;
        // An event fires in the advance that reaches its time, including one that lands exactly on
        // it. Twelve steps of 0.25 end at 3.0: starts at 0, 1, 2 and 3 make four, ends at 1, 2 and
        // 3 make three. Nine steps of 0.3 stop at 2.7, which leaves three starts and two ends.
        int starts, mids, ends; // events at 0, 0.5 and 1.0 of a looping 1 s clip
    };
    // Steps that hit the event times exactly, straddle them, and skip whole loops at once.
    const Case cases[] = {
        {0.25f, 12, 4, 3, 3}, {0.3f, 9, 3, 3, 2}, {0.7f, 4, 3, 3, 2},
        {1.0f / 60, 170, 3, 3, 2}, {1.5f, 2, 4, 3, 3}, {2.5f, 1, 3, 3, 2},
    };
    for (const Case& c : cases)
    {
        auto& o = SceneObject::Create("thrower");
        auto& counter = o.AddComponent<EventCounter>();
        // The listeners are in place before the animator first advances, so the event at time 0 is
        // not missed.
        for (const char* n : {"Start", "Mid", "End"}) counter.Listen(n);
        auto clip = MoveClip("loop", 0, 1, 1, true);
        clip->AddEvent(0, "Start");
        clip->AddEvent(0.5f, "Mid");
        clip->AddEvent(1.0f, "End");
        auto& animator = o.AddComponent<Animator>();
        animator.SetController(ControllerOf({clip}));
        for (int i = 0; i < c.steps; ++i) animator.Update(c.step);
        EXPECT_EQ(counter.m_counts["Start"], c.starts) << "step " << c.step;
        EXPECT_EQ(counter.m_counts["Mid"], c.mids) << "step " << c.step;
        EXPECT_EQ(counter.m_counts["End"], c.ends) << "step " << c.step;
        App().DestroyImmediate(o);
    }
}

TEST_F(AnimationTest, EventsOfAOneShotClipRunOnceAndAHandlerMayPlayAnotherState)
{
    auto& o = SceneObject::Create("thrower");
    auto& counter = o.AddComponent<EventCounter>();
    counter.Listen("ThrowDart");
    counter.Listen("Late");
    auto throwClip = MoveClip("player_throw", 0, 1, 0.5f);
    throwClip->AddEvent(0.3f, "ThrowDart");
    throwClip->AddEvent(0.31f, "Late");
    auto& animator = o.AddComponent<Animator>();
    animator.SetController(ControllerOf({MoveClip("player_idle", 0, 0, 1, true), throwClip}));

    animator.Play("player_throw");
    animator.Play("player_throw"); // twice in one frame: still one pass
    // Sixty frames are 1 s, twice the length of the clip, which leaves room for a wrongly repeated
    // event to show up.
    RunFrames(60);
    EXPECT_EQ(counter.m_counts["ThrowDart"], 1);
    EXPECT_GT(animator.CurrentStateInfo(0).normalizedTime, 1) << "a one-shot's time runs on past its end";
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 1) << "and holds its last pose";

    // The handler switches state: what the old state still had due in that advance is dropped.
    counter.m_onEvent = [&](const std::string& name) {
        if (name == "ThrowDart") animator.Play("player_idle");
    };
    // The third argument is a normalized time, so the state starts at 0.25 s of the 0.5 s clip.
    // The next 0.2 s runs to 0.45 s and crosses both events, at 0.3 and 0.31. ThrowDart's handler
    // changes state first, so Late stays at the one count from the earlier pass.
    animator.Play("player_throw", 0, 0.5f);
    EXPECT_FLOAT_EQ(animator.CurrentStateInfo(0).normalizedTime, 0.5f);
    animator.Update(0.2f);
    EXPECT_EQ(counter.m_counts["ThrowDart"], 2);
    EXPECT_EQ(counter.m_counts["Late"], 1);
    EXPECT_TRUE(animator.CurrentStateInfo(0).IsName("player_idle"));

    // An unknown state is reported and changes nothing.
    std::vector<std::string> warnings;
    int token = Log::AddListener([&](Log::Level l, const std::string& s) {
        if (l == Log::Level::Warning) warnings.push_back(s);
    });
    animator.Play("no_such_state");
    // The listener holds a reference to the local warnings vector, so it has to be removed before
    // that goes out of scope.
    Log::RemoveListener(token);
    EXPECT_TRUE(animator.CurrentStateInfo(0).IsName("player_idle"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no_such_state"), std::string::npos);
}

TEST_F(AnimationTest, ClipsFromContentAnimateAChildByPath)
{
    UseTempContent();
    WriteContent("materials.json", Json::parse(R"({"materials": {"Skin": {"color": [1, 1, 1, 1]}}})"));
    // The keys under curves are paths below the animator's object. Missing/Child names nothing in
    // the scene and accounts for the single warning expected later. Marker's curve goes from 0 to
    // 1 between 0.49 and 0.5, so the object is off at a quarter of the clip and on at half.
    WriteContent("animations/wave.json", Json::parse(R"({
        "loop": true, "length": 1,
        "curves": {
            "Arm/Hand": {"rotation.z": {"keys": [[0, -30, 0, 0], [0.5, 30, 0, 0], [1, -30, 0, 0]]},
                         "position.y": "linear",
                         "color.a": {"linear": [0, 1, 1, 0]}},
            "Marker": {"active": {"keys": [[0, 0, 0, 0], [0.49, 0, 0, 0], [0.5, 1, 0, 0], [1, 1, 0, 0]]}},
            "Missing/Child": {"scale.x": 2}
        },
        "events": [{"time": 0.5, "name": "Wave"}]})"));
    // The default state is named here and is the second in the list, so it overrides the rule that
    // the first state is the default.
    WriteContent("animations/controllers/Waver.json",
                 Json::parse(R"({"defaultState": "wave", "states": [{"name": "rest", "clip": null},
                                                                   {"name": "wave", "clip": "wave", "speed": 2}]})"));
    WriteContent("scenes/Wave.json", Json::parse(R"({"objects": [{"name": "Waver",
        "components": [{"type": "Animator", "m_controller": "Waver"}],
        "children": [{"name": "Arm", "children": [{"name": "Hand",
                        "components": [{"type": "MeshRenderer", "m_mesh": "Sphere", "m_material": "Skin"}]}]},
                     {"name": "Marker", "active": false}]}]})"));
    std::vector<std::string> warnings;
    int token = Log::AddListener([&](Log::Level l, const std::string& s) {
        if (l == Log::Level::Warning) warnings.push_back(s);
    });
    ASSERT_NE(App().LoadSceneNow("Wave"), nullptr) << ContentLoader::LastError();
    SceneObject* waver = App().FindObjectByName("Waver");
    ASSERT_NE(waver, nullptr);
    Transform* hand = waver->GetTransform().Find("Arm/Hand");
    Transform* marker = waver->GetTransform().Find("Marker");
    auto* animator = waver->GetComponent<Animator>();
    auto* renderer = hand->Owner().GetComponent<MeshRenderer>();
    auto shared = App().Service<MaterialLibrary>().Find("Skin");
    EXPECT_EQ(animator->CurrentStateInfo(0).length, 0.5f) << "1 s at speed 2";

    animator->Update(0.125f); // speed 2: a quarter of the clip
    // At a quarter of the clip the hand is midway between the keys -30 and 30, which with flat
    // tangents is 0. The linear curves give 0.25 for y and 1 - 0.25 = 0.75 for alpha.
    EXPECT_NEAR(hand->LocalEulerAngles().z, 0, 1e-3f);
    EXPECT_NEAR(hand->LocalPosition().y, 0.25f, 1e-5f);
    EXPECT_FALSE(marker->Owner().ActiveSelf());
    EXPECT_NEAR(renderer->GetSharedMaterial()->MainColor().a, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(shared->MainColor().a, 1) << "animated colour goes to the renderer's own instance";

    animator->Update(0.125f); // halfway
    EXPECT_NEAR(hand->LocalEulerAngles().z, 30, 1e-3f);
    EXPECT_TRUE(marker->Owner().ActiveSelf());
    animator->Update(0.2f); // 0.9 of the clip: the hand turns back below zero without a jump
    float z = hand->LocalEulerAngles().z;
    // Angles may be read back in the range 0 to 360, so a value above 180 is brought to its
    // negative form. At 0.9 the hand is 0.8 of the way from 30 back to -30; the flat-ended cubic
    // has 0.104 of the way left, giving about -23.8.
    EXPECT_NEAR(z > 180 ? z - 360 : z, -30 + 60 * 0.104f, 1.5f);
    EXPECT_EQ(waver->GetTransform().Find("Missing"), nullptr);
    Log::RemoveListener(token);
    ASSERT_EQ(warnings.size(), 1u) << "a missing path is reported once";
    EXPECT_NE(warnings[0].find("Missing/Child"), std::string::npos);

    animator->Play("rest");
    animator->Update(0.1f);
    EXPECT_TRUE(animator->CurrentStateInfo(0).IsName("rest"));
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo(0).length, 0);
    // A state without a clip has length 0, so its normalized time cannot come from a division and
    // is reported as 1.
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo(0).normalizedTime, 1) << "an empty state is over at once";
}

TEST_F(AnimationTest, BrokenAnimationContentIsReportedWithItsFile)
{
    UseTempContent();
    // Each pair holds a clip with one mistake and a piece of text that the error must contain.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"curves": {"": {"position.w": 1}}})", "position.w"},
        {R"({"length": 0.5, "events": [{"time": 0.8, "name": "Late"}]})", "beyond"},
        {R"({"curves": {"": {"position.x": {"keys": [[0, 1], [0, 2]]}}}})", "two keys"},
        {R"({"events": [{"time": 0.1}]})", "event"},
    };
    int n = 0;
    for (auto& [clip, problem] : cases)
    {
        // A fresh name per case gives each clip and scene a file of its own, so the file named in
        // the error can only belong to the current case.
        std::string name = "Bad" + std::to_string(n++);
        WriteContent("animations/" + name + ".json", Json::parse(clip));
        Json scene = Json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Animator",
                                      "m_controller": {"states": [{"name": "s", "clip": "?"}]}}]}]})");
        scene["objects"][0]["components"][0]["m_controller"]["states"][0]["clip"] = name;
        WriteContent("scenes/" + name + ".json", scene);
        EXPECT_EQ(App().LoadSceneNow(name), nullptr);
        const std::string& error = ContentLoader::LastError();
        // The error has to name the clip's file, although it was the scene that was asked for and
        // the clip is only reached through its controller.
        EXPECT_NE(error.find("animations/" + name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(problem), std::string::npos) << error;
    }
    WriteContent("scenes/NoController.json",
                 Json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "m_controller": "Nope"}]}]})"));
    EXPECT_EQ(App().LoadSceneNow("NoController"), nullptr);
    EXPECT_NE(ContentLoader::LastError().find("controllers/Nope.json"), std::string::npos);
    EXPECT_EQ(App().FindObjectByName("A"), nullptr) << "a broken file leaves nothing behind";
}

TEST_F(AnimationTest, ClockAndEnablingDecideWhenTheAnimatorAdvances)
{
    auto& a = SceneObject::Create("game");
    auto& b = SceneObject::Create("menu");
    auto& gameAnimator = a.AddComponent<Animator>();
    auto& menuAnimator = b.AddComponent<Animator>();
    // Both controllers share this clip, yet the two animators move independently, because the
    // playing time belongs to the animator and not to the clip.
    auto clip = MoveClip("slide", 0, 60, 1);
    gameAnimator.SetController(ControllerOf({clip}));
    menuAnimator.SetController(ControllerOf({clip}));
    menuAnimator.SetClock(AnimatorClock::RealTime);

    Time::SetTimeScale(0);
    // Six frames are 0.1 s and the clip moves 60 units a second, so the real-time animator reaches
    // 6 while the scaled one stays at 0.
    RunFrames(6);
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalPosition().x, 0) << "paused game time";
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, 6, 1e-3f) << "unscaled time runs on";

    gameAnimator.SetEnabled(false);
    RunFrames(6);
    EXPECT_FLOAT_EQ(gameAnimator.CurrentStateInfo(0).normalizedTime, 0);
    gameAnimator.SetSpeed(2);
    gameAnimator.SetEnabled(true);
    RunFrames(6);
    // Speed 2 over 0.1 s covers 0.2 of the clip, which is x = 12. A larger value would mean that
    // time had also run while the animator was disabled.
    EXPECT_NEAR(a.GetTransform().LocalPosition().x, 12, 1e-3f);

    // Re-enabling starts the default state again, unless a state was played meanwhile.
    menuAnimator.SetEnabled(false);
    menuAnimator.SetEnabled(true);
    EXPECT_FLOAT_EQ(menuAnimator.CurrentStateInfo(0).normalizedTime, 0);
    menuAnimator.SetEnabled(false);
    // A state played while disabled counts as a request for the next enabling, so the start at 0.5
    // must survive it.
    menuAnimator.Play("slide", 0, 0.5f);
    menuAnimator.SetEnabled(true);
    EXPECT_FLOAT_EQ(menuAnimator.CurrentStateInfo(0).normalizedTime, 0.5f);
}
