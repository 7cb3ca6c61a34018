/*
 * Checks what the player is shown in answer to play: the count of enemies left, the camera's shake
 * when one falls, and the hand that demonstrates a throw. The shake test compares two views of the
 * same frames, the camera as the updates see it and as rendering sees it.
 */
#include <gtest/gtest.h>

#include "engine/loop/App.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/controls/CameraShake.h"
#include "game/controls/CurvedLineDisplay.h"
#include "game/controls/HintHand.h"
#include "game/screens/EnemiesLeftCounter.h"
#include "game/targets/NPC.h"
#include "tests/game/PlayFixture.h"

using engine::SceneObject;
using engine::Vector3;

namespace
{
class FeedbackTest : public playtest::PlayFixture
{
};

// Reads the main camera's place when the game's updates run.
class CameraProbe : public engine::Component
{
public:
    // Adds one place per update. The shake test sets these against the places recorded in the
    // render phase.
    void OnUpdate() override { seen.push_back(engine::Camera::Main()->GetTransform().Position()); }
    std::vector<Vector3> seen;
};
} // namespace

TEST_F(FeedbackTest, TheCounterFollowsTheEnemiesStillStanding)
{
    NPC& first = SpawnEnemy(Vector3(-1, 0, 3));
    SpawnEnemy(Vector3(1, 0, 3));
    SceneObject& label = SceneObject::Create("Label");
    auto& text = label.AddComponent<engine::Text>();
    auto& counter = label.AddComponent<EnemiesLeftCounter>();
    counter.m_label.Reset(&text);
    RunFrames(1);
    EXPECT_EQ(text.GetText(), "Enemies left: 2");
    // The kill is followed by a frame before the label is read, as the counter needs an update to
    // show it.
    first.KillNPC(Vector3(0, 0, 1));
    RunFrames(1);
    EXPECT_EQ(text.GetText(), "Enemies left: 1");
}

TEST_F(FeedbackTest, AKnockDownShakesOnlyThePictureNeverWhereTheGameSeesTheCamera)
{
    auto& shake = Cam().Owner().AddComponent<CameraShake>();
    auto& probe = SceneObject::Create("Probe").AddComponent<CameraProbe>();
    // Taken before the kill, so it is the undisturbed place that later checks compare with
    // exactly.
    const Vector3 rest = Cam().GetTransform().Position();
    NPC& enemy = SpawnEnemy(Vector3(0, 0, 3));
    RunFrames(1);
    std::vector<Vector3> drawnFrom;
    const int token = App().AddPhaseHandler(engine::App::Phase::Render,
                                            [&] { drawnFrom.push_back(Cam().GetTransform().Position()); });
    enemy.KillNPC(Vector3(0, 0, 1));
    // The kill starts the shake within the call, before any frame runs.
    EXPECT_TRUE(shake.IsShaking());
    EXPECT_GT(engine::Magnitude(shake.OffsetAt(shake.m_duration * 0.3f)), 0.01f);
    // The offset ends at exactly zero, so the last shaken frame leaves no remainder.
    EXPECT_EQ(shake.OffsetAt(shake.m_duration), Vector3(0));
    // 20 frames are a third of a second, enough to outlast the shake.
    RunFrames(20);
    EXPECT_FALSE(shake.IsShaking());
    // The handler writes to a local vector, so it must be removed before that vector goes.
    App().RemovePhaseHandler(token);
    for (const Vector3& p : probe.seen) EXPECT_EQ(p, rest);
    EXPECT_EQ(Cam().GetTransform().Position(), rest);
    // The frames drawn meanwhile were seen from beside the rest place.
    ASSERT_FALSE(drawnFrom.empty());
    EXPECT_GT(engine::Distance(drawnFrom.front(), rest), 0.01f);
    // Rendering is back at the exact rest place, so the offsets did not add up from frame to
    // frame.
    EXPECT_EQ(drawnFrom.back(), rest);
}

TEST_F(FeedbackTest, TheHintHandDrawsAlongItsMarkersAndGoesAtTheFirstPress)
{
    SceneObject& hint = SceneObject::Create("Hint");
    // The hand, the line and the markers must all be there before the hint is enabled.
    App().SuspendActivation();
    auto& line = hint.AddComponent<engine::LineRenderer>();
    auto& hand = hint.AddComponent<HintHand>();
    SceneObject& glove = SceneObject::Create("Glove");
    glove.GetTransform().SetParent(&hint.GetTransform(), false);
    hand.m_hand.Reset(&glove);
    for (const Vector3& p : {Vector3(0, 0, -4), Vector3(0, 0, 0), Vector3(0, 0, 4)})
    {
        SceneObject& m = SceneObject::Create("Point");
        m.GetTransform().SetParent(&hint.GetTransform(), false);
        m.GetTransform().SetPosition(p);
        m.AddComponent<CurvedLinePoint>();
    }
    App().ResumeActivation();
    App().Activate(hint);
    RunFrames(2);
    EXPECT_LT(engine::Distance(glove.GetTransform().Position(), Vector3(0, 0, -4)), 1e-4f) << "pressing the thrower";
    // Halfway through the stroke (eased), the hand is at the middle and the line reaches it.
    RunFrames(int((hand.m_pressTime + hand.m_drawTime / 2) * 60) - 2);
    EXPECT_NEAR(glove.GetTransform().Position().z, 0, 0.3f);
    // The line's last point is at the hand, so the line grows with the stroke and is not drawn
    // whole from the start.
    EXPECT_LT(engine::Distance(line.GetPosition(line.PositionCount() - 1), glove.GetTransform().Position()), 1e-4f);
    // The second half of the stroke and five spare frames, after which the hand is at the last
    // marker.
    RunFrames(int(hand.m_drawTime / 2 * 60) + 5);
    EXPECT_NEAR(glove.GetTransform().Position().z, 4, 1e-3f);

    // A press in the corner, away from the hint, is enough to dismiss it.
    Pointer().PressAt(engine::Vector2(10, 10));
    RunFrames(2);
    EXPECT_FALSE(hint.IsActiveInTree());
}
