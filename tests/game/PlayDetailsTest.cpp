/*
 * Checks dart flight, sticking and kill counting, an enemy's fall from a broken crate, and how the
 * tutorial overlay, debug line and game-over screen behave. The flight tests take a dart from
 * HandThrownDart, throw it with TraceThrow and compare its position with speed times elapsed
 * frames, so their frame counts are part of the expected values. The kill test draws its path
 * through the pointer instead. The event tests raise GameplayEvents directly, then check at once
 * or after a bounded wait.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/Project.h"
#include "engine/loop/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayEvents.h"
#include "game/flow/Level.h"
#include "game/screens/FUTE.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/MetaDebugText.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/throw/Dart.h"
#include "game/throw/Player.h"
#include "tests/game/PlayFixture.h"
#include "tests/support/ProgressWiring.h"
#include "ui/ScreenManager.h"

using engine::Vector3;

namespace
{
// Details of flight, falls and the small interface pieces, on the shipped templates.
class PlayDetailsTest : public playtest::PlayFixture
{
protected:
    // A thrower far behind everything, whose dart is thrown by hand along paths high in the air.
    Dart& HandThrownDart()
    {
        // Each call spawns another thrower, so one test can hold two darts. Attaching by hand
        // readies the dart for a direct TraceThrow, with no pointer gesture.
        Player& player = SpawnPlayer(Vector3(0, 0, -8));
        RunFrames(2);
        Dart& dart = *player.GetDart();
        dart.AttachDart(&player.m_dartAttach->GetTransform(), &player);
        return dart;
    }

    // A dart that bounced at once after leaving the hand, falling onto the floor with its tip
    // along forward.
    Dart& DropDart(const Vector3& euler)
    {
        Dart& dart = HandThrownDart();
        dart.TraceThrow({Vector3(2, 1.5f, 2), Vector3(2, 1.5f, 20)});
        // TraceThrow has already moved the dart by one step, so the position is set again to start
        // the fall at the intended point.
        dart.GetTransform().SetPosition(Vector3(2, 1.5f, 2));
        dart.GetTransform().SetEulerAngles(euler);
        dart.BounceDart(Vector3(0, -0.2f, 0));
        return dart;
    }
};

bool InState(const engine::Component& c, const char* state)
{
    return c.GetComponent<engine::Animator>()->CurrentStateInfo(0).IsName(state);
}

int LayerNamed(const char* name) { return engine::Project::Instance().NameToLayer(name); }
} // namespace

// Speed() grows from 50 by 15 a second, yet a segment keeps the pace it was entered with. The
// throw's own step plus 59 frames make one second: Speed() reads 65 while the dart has covered 50
// units, not the 57.5 that steady acceleration would give.
TEST_F(PlayDetailsTest, EachSegmentIsFlownAtTheSpeedItBeganWithWhileTheSpeedGrowsToItsCap)
{
    Dart& dart = HandThrownDart();
    const float dt = engine::Time::DeltaTime();
    ASSERT_NEAR(dt, 1.0f / 60.0f, 1e-6f);
    dart.TraceThrow({Vector3(-20, 30, 0), Vector3(-20, 30, 300)});
    // The first step runs with the throw.
    EXPECT_NEAR(dart.GetTransform().Position().z, 50 * dt, 1e-3f);
    EXPECT_TRUE(dart.m_trail->ActiveSelf());
    EXPECT_EQ(dart.Owner().Layer(), LayerNamed("Ragdoll"));
    EXPECT_TRUE(dart.GetComponent<engine::CapsuleCollider>()->IsTrigger());
    EXPECT_FALSE(dart.GetComponent<engine::Animator>()->Enabled());

    RunFrames(59);
    EXPECT_NEAR(dart.Speed(), 65.0f, 1e-3f);
    EXPECT_NEAR(dart.GetTransform().Position().z, 50.0f, 1e-3f) << "one segment, at 50 units per second";
    // 130 steps are about 2.17 s, where uncapped growth would reach 82.5. The dart is then near z
    // = 108 of 300, so it must still be flying.
    RunFrames(70);
    EXPECT_EQ(dart.Speed(), 80.0f);
    EXPECT_TRUE(dart.IsFlying());
}

TEST_F(PlayDetailsTest, TheOvershootOfAFlightsLastFrameStartsTheNextFlight)
{
    Dart& dart = HandThrownDart();
    const float dt = engine::Time::DeltaTime();
    // 0.175 s at 50 units per second: the eleventh step passes the end by 1/120 s.
    const float length = 50.0f * 0.175f;
    dart.TraceThrow({Vector3(-20, 30, 0), Vector3(-20, 30, length)});
    ASSERT_TRUE(RunUntil([&] { return !dart.IsFlying(); }, 60));
    EXPECT_EQ(dart.Owner().Layer(), LayerNamed("NonHit"));
    EXPECT_FALSE(dart.GetComponent<engine::CapsuleCollider>()->IsTrigger());
    EXPECT_FALSE(dart.GetComponent<engine::RigidBody>()->IsKinematic());

    Player& owner = *dart.OwningPlayer();
    dart.AttachDart(&owner.m_dartAttach->GetTransform(), &owner);
    EXPECT_FALSE(dart.m_trail->ActiveSelf());
    dart.TraceThrow({Vector3(20, 30, 0), Vector3(20, 30, 100)});
    // Eleven steps last 0.1833 s against 0.175 s of path. The 1/120 s left over plus the new
    // flight's first step make 0.025 s, or z = 1.25 at 50 units per second; without the carry it
    // would be 0.83.
    const float carried = 11 * dt - 0.175f;
    EXPECT_NEAR(dart.GetTransform().Position().z, 50 * (carried + dt), 2e-3f);
}

TEST_F(PlayDetailsTest, ALooseDartLandingTipDownSticksAndWobblesAndAFlatOneTumbles)
{
    Dart& stuck = DropDart(Vector3(90, 0, 0));
    ASSERT_LT(stuck.GetTransform().Forward().y, -0.99f);
    // Turning kinematic is what marks a dart as stuck; the tumbling one below stays under physics.
    ASSERT_TRUE(RunUntil([&] { return stuck.GetComponent<engine::RigidBody>()->IsKinematic(); }, 200));
    EXPECT_TRUE(stuck.GetComponent<engine::Animator>()->Enabled());
    EXPECT_TRUE(InState(stuck, Dart::ANIM_DART_WOBBLE));

    // Within 30 degrees of horizontal the tip is nowhere near straight down.
    Dart& flat = DropDart(Vector3(30, 0, 0));
    // At a pitch of 30 degrees forward.y is -0.5, against -1 for the first dart. No state change
    // marks a dart that fails to stick, so the wait is a fixed two seconds.
    RunFrames(120);
    EXPECT_LT(flat.GetTransform().Position().y, 0.3f) << "it lies on the floor";
    EXPECT_FALSE(flat.GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_FALSE(flat.GetComponent<engine::Animator>()->Enabled());
}

TEST_F(PlayDetailsTest, ConsecutiveKillsByOneDartTakeTheNextHitChannels)
{
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    NPC& near = SpawnEnemy(Vector3(0, 0, 0), "Green");
    NPC& far = SpawnEnemy(Vector3(0, 0, 3), "Green");
    Dart& dart = *player.GetDart();
    RunFrames(2);
    EXPECT_EQ(dart.ChannelIndex(), 0);
    // The path crosses both enemies. They stand 3 units apart, under four frames at 50 units per
    // second, so the index is read as soon as the first is dead, before the second kill moves it
    // on.
    Draw(player, {{0, 0, -2}, {0, 0, 1}, {0, 0, 5}});
    ASSERT_TRUE(RunUntil([&] { return near.IsDead(); }, 200));
    EXPECT_EQ(dart.ChannelIndex(), 1);
    ASSERT_TRUE(RunUntil([&] { return far.IsDead(); }, 200));
    EXPECT_EQ(dart.ChannelIndex(), 2);
}

TEST_F(PlayDetailsTest, AnEnemyThatFellOffItsCrateJoinsTheLevelAndTheResetPutsItBackOnTop)
{
    Crate& crate = SpawnCrate(Vector3(0, 0, 0.5f), "Green", "Blue");
    NPC& npc = *crate.CrateNPC();
    RunFrames(2);
    crate.BreakCrate();
    // No frame has run since the break, so the fall state must be entered inside BreakCrate, while
    // the enemy still hangs on the crate.
    EXPECT_TRUE(InState(npc, NPC::ANIM_FALL_STAND_UP));
    EXPECT_EQ(&npc.GetTransform().Parent()->Owner(), crate.m_ragdollAttach.Get()) << "until the fall's event";
    RunFrames(50);
    ASSERT_NE(npc.GetTransform().Parent(), nullptr);
    EXPECT_EQ(&npc.GetTransform().Parent()->Owner(), &Root());

    GameplayEvents::SendResetDirtyEvent();
    EXPECT_FALSE(crate.IsBroken());
    EXPECT_EQ(npc.Crate(), &crate);
    EXPECT_EQ(&npc.GetTransform().Parent()->Owner(), crate.m_ragdollAttach.Get());
    EXPECT_EQ(npc.GetTransform().LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(PlayDetailsTest, TheTutorialOverlayHidesAtCreationAndFollowsTheGameEvents)
{
    engine::SceneObject& tutorial = engine::SceneObject::Create("Tutorial");
    engine::SceneObject& overlay = engine::SceneObject::Create("Overlay");
    // FUTE is handed no reference to the overlay, so the overlay is made its child before the
    // component is added.
    overlay.GetTransform().SetParent(&tutorial.GetTransform());
    tutorial.AddComponent<FUTE>();
    RunFrames(1);
    EXPECT_FALSE(overlay.ActiveSelf());
    const struct
    {
        void (*raise)();
        bool shown;
    } steps[] = {{GameplayEvents::SendGameStartedEvent, true}, {GameplayEvents::SendGameOverEvent, false},
                 {GameplayEvents::SendRestartGameEvent, true}, {GameplayEvents::SendLevelCompleteEvent, false}};
    // The expected states alternate, starting from hidden, so each event has to flip the overlay
    // and an ignored one fails the check. No frame runs in between: the handlers act inside
    // raise().
    for (const auto& step : steps)
    {
        step.raise();
        EXPECT_EQ(overlay.ActiveSelf(), step.shown);
    }
}

TEST_F(PlayDetailsTest, TheDebugLineWritesToTheLineEnabledLastForTheFirstTime)
{
    engine::SceneObject& older = engine::SceneObject::Create("Older");
    engine::Text& olderText = older.AddComponent<engine::Text>();
    older.AddComponent<MetaDebugText>();
    engine::SceneObject& newer = engine::SceneObject::Create("Newer");
    engine::Text& newerText = newer.AddComponent<engine::Text>();
    newer.AddComponent<MetaDebugText>();
    RunFrames(1);
    MetaDebugText::SetText("one");
    EXPECT_EQ(newerText.GetText(), "one");

    // Switched off and on again, the older line does not take the output back.
    older.SetActive(false);
    older.SetActive(true);
    MetaDebugText::SetText("two");
    EXPECT_EQ(newerText.GetText(), "two");
    EXPECT_NE(olderText.GetText(), "two");
}

// Both darts of a touch raise the collision; the level is lost once.
TEST_F(PlayDetailsTest, OneTouchOfTwoDartsLosesTheLevelOnce)
{
    testing_support::ProgressWiring wiring;
    engine::SceneObject& canvas = engine::SceneObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    App().SuspendActivation();
    engine::SceneObject& game = engine::SceneObject::Create("Game");
    // Activation is held back so that m_canvas is set before the GameManager comes to life.
    game.AddComponent<GameManager>().m_canvas.Reset(canvas.GetComponent<engine::Canvas>());
    App().ResumeActivation();
    App().Activate(game);
    RunFrames(2);
    auto* screens = VLUserInterface::ScreenManager::Instance();
    auto* gameScreen = dynamic_cast<GameScreen*>(screens->GetCurrentScreen());
    ASSERT_NE(gameScreen, nullptr);
    int gameOvers = 0;
    auto token = GameplayEvents::SubscribeGameOver([&] { ++gameOvers; });

    // Two sends stand for the two darts of one touch. The popup must be up when they return, while
    // the game-over screen gets up to 200 frames.
    GameplayEvents::SendDartsCollidedEvent();
    GameplayEvents::SendDartsCollidedEvent();
    EXPECT_TRUE(gameScreen->m_collisionPopup->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<GameOverScreen*>(screens->GetCurrentScreen()); }, 200));
    VLUserInterface::Screen* shown = screens->GetCurrentScreen();
    // These extra frames give a second game over time to arrive before the counts and the current
    // screen are compared.
    RunFrames(120);
    GameplayEvents::UnsubscribeGameOver(token);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(std::count(wiring.journal.begin(), wiring.journal.end(), "progress 0/0 FAIL 0"), 1);
    EXPECT_EQ(screens->GetCurrentScreen(), shown) << "one game-over screen";
}
