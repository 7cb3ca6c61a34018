/*
 * Plays short clips through a UIAnimator and an engine Animator on one object, steps the app frame
 * by frame and reads back the tracked state, the callbacks and the object's position. The fixture
 * builds the controller and gives the UIAnimator a list of states with the same names, whose flags
 * the tests change between plays. Durations are counted in frames of 1/60 s, so a half-second clip
 * lasts 30 frames and the two-second one 120.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/RegisterAll.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Curve.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestApp.h"
#include "ui/UIAnimator.h"

using VLCore::UI::UIAnimator;
using VLCore::UI::UIAnimState;
using engine::AnimatedProperty;

namespace
{
// An object with an animator of four states: "Idle" (its starting state, no clip), "Pulse"
// (half a second of scale), "Slide" (x from 0 to 100 over half a second) and "Long" (two
// seconds of scale).
class UIAnimatorTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        dartline::RegisterAllComponents();
        auto controller = std::make_shared<engine::AnimatorController>("test");
        controller->AddState(0, "Idle", nullptr);
        controller->AddState(0, "Pulse", Clip("Pulse", AnimatedProperty::ScaleX, 0.5f, 1, 2));
        controller->AddState(0, "Slide", Clip("Slide", AnimatedProperty::PositionX, 0.5f, 0, 100));
        controller->AddState(0, "Long", Clip("Long", AnimatedProperty::ScaleX, 2.0f, 1, 2));
        m_object = &engine::SceneObject::Create("Widget");
        // x and y start away from zero so that the results tell the modes apart: Slide read as an
        // offset ends at 50 + 100 = 150, read as it stands at 100, and y has to stay 7.
        m_object->GetTransform().SetLocalPosition({50, 7, 0});
        m_animator = &m_object->AddComponent<engine::Animator>();
        m_animator->SetController(controller);
        m_ui = &m_object->AddComponent<UIAnimator>();
        m_ui->m_animStates = {UIAnimState{"Idle"}, UIAnimState{"Pulse"}, UIAnimState{"Slide"}, UIAnimState{"Long"}};
        RunFrames(1);
    }
    static std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, AnimatedProperty property, float length,
                                                       float from, float to)
    {
        auto clip = std::make_shared<engine::AnimationClip>(name);
        clip->SetCurve("", property, engine::Curve::Linear(0, from, length, to));
        clip->SetLength(length);
        return clip;
    }
    // Returns a reference into the UIAnimator's own list, so a flag set on it is seen by the next
    // PlayAnimation. A name that is not in the list throws and fails the test.
    UIAnimState& State(const std::string& name)
    {
        for (UIAnimState& s : m_ui->m_animStates)
            if (s.animationName == name) return s;
        throw std::out_of_range(name);
    }
    float X() const { return m_object->GetTransform().LocalPosition().x; }

    engine::SceneObject* m_object = nullptr;
    engine::Animator* m_animator = nullptr;
    UIAnimator* m_ui = nullptr;
};
} // namespace

TEST_F(UIAnimatorTest, TracksTheStartingStateAndRunsTheCallbackOnceWhenThePlayedStateEnds)
{
    EXPECT_EQ(m_ui->GetCurrentAnim(), "Idle") << "a state the animator enters by itself is tracked";
    int finished = 0;
    m_ui->PlayAnimation("Pulse", [&] { ++finished; });
    RunFrames(10);
    EXPECT_EQ(m_ui->GetCurrentAnim(), "Pulse");
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(RunUntil([&] { return finished == 1; }, 40));
    EXPECT_TRUE(m_ui->ActiveAnimHasFinished());
    RunFrames(30);
    EXPECT_EQ(finished, 1) << "once only";

    // A newer request drops the callback of the one before.
    int dropped = 0, kept = 0;
    m_ui->PlayAnimation("Long", [&] { ++dropped; });
    RunFrames(5);
    // Long is cut off after 5 of its 120 frames. The 60 frames that follow cover Pulse's 30, so
    // the end that gets reported is that of the newer request.
    m_ui->PlayAnimation("Pulse", [&] { ++kept; });
    RunFrames(60);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(kept, 1);
}

TEST_F(UIAnimatorTest, PlayAnimationDoesNothingWhereItsGuardsSaySo)
{
    int runs = 0;
    auto count = [&] { ++runs; };

    m_ui->PlayAnimation("NoSuchState", count);
    RunFrames(5);
    EXPECT_EQ(m_ui->GetCurrentAnim(), "Idle") << "an unknown name changes nothing";

    m_animator->SetEnabled(false);
    m_ui->PlayAnimation("Pulse", count);
    // The animator is back on before the frames run, so a request that had merely been put off
    // would play now and change the tracked state.
    m_animator->SetEnabled(true);
    RunFrames(5);
    EXPECT_EQ(m_ui->GetCurrentAnim(), "Idle") << "nothing plays while the animator is off";

    engine::SceneObject& parent = engine::SceneObject::Create("Parent");
    m_object->GetTransform().SetParent(&parent.GetTransform());
    // The object's own flag stays on and only the parent is switched off, so the guard has to take
    // the parents into account.
    parent.SetActive(false);
    m_ui->PlayAnimation("Pulse", count);
    parent.SetActive(true);
    RunFrames(5);
    EXPECT_EQ(m_ui->GetCurrentAnim(), "Idle") << "nothing plays under an inactive parent";

    // Already playing, with the check asked for: neither restarted nor its callback replaced.
    int first = 0;
    m_ui->PlayAnimation("Long", [&] { ++first; });
    RunFrames(30);
    float before = m_animator->CurrentStateInfo(0).normalizedTime;
    m_ui->PlayAnimation("Long", count, 0, true);
    // About 30 of 120 frames have played, so the time is near 0.25; a restart would put it back
    // near 0 and fail the comparison.
    RunFrames(1);
    EXPECT_GT(m_animator->CurrentStateInfo(0).normalizedTime, before) << "not restarted";
    EXPECT_TRUE(RunUntil([&] { return first == 1; }, 150));
    EXPECT_EQ(runs, 0) << "no guarded request ever calls back";
}

TEST_F(UIAnimatorTest, PositionsAreReadRelativeToTheStartOrBlendedFromIt)
{
    State("Slide").isPositionRelative = true;
    m_ui->PlayAnimation("Slide");
    RunFrames(60);
    EXPECT_NEAR(X(), 150, 0.01f) << "the clip's 0..100 is an offset from x = 50";
    EXPECT_FLOAT_EQ(m_object->GetTransform().LocalPosition().y, 7) << "an axis the clip leaves alone stays";
    RunFrames(10);
    EXPECT_NEAR(X(), 150, 0.01f) << "held, not drifting";

    State("Slide").isPositionRelative = false;
    State("Slide").overrideFirstPosition = true;
    m_object->GetTransform().SetLocalPosition({40, 7, 0});
    m_ui->PlayAnimation("Slide");
    RunFrames(1);
    EXPECT_NEAR(X(), 40, 0.01f) << "the first frame starts where the object stood";
    RunFrames(14); // a quarter of a second: half way
    // The clip's own value is about 50 here and the start was 40, so a blend lies between them; an
    // even mix would give 45.
    EXPECT_GT(X(), 40);
    EXPECT_LT(X(), 50) << "between the start and the clip's own value";
    RunFrames(30);
    EXPECT_NEAR(X(), 100, 0.01f) << "the clip's own value at the end";

    // Neither flag: the clip's own positions.
    State("Slide").overrideFirstPosition = false;
    m_ui->PlayAnimation("Slide");
    RunFrames(40);
    EXPECT_NEAR(X(), 100, 0.01f);
}

TEST_F(UIAnimatorTest, EnablingAgainResumesTheActiveStateAndDisablingSwitchesTheAnimatorOff)
{
    m_ui->PlayAnimation("Long");
    RunFrames(60);
    float stored = m_ui->CurrentClipTime();
    // Half of Long has played, about 0.5 as a fraction of the clip. With a stored time of 0, a
    // plain restart would pass the comparison below.
    ASSERT_GT(stored, 0.4f);
    m_object->SetActive(false);
    EXPECT_FALSE(m_animator->Enabled());
    RunFrames(30);
    // No frame runs between this line and the checks, so the state and its time have to be
    // restored while the object is being activated.
    m_object->SetActive(true);
    EXPECT_TRUE(m_animator->Enabled());
    EXPECT_TRUE(m_animator->CurrentStateInfo(0).IsName("Long"));
    EXPECT_NEAR(m_animator->CurrentStateInfo(0).normalizedTime, stored, 0.01f) << "continues where it stopped";

    m_ui->m_enableAnimatorOnEnable = false;
    m_object->SetActive(false);
    m_object->SetActive(true);
    EXPECT_FALSE(m_animator->Enabled()) << "the flag says whether the animator is switched on";
}

TEST_F(UIAnimatorTest, FirstFrameHackShowsTheFirstPoseAtOnce)
{
    engine::SceneObject& other = engine::SceneObject::Create("Other");
    // Kept inactive while it is put together, so that the controller and the flag are set before
    // the activation below.
    other.SetActive(false);
    auto controller = std::make_shared<engine::AnimatorController>("slide");
    controller->AddState(0, "Slide", Clip("Slide", AnimatedProperty::PositionX, 0.5f, 0, 100));
    auto& animator = other.AddComponent<engine::Animator>();
    animator.SetController(controller);
    auto& ui = other.AddComponent<UIAnimator>();
    ui.m_useFirstFrameHack = true;
    other.SetActive(true);
    // Slide covers 100 units in 0.5 s, so 0.02 s of it is 0.02 / 0.5 * 100 = 4.
    EXPECT_NEAR(other.GetTransform().LocalPosition().x, 4, 0.01f) << "advanced by 0.02 s before any frame";
}
