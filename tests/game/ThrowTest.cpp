#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/loop/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/flow/GameplayEvents.h"
#include "game/flow/Level.h"
#include "game/throw/Dart.h"
#include "game/throw/LineSmoother.h"
#include "game/throw/Player.h"
#include "tests/game/PlayFixture.h"

using engine::Vector3;

namespace
{
// Watches the gameplay events a test cares about for as long as it lives.
struct EventLog
{
    std::vector<Player*> finished;
    std::vector<bool> hints;
    int collisions = 0;
    GameplayEvents::Token a, b, c;
    EventLog()
    {
        a = GameplayEvents::SubscribeDartFinishedPath([this](Player* p) { finished.push_back(p); });
        b = GameplayEvents::SubscribeHintRestartLevel([this](bool on) { hints.push_back(on); });
        c = GameplayEvents::SubscribeDartsCollidedEvent([this] { ++collisions; });
    }
    ~EventLog()
    {
        GameplayEvents::UnsubscribeDartFinishedPath(a);
        GameplayEvents::UnsubscribeHintRestartLevel(b);
        GameplayEvents::UnsubscribeDartsCollidedEvent(c);
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ThrowTest : public playtest::PlayFixture
{
};
} // namespace

TEST_F(ThrowTest, APressAndReleaseWithoutMovementThrowsAlongTheTwoPointPath)
{
    EventLog log;
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    Dart& dart = *player.GetDart();
    RunFrames(2);

    // The press point's floor point: the camera ray through it, continued to the ground.
    const engine::Ray ray = Cam().RayFromScreen(ToScreen(PressPoint(player)));
    auto ground = engine::Physics::Raycast(ray, engine::Physics::INFINITE_DISTANCE, player.m_planeLayer);
    ASSERT_TRUE(ground.has_value());
    const Vector3 under(ground->point.x, 1.0f, ground->point.z);
    const Vector3 launch = player.m_launchPosition->GetTransform().Position();

    Pointer().PressAt(ToScreen(PressPoint(player))).Release();
    FinishPointer();

    ASSERT_EQ(player.FingerPositions().size(), 2u);
    EXPECT_EQ(player.FingerPositions()[0], launch);
    ExpectNear(player.FingerPositions()[1], under, 1e-4f);
    const auto expected = LineSmoother::SmoothLine({launch, player.FingerPositions()[1]}, 0.1f);
    EXPECT_EQ(player.SmoothedPoints(), expected);
    EXPECT_EQ(expected.size(), size_t(engine::Distance(launch, under) / 0.1f) + 1);

    // The throw animation lets go of the dart, which flies the path and reports its end.
    ASSERT_TRUE(RunUntil([&] { return dart.IsFlying(); }, 60));
    EXPECT_EQ(dart.OwningPlayer(), &player);
    ASSERT_TRUE(RunUntil([&] { return !log.finished.empty(); }, 120));
    EXPECT_EQ(log.finished[0], &player);
    EXPECT_FALSE(dart.IsFlying());
    EXPECT_LE(engine::Distance(dart.GetTransform().Position(), under), Dart::MAXL_SPEED * engine::Time::DeltaTime());
    EXPECT_TRUE(player.FingerPositions().empty());
    // The only dart has finished and the level has nobody to beat: no hint without enemies either.
    EXPECT_EQ(log.hints, std::vector<bool>({false, true}));
}

TEST_F(ThrowTest, AWallCutsThePathTurnsTheLineBadAndTheDartFliesUpToTheCut)
{
    EventLog log;
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    SpawnWall(Vector3(0, 0, 0), Vector3(4, 2, 0.4f));
    // A collider in the wall layers that is not tagged "Wall" does not cut.
    engine::SceneObject& glass = SpawnWall(Vector3(0, 0, -2), Vector3(4, 2, 0.2f));
    glass.SetTag("Untagged");
    Dart& dart = *player.GetDart();
    RunFrames(2);
    engine::LineRenderer& line = *player.GetComponent<engine::LineRenderer>();

    Draw(player, {{0, 0, -3}, {0, 0, -1}}, false);
    EXPECT_FALSE(player.DrawCancelled());
    EXPECT_EQ(line.GetSharedMaterial(), player.m_lineGood);

    DragOn({{0, 0, -0.4f}, {0, 0, 0.2f}, {0, 0, 0.8f}, {0, 0, 1.5f}, {0, 0, 3}}, false);
    EXPECT_TRUE(player.DrawCancelled());
    EXPECT_EQ(line.GetSharedMaterial(), player.m_lineBad);
    const Vector3 cut = player.FingerPositions().back();
    // Cut where the path enters the wall: on its near face.
    EXPECT_NEAR(cut.z, -0.2f, 1e-3f);
    EXPECT_NEAR(cut.y, 1.0f, 1e-3f);
    const size_t frozen = player.FingerPositions().size();
    EXPECT_EQ(line.PositionCount(), int(player.SmoothedPoints().size()));
    EXPECT_EQ(line.GetPositions().back(), cut);

    // Further drawing takes nothing; the release throws up to the cut.
    Pointer().MoveTo(ToScreen(Vector3(2, 0, 4)), 6).Release();
    FinishPointer();
    EXPECT_EQ(player.FingerPositions().size(), frozen);
    ASSERT_TRUE(RunUntil([&] { return !log.finished.empty(); }, 200));
    EXPECT_EQ(dart.RemainingPath().size(), 1u);
    // Segments shorter than the time carried over are skipped without moving, so the dart stops
    // within one frame's flight of the cut, and never beyond the wall.
    const Vector3 end = dart.GetTransform().Position();
    EXPECT_LE(engine::Distance(end, cut), Dart::MAXL_SPEED * engine::Time::DeltaTime());
    EXPECT_LE(end.z, cut.z + 1e-4f);
}

TEST_F(ThrowTest, AWallBetweenTheLaunchPointAndTheFirstPointCutsAtOnce)
{
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    // Just in front of the launch point: the finger's first floor point lies beyond it.
    SpawnWall(Vector3(0, 0, -3.0f), Vector3(3, 2, 0.2f));
    RunFrames(2);
    Pointer().PressAt(ToScreen(PressPoint(player))).MoveTo(ToScreen(Vector3(0, 0, -1)), 4);
    FinishPointer();
    ASSERT_EQ(player.FingerPositions().size(), 2u);
    EXPECT_TRUE(player.DrawCancelled());
    EXPECT_NEAR(player.FingerPositions()[1].z, -3.1f, 1e-3f);
    EXPECT_EQ(player.GetComponent<engine::LineRenderer>()->GetSharedMaterial(), player.m_lineBad);
}
