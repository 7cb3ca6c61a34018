#include <gtest/gtest.h>

#include <set>

#include "engine/loop/App.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayEvents.h"
#include "game/flow/Level.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/throw/Dart.h"
#include "game/throw/LevelSolution.h"
#include "game/throw/Player.h"
#include "progression/GameProgressManager.h"
#include "tests/game/PlayFixture.h"

namespace
{
struct LevelCase
{
    const char* scene;
    int levelIndex; // its place in the play order
};

class LevelSolutionTest : public playtest::PlayFixture, public ::testing::WithParamInterface<LevelCase>
{
protected:
    // Has the game controller build the level of the case's place in the play order, in place
    // of the fixture's own empty level; null when no level with a solution comes up.
    LevelSolution* BuildLevel()
    {
        App().DestroyImmediate(Root());
        VLGameplay::GameProgressManager::Instance()->OverrideLevel(GetParam().levelIndex);
        if (!GameManager::Instance()) return nullptr;
        LevelSolution* solution = nullptr;
        if (!RunUntil([&] { return (solution = App().FindObjectOfType<LevelSolution>()) != nullptr; }, 10)) return nullptr;
        RunFrames(2);
        return solution;
    }

    // Floor points straight ahead of a thrower, to the far side of the arena.
    static std::vector<engine::Vector3> StraightAhead(const Player& thrower)
    {
        const engine::Vector3 at = thrower.GetTransform().Position();
        std::vector<engine::Vector3> ahead;
        for (float z = at.z + 1.4f; z <= 6.0f; z += 0.8f) ahead.emplace_back(at.x, 0, z);
        return ahead;
    }
};

bool AllDartsDone(const std::vector<Player*>& players)
{
    for (Player* p : players)
        if (p->GetDart() && p->GetDart()->IsFlying()) return false;
    return true;
}
} // namespace

// Each shipped level, built by the game controller for its place in the play order, is won by
// its own solution thrown through the pointer as a player would, without two darts touching.
TEST_P(LevelSolutionTest, TheShippedSolutionWinsTheLevel)
{
    LevelSolution* solution = BuildLevel();
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->Name(), GetParam().scene);
    Level* level = solution->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_GT(solution->ThrowCount(), 0);

    // Every enemy has a thrower of its colour.
    std::vector<Player*> players = App().FindObjectsOfType<Player>();
    std::set<RagdollColours> throwerColours;
    for (Player* p : players) throwerColours.insert(p->RagdollColour());
    std::vector<NPC*> enemies = App().FindObjectsOfType<NPC>();
    ASSERT_FALSE(enemies.empty());
    for (NPC* npc : enemies) EXPECT_TRUE(throwerColours.count(npc->RagdollColour())) << npc->Name();
    EXPECT_EQ(level->StandingNPCCount(), enemies.size());

    int completions = 0, collisions = 0;
    auto won = GameplayEvents::SubscribeLevelComplete([&] { ++completions; });
    auto hit = GameplayEvents::SubscribeDartsCollidedEvent([&] { ++collisions; });
    for (int i = 0; i < solution->ThrowCount(); ++i)
    {
        SCOPED_TRACE("throw " + std::to_string(i));
        Player* thrower = solution->ThrowerOf(i);
        ASSERT_NE(thrower, nullptr);
        Draw(solution->WorldPress(i), solution->WorldPath(i));
        EXPECT_FALSE(thrower->IsDrawing());
        EXPECT_FALSE(thrower->DrawCancelled()) << "the solution runs into a wall";
        ASSERT_TRUE(RunUntil([&] { return thrower->GetDart()->IsFlying() || completions > 0; }, 60));
        ASSERT_TRUE(RunUntil([&] { return AllDartsDone(players); }, 600));
        if (i + 1 < solution->ThrowCount())
        {
            EXPECT_EQ(completions, 0) << "won before the last throw";
        }
    }
    GameplayEvents::UnsubscribeLevelComplete(won);
    GameplayEvents::UnsubscribeDartsCollidedEvent(hit);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(collisions, 0);
    EXPECT_EQ(level->StandingNPCCount(), 0u);
    for (NPC* npc : enemies) EXPECT_TRUE(npc->IsDead()) << npc->Name();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolutionTest,
                         ::testing::Values(LevelCase{"B00", 0}, LevelCase{"B01", 1}, LevelCase{"B02", 2},
                                           LevelCase{"B03", 3}, LevelCase{"B60", 4}, LevelCase{"B05", 5},
                                           LevelCase{"B06", 6}, LevelCase{"B29", 7}, LevelCase{"B15", 8},
                                           LevelCase{"B27", 9}, LevelCase{"B31", 10}, LevelCase{"B08", 11},
                                           LevelCase{"B18", 12}, LevelCase{"B48", 13}, LevelCase{"B10", 14},
                                           LevelCase{"B07", 15}, LevelCase{"B28", 16}, LevelCase{"B35", 17},
                                           LevelCase{"B26", 18}, LevelCase{"B11", 19}, LevelCase{"B16", 20},
                                           LevelCase{"B34", 21}, LevelCase{"B09", 22}, LevelCase{"B19", 23},
                                           LevelCase{"B33", 24}),
                         [](const auto& info) { return std::string(info.param.scene); });

