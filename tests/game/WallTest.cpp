#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/loop/Time.h"
#include "game/flow/GameplayEvents.h"
#include "game/targets/NPC.h"
#include "game/throw/Dart.h"
#include "game/throw/Player.h"
#include "tests/game/PlayFixture.h"

using engine::Vector3;

namespace
{
class WallTest : public playtest::PlayFixture
{
};

struct WallCase
{
    const char* name;
    Vector3 wallPosition;
    Vector3 wallSize;
    // Floor points the finger drags over after the press, crossing the wall.
    std::vector<Vector3> drag;
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class WallCaseTest : public WallTest, public ::testing::WithParamInterface<WallCase>
{
};
} // namespace

// A path dragged into a wall is cut there, and the dart thrown along it stops at the wall and
// falls: it never gets beyond the wall's far face, nor to the enemy behind it.
TEST_P(WallCaseTest, TheDartDropsAtTheWallAndNeverPassesIt)
{
    const WallCase& c = GetParam();
    Player& player = SpawnPlayer(Vector3(0, 0, -4));
    SpawnWall(c.wallPosition, c.wallSize);
    NPC& enemy = SpawnEnemy(Vector3(0, 0, 3.2f));
    Dart& dart = *player.GetDart();
    RunFrames(2);

    int finished = 0;
    auto token = GameplayEvents::SubscribeDartFinishedPath([&](Player*) { ++finished; });
    Draw(player, c.drag);
    EXPECT_TRUE(player.DrawCancelled());

    const float farFace = c.wallPosition.z + c.wallSize.z / 2;
    float furthest = -1e9f;
    std::ostringstream track;
    ASSERT_TRUE(RunUntil([&] { return dart.IsFlying(); }, 60));
    // The flight, the loose fall and any tumbling afterwards: three seconds of frames.
    for (int frame = 0; frame < 180; ++frame)
    {
        RunFrames(1);
        const Vector3 at = dart.GetTransform().Position();
        furthest = std::max(furthest, at.z);
        if (frame % 5 == 0) track << " (" << at.x << ", " << at.y << ", " << at.z << ")";
    }
    GameplayEvents::UnsubscribeDartFinishedPath(token);

    EXPECT_EQ(finished, 1);
    EXPECT_LE(furthest, farFace + 1e-3f) << "dart track:" << track.str();
    EXPECT_FALSE(enemy.IsDead());
    // It came to rest in front of the wall, on the floor.
    const Vector3 rest = dart.GetTransform().Position();
    EXPECT_LT(rest.z, farFace);
    EXPECT_LT(rest.y, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, WallCaseTest,
    ::testing::Values(
        // The level with a wall between the thrower and its enemy, the path pointed straight at it.
        WallCase{"LevelWallStraightOn", {-0.5f, 0, 0.5f}, {5, 2, 0.4f}, {{0, 0, -2}, {0, 0, 0}, {0, 0, 1.5f}, {0, 0, 3}}},
        // A thin wall met at a slant.
        WallCase{"ThinWallAtASlant", {0, 0, 0}, {6, 2, 0.2f}, {{0.3f, 0, -2.5f}, {0.9f, 0, -1}, {1.5f, 0, 0.6f}, {2, 0, 2}}},
        // A quick finger: the point that reaches the wall test lies inside the wall.
        WallCase{"QuickFingerIntoTheWall", {-0.5f, 0, 0.5f}, {5, 2, 0.4f}, {{0, 0, -0.1f}, {0, 0, 0.5f}, {0, 0, 3}}}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });
