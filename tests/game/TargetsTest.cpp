#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameplayEvents.h"
#include "game/flow/Level.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/throw/Dart.h"
#include "game/throw/Player.h"
#include "tests/game/PlayFixture.h"

using engine::Vector3;

namespace
{
// Counts the trigger contacts its object is told about.
class TouchLog : public engine::Component
{
public:
    int touches = 0;
    void OnTriggerContact(engine::Collider&) override { ++touches; }
};

std::vector<Vector3> Straight(float x, float fromZ, float toZ)
{
    std::vector<Vector3> out;
    for (float z = fromZ; z <= toZ + 1e-3f; z += 1.0f) out.emplace_back(x, 0, z);
    return out;
}

bool AllKinematic(const NPC& npc)
{
    for (auto& body : npc.m_rigidbodies)
        if (!body || !body->IsKinematic()) return false;
    return true;
}

class TargetsTest : public playtest::PlayFixture
{
};
} // namespace

TEST_F(TargetsTest, AnEnemyOnItsCrateIsPassedThroughUntilTheCrateBreaks)
{
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    // Sunk into the ground, the crate lies below the dart's height and its enemy's legs do not.
    Crate& crate = SpawnCrate(Vector3(0, -0.6f, 0.5f), "Green", "Green");
    NPC& npc = *crate.CrateNPC();
    ASSERT_EQ(npc.Crate(), &crate);
    TouchLog& legs = npc.m_rigidbodies.back()->Owner().AddComponent<TouchLog>();
    Dart& dart = *player.GetDart();
    RunFrames(2);

    Draw(player, Straight(0, -3, 4));
    ASSERT_TRUE(RunUntil([&] { return dart.IsFlying(); }, 60));
    ASSERT_TRUE(RunUntil([&] { return !dart.IsFlying(); }, 120));
    EXPECT_GT(legs.touches, 0) << "the dart should have gone through the enemy";
    EXPECT_FALSE(npc.IsDead());
    EXPECT_FALSE(crate.IsBroken());
    EXPECT_EQ(npc.Crate(), &crate);
    EXPECT_TRUE(GetLevel().HasNPC(&npc));
    // Passing through an enemy on its crate shows nothing.
    EXPECT_FALSE(dart.m_hitParticle->ActiveSelf());
}

TEST_F(TargetsTest, ABrokenCrateDropsItsEnemyWhichIsImmuneForATenthOfARealSecond)
{
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    Crate& crate = SpawnCrate(Vector3(0, 0, 0.5f), "Green", "Green");
    NPC& npc = *crate.CrateNPC();
    Dart& dart = *player.GetDart();
    RunFrames(2);
    // Game time runs at a quarter: the immunity still lasts a tenth of a second of real time.
    engine::Time::SetTimeScale(0.25f);

    Draw(player, Straight(0, -3, 3));
    ASSERT_TRUE(RunUntil([&] { return crate.IsBroken(); }, 400));
    const float brokeAt = engine::Time::RealtimeSinceStartup();
    EXPECT_EQ(npc.Crate(), nullptr);
    EXPECT_TRUE(npc.IsImmune());
    EXPECT_TRUE(crate.m_crateVFX->ActiveSelf());
    EXPECT_FALSE(crate.m_crateMesh->Enabled());
    // A crate of the owner's colour breaks without the dart's hit effect, and the dart flies on.
    EXPECT_FALSE(dart.m_hitParticle->ActiveSelf());
    EXPECT_TRUE(dart.IsFlying());

    // While immune, a knock-down is ignored altogether.
    npc.KillNPC(Vector3(0, 0, 1));
    EXPECT_FALSE(npc.IsDead());
    EXPECT_TRUE(GetLevel().HasNPC(&npc));

    ASSERT_TRUE(RunUntil([&] { return !npc.IsImmune(); }, 60));
    const float immuneFor = engine::Time::RealtimeSinceStartup() - brokeAt;
    EXPECT_GE(immuneFor, 0.1f - 1e-4f);
    EXPECT_LE(immuneFor, 0.1f + engine::Time::UnscaledDeltaTime() + 1e-4f);

    npc.KillNPC(Vector3(0, 0, 1));
    EXPECT_TRUE(npc.IsDead());
}