namespace
{
class NaiveThrowTest : public LevelSolutionTest
{
};
} // namespace

// Past the first level, a straight throw ahead of the first thrower does not win: each level
// asks for the thing it teaches (a curve round a crate, a second pass, a way round a wall, a
// second thrower).
TEST_P(NaiveThrowTest, AStraightThrowDoesNotWin)
{
    LevelSolution* solution = BuildLevel();
    ASSERT_NE(solution, nullptr);
    Player* thrower = solution->ThrowerOf(0);

    int completions = 0;
    auto won = GameplayEvents::SubscribeLevelComplete([&] { ++completions; });
    Draw(solution->WorldPress(0), StraightAhead(*thrower));
    ASSERT_TRUE(RunUntil([&] { return thrower->GetDart()->IsFlying(); }, 60));
    ASSERT_TRUE(RunUntil([&] { return !thrower->GetDart()->IsFlying(); }, 600));
    RunFrames(30);
    GameplayEvents::UnsubscribeLevelComplete(won);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(solution->GetComponent<Level>()->StandingNPCCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, NaiveThrowTest,
                         ::testing::Values(LevelCase{"B01", 1}, LevelCase{"B02", 2}, LevelCase{"B03", 3},
                                           LevelCase{"B60", 4}, LevelCase{"B05", 5}, LevelCase{"B06", 6},
                                           LevelCase{"B29", 7}, LevelCase{"B15", 8}, LevelCase{"B27", 9},
                                           LevelCase{"B31", 10}, LevelCase{"B08", 11}, LevelCase{"B18", 12},
                                           LevelCase{"B48", 13}, LevelCase{"B10", 14}, LevelCase{"B07", 15},
                                           LevelCase{"B28", 16}, LevelCase{"B35", 17}, LevelCase{"B26", 18},
                                           LevelCase{"B11", 19}, LevelCase{"B16", 20}, LevelCase{"B34", 21},
                                           LevelCase{"B09", 22}, LevelCase{"B19", 23}, LevelCase{"B33", 24}),
                         [](const auto& info) { return std::string(info.param.scene); });

namespace
{
class StraightThrowsTest : public LevelSolutionTest
{
};
} // namespace

// Levels of several throwers ask for more than aiming: every thrower throwing straight ahead in
// turn, all darts flying together on the last throw, still leaves enemies standing.
TEST_P(StraightThrowsTest, EveryThrowerThrowingStraightDoesNotWin)
{
    LevelSolution* solution = BuildLevel();
    ASSERT_NE(solution, nullptr);
    EXPECT_EQ(solution->Name(), GetParam().scene);
    std::vector<Player*> players = App().FindObjectsOfType<Player>();
    ASSERT_GE(players.size(), 2u);

    int completions = 0;
    auto won = GameplayEvents::SubscribeLevelComplete([&] { ++completions; });
    for (Player* thrower : players)
    {
        SCOPED_TRACE(thrower->Name());
        Draw(PressPoint(*thrower), StraightAhead(*thrower));
        ASSERT_TRUE(RunUntil([&] { return thrower->GetDart()->IsFlying(); }, 60));
        ASSERT_TRUE(RunUntil([&] { return AllDartsDone(players); }, 600));
    }
    RunFrames(30);
    GameplayEvents::UnsubscribeLevelComplete(won);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(solution->GetComponent<Level>()->StandingNPCCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, StraightThrowsTest,
                         ::testing::Values(LevelCase{"B29", 7}, LevelCase{"B27", 9}, LevelCase{"B08", 11},
                                           LevelCase{"B18", 12}, LevelCase{"B48", 13}, LevelCase{"B10", 14},
                                           LevelCase{"B07", 15}, LevelCase{"B28", 16}, LevelCase{"B35", 17},
                                           LevelCase{"B26", 18}, LevelCase{"B11", 19}, LevelCase{"B16", 20},
                                           LevelCase{"B09", 22}, LevelCase{"B19", 23}, LevelCase{"B33", 24}),
                         [](const auto& info) { return std::string(info.param.scene); });