TEST_F(TargetsTest, AnEnemyDestroyedWithoutFallingNoLongerKeepsTheLevelFromBeingWon)
{
    NPC& gone = SpawnEnemy(Vector3(3, 0, 0));
    NPC& last = SpawnEnemy(Vector3(0, 0, 2.5f));
    RunFrames(2);
    ASSERT_EQ(GetLevel().StandingNPCCount(), 2u);
    int completions = 0;
    auto token = GameplayEvents::SubscribeLevelComplete([&] { ++completions; });

    App().Destroy(gone.Owner());
    RunFrames(1);
    EXPECT_EQ(GetLevel().StandingNPCCount(), 1u);
    EXPECT_EQ(completions, 0) << "a destruction is not a knock-down";
    last.KillNPC(Vector3(0, 0, 1));
    GameplayEvents::UnsubscribeLevelComplete(token);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(GetLevel().StandingNPCCount(), 0u);
}

TEST_F(TargetsTest, TheLastEnemyDownCompletesTheLevelBeforeItsRagdollStarts)
{
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    NPC& first = SpawnEnemy(Vector3(0, 0, 0));
    NPC& last = SpawnEnemy(Vector3(0, 0, 2.5f));
    RunFrames(2);
    ASSERT_EQ(GetLevel().StandingNPCCount(), 2u);

    struct Seen
    {
        int completions = 0;
        bool firstDead = false, lastDead = false, lastStillKinematic = false, levelCompleted = false;
    } seen;
    auto token = GameplayEvents::SubscribeLevelComplete([&] {
        ++seen.completions;
        seen.firstDead = first.IsDead();
        seen.lastDead = last.IsDead();
        seen.lastStillKinematic = AllKinematic(last);
        seen.levelCompleted = GetLevel().LevelCompleted();
    });

    Draw(player, Straight(0, -3, 4));
    ASSERT_TRUE(RunUntil([&] { return seen.completions > 0; }, 200));
    GameplayEvents::UnsubscribeLevelComplete(token);
    EXPECT_EQ(seen.completions, 1);
    EXPECT_TRUE(seen.firstDead);
    EXPECT_TRUE(seen.lastDead);
    EXPECT_TRUE(seen.levelCompleted);
    EXPECT_TRUE(seen.lastStillKinematic) << "the win comes before the ragdoll starts";
    EXPECT_EQ(GetLevel().StandingNPCCount(), 0u);

    // Then the ragdoll takes the dart's push along its flight.
    EXPECT_FALSE(AllKinematic(last));
    RunFrames(3);
    EXPECT_GT(last.m_rigidbodies[0]->Velocity().z, 1.0f);
    EXPECT_NEAR(last.ImpactDirection().z, 1.0f, 0.05f);
}

TEST_F(TargetsTest, ASecondThrowReplaysTheFirstThrowersPathAndRestoresEnemiesAndCrates)
{
    Player& green = SpawnPlayer(Vector3(-2, 0, -4), "Green");
    Player& blue = SpawnPlayer(Vector3(2, 0, -4), "Blue");
    Crate& crate = SpawnCrate(Vector3(-2, 0, -0.5f), "Green", "NONE");
    NPC& greenEnemy = SpawnEnemy(Vector3(-2, 0, 2), "Green");
    NPC& blueEnemy = SpawnEnemy(Vector3(3.5f, 0, 4), "Blue");
    Dart& greenDart = *green.GetDart();
    Dart& blueDart = *blue.GetDart();
    RunFrames(2);
    const Vector3 start = greenEnemy.GetTransform().Position();
    const Vector3 hipsLocal = greenEnemy.m_rigidbodies[0]->GetTransform().LocalPosition();

    Draw(green, Straight(-2, -3, 4));
    ASSERT_TRUE(RunUntil([&] { return greenEnemy.IsDead() && !greenDart.IsFlying(); }, 200));
    EXPECT_TRUE(crate.IsBroken());
    RunFrames(20);
    ASSERT_GT(engine::Distance(greenEnemy.m_rigidbodies[0]->GetTransform().Position(), start + hipsLocal), 0.5f);
    const std::vector<Vector3> greenPath = green.SmoothedPoints();

    // The blue thrower's path misses its enemy; its release restores the level first.
    Draw(blue, Straight(2, -3, 2), false);
    Pointer().Release();
    ASSERT_TRUE(RunUntil([&] { return !blue.IsDrawing(); }, 10));
    EXPECT_FALSE(crate.IsBroken());
    EXPECT_TRUE(crate.m_crateMesh->Enabled());
    EXPECT_FALSE(greenEnemy.IsDead());
    EXPECT_TRUE(GetLevel().HasNPC(&greenEnemy));
    EXPECT_TRUE(AllKinematic(greenEnemy));
    EXPECT_EQ(greenEnemy.GetTransform().Position(), start);
    EXPECT_EQ(greenEnemy.m_rigidbodies[0]->GetTransform().LocalPosition(), hipsLocal);
    EXPECT_TRUE(green.MarkedAsDirty());
    EXPECT_TRUE(blue.MarkedAsDirty());

    // Both darts leave their hands in the same frame; the green one flies its kept path again.
    ASSERT_TRUE(RunUntil([&] { return greenDart.IsFlying() || blueDart.IsFlying(); }, 60));
    EXPECT_TRUE(greenDart.IsFlying());
    EXPECT_TRUE(blueDart.IsFlying());
    EXPECT_EQ(green.SmoothedPoints(), greenPath);
    ASSERT_TRUE(RunUntil([&] { return !greenDart.IsFlying() && !blueDart.IsFlying(); }, 200));
    EXPECT_TRUE(greenEnemy.IsDead());
    EXPECT_TRUE(crate.IsBroken());
    EXPECT_FALSE(blueEnemy.IsDead());
}

TEST_F(TargetsTest, TheHintComesWhenEveryDartHasFinishedWhileEnemiesStand)
{
    Player& green = SpawnPlayer(Vector3(-2, 0, -4), "Green");
    Player& blue = SpawnPlayer(Vector3(2, 0, -4), "Blue");
    NPC& enemy = SpawnEnemy(Vector3(0, 0, 5), "Red");
    RunFrames(2);
    std::vector<bool> hints;
    auto token = GameplayEvents::SubscribeHintRestartLevel([&](bool on) { hints.push_back(on); });

    // One thrower has thrown: the other's dart is still waiting, so no hint yet.
    Draw(green, Straight(-2, -3, 1));
    ASSERT_TRUE(RunUntil([&] { return green.FingerPositions().empty(); }, 200));
    RunFrames(5);
    EXPECT_EQ(hints, std::vector<bool>({false}));

    Draw(blue, Straight(2, -3, 1));
    ASSERT_TRUE(RunUntil([&] { return hints.size() > 2; }, 200));
    EXPECT_EQ(hints, std::vector<bool>({false, false, true}));
    EXPECT_FALSE(enemy.IsDead());
    GameplayEvents::UnsubscribeHintRestartLevel(token);
}

TEST_F(TargetsTest, DrawingOverAnEnemyOfTheThrowersColourStunsItForGood)
{
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    NPC& green = SpawnEnemy(Vector3(-1.5f, 0, 1), "Green");
    NPC& red = SpawnEnemy(Vector3(1.5f, 0, 1), "Red");
    RunFrames(2);
    const int stunnedHash = engine::Animator::StringToHash(NPC::ANIM_NME_STUNNED);
    EXPECT_FALSE(green.m_marker->ActiveSelf());

    // The finger passes over both enemies' chests; the path then runs off to the side.
    Draw(player, {{-1.5f, 0, -1}, {-1.5f, 1.34f, 1}, {0, 0, 0.6f}, {1.5f, 1.34f, 1}, {3, 0, -1}});
    EXPECT_TRUE(green.IsStunned());
    EXPECT_TRUE(green.m_marker->ActiveSelf());
    EXPECT_EQ(green.GetComponent<engine::Animator>()->CurrentStateInfo(0).nameHash, stunnedHash);
    EXPECT_FALSE(red.IsStunned());

    // Knocked down and stood up again by the next throw, it is still stunned.
    green.KillNPC(Vector3(0, 0, 1));
    EXPECT_FALSE(green.m_marker->ActiveSelf());
    RunFrames(10);
    Draw(player, {{3, 0, -3}});
    EXPECT_FALSE(green.IsDead());
    EXPECT_TRUE(green.IsStunned());
    EXPECT_TRUE(green.m_marker->ActiveSelf());
    EXPECT_EQ(green.GetComponent<engine::Animator>()->CurrentStateInfo(0).nameHash, stunnedHash);
}

TEST_F(TargetsTest, ADartBouncesOffACrateOfAnotherColourAndShowsItsHit)
{
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    Crate& crate = SpawnCrate(Vector3(0, 0, 0.5f), "Red", "NONE");
    Dart& dart = *player.GetDart();
    std::vector<Player*> finished;
    auto token = GameplayEvents::SubscribeDartFinishedPath([&](Player* p) { finished.push_back(p); });
    RunFrames(2);

    Draw(player, Straight(0, -3, 4));
    ASSERT_TRUE(RunUntil([&] { return dart.IsFlying(); }, 60));
    ASSERT_TRUE(RunUntil([&] { return !dart.IsFlying(); }, 120));
    GameplayEvents::UnsubscribeDartFinishedPath(token);
    EXPECT_FALSE(crate.IsBroken());
    EXPECT_TRUE(dart.m_hitParticle->ActiveSelf());
    EXPECT_EQ(finished, std::vector<Player*>({&player}));
    // It stopped at the crate, long before the end of its path, and is not counted as finished.
    EXPECT_LT(dart.GetTransform().Position().z, 0.5f);
    EXPECT_TRUE(GetLevel().HasDart(&dart));
    RunFrames(5);
    EXPECT_LT(dart.GetComponent<engine::RigidBody>()->Velocity().z, 0.0f) << "pushed back off the crate";
}

TEST_F(TargetsTest, TwoDartsTouchingBounceApartAndRaiseTheCollision)
{
    Player& left = SpawnPlayer(Vector3(-2, 0, -4), "Green");
    Player& right = SpawnPlayer(Vector3(2, 0, -4), "Blue");
    SpawnEnemy(Vector3(0, 0, 6), "Red");
    RunFrames(2);
    int collisions = 0;
    std::vector<bool> hints;
    auto a = GameplayEvents::SubscribeDartsCollidedEvent([&] { ++collisions; });
    auto b = GameplayEvents::SubscribeHintRestartLevel([&](bool on) { hints.push_back(on); });

    // Mirrored paths that cross in the middle: replayed together, the darts meet there.
    Draw(left, {{-2, 0, -2}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 2}, {2, 0, 3}});
    ASSERT_TRUE(RunUntil([&] { return !left.GetDart()->IsFlying(); }, 200));
    RunFrames(10);
    EXPECT_EQ(collisions, 0);
    Draw(right, {{2, 0, -2}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 2}, {-2, 0, 3}});
    ASSERT_TRUE(RunUntil([&] { return collisions > 0; }, 200));
    // The touch is where the crossing paths meet, midway between the two darts.
    EXPECT_LT(std::fabs(Dart::LastTouchPoint().x), 0.5f);
    EXPECT_NEAR(Dart::LastTouchPoint().z, 1, 0.6f);
    RunFrames(2);
    // Each dart is told of the touch and runs the bounce for both: the event comes twice.
    EXPECT_EQ(collisions, 2);
    EXPECT_FALSE(left.GetDart()->IsFlying());
    EXPECT_FALSE(right.GetDart()->IsFlying());
    RunFrames(120);
    // Bounced darts never finish their paths, so no restart hint follows.
    EXPECT_TRUE(GetLevel().HasDart(left.GetDart()));
    EXPECT_TRUE(GetLevel().HasDart(right.GetDart()));
    EXPECT_EQ(hints, std::vector<bool>({false, false}));
    GameplayEvents::UnsubscribeDartsCollidedEvent(a);
    GameplayEvents::UnsubscribeHintRestartLevel(b);
}
