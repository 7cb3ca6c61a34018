/*
 * Checks how the level and stage counters move, what reaches the save store and what is reported.
 * Tests drive the manager through its overrides and its start, fail and complete calls, then
 * compare the static getters, the stored keys and the journal, where report lines and listener
 * marks share one sequence. Listeners capture locals of the test by reference, so a test removes
 * its listener by token before those locals go.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/save/ProjectSaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "engine/prefs/Preferences.h"
#include "progression/GameProgressManager.h"
#include "tests/support/ProgressWiring.h"
#include "tests/support/TestApp.h"

using testing_support::AppTest;
using testing_support::ProgressWiring;
using VLGameplay::GameProgressManager;

namespace
{
// The wiring is built after the base set-up and dropped before the base tear-down, so it exists
// only while the test app does.
class GameProgressManagerTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        wiring = std::make_unique<ProgressWiring>();
    }
    void TearDown() override
    {
        wiring.reset();
        AppTest::TearDown();
    }
    // The fallback of -99 tells a key that was never written from a stored 0.
    int StoredLevel() { return wiring->Store().GetInt("progress_manager_level", "", -99); }
    int StoredStage() { return wiring->Store().GetInt("progress_manager_stage", "", -99); }

    std::unique_ptr<ProgressWiring> wiring;
};
} // namespace

// Nothing has been stored yet, so both zeros are the starting values and not loaded ones.
TEST_F(GameProgressManagerTest, FirstRunStartsAtLevelZeroStageZero)
{
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 0);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 0);
}

// Both keys are written before this test first asks the manager for a counter; with the order
// reversed, the manager could already have loaded its starting values.
TEST_F(GameProgressManagerTest, CountersAreReadFromTheStoreAtInit)
{
    wiring->Store().SetInt("progress_manager_level", "", 12);
    wiring->Store().SetInt("progress_manager_stage", "", 1);
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 12);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 1);
}

TEST_F(GameProgressManagerTest, CompletingTheOnlyStageAdvancesTheLevelAndReportsThePlayedStage)
{
    GameProgressManager* progress = GameProgressManager::Instance();
    // A level other than 0 makes the level played (4) and the level reached (5) distinguishable in
    // the report.
    progress->OverrideLevel(4);
    int completions = 0;
    auto token = GameProgressManager::AddLevelCompleted([&] {
        ++completions;
        wiring->journal.push_back("LevelCompleted");
    });
    // Drops what set-up and the override may have recorded, because the journal is compared as a
    // whole below.
    wiring->journal.clear();
    // With a level size of 1, finishing stage 0 fills the level: the level goes from 4 to 5, the
    // stage returns to 0 and the call returns true.
    EXPECT_TRUE(progress->CompleteStage(1, -1));
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 5);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 0);
    EXPECT_EQ(StoredLevel(), 5);
    EXPECT_EQ(StoredStage(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(wiring->journal, (std::vector<std::string>{"LevelCompleted", "progress 4/0 COMPLETE 0", "record game_level_progress"}))
        << "listeners run before the report; the report carries the stage played and score 0";
    GameProgressManager::RemoveLevelCompleted(token);
}

TEST_F(GameProgressManagerTest, MultiStageLevelsAndLevelSizesBelowOne)
{
    GameProgressManager* progress = GameProgressManager::Instance();
    // Three stages per level: the stage goes 0, 1, 2 with false returned, and the third call moves
    // to level 1, stage 0.
    EXPECT_FALSE(progress->CompleteStage(3, 100));
    EXPECT_FALSE(progress->CompleteStage(3, 100));
    EXPECT_EQ(GameProgressManager::CurrentStage(), 2);
    EXPECT_EQ(StoredStage(), 2);
    EXPECT_TRUE(progress->CompleteStage(3, 100));
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 1);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 0);

    // The stage still counts up from 0 to 2 over these two calls although the level stays at 1.
    for (int levelSize : {0, -2})
    {
        EXPECT_FALSE(progress->CompleteStage(levelSize, 0));
        EXPECT_EQ(GameProgressManager::CurrentLevel(), 1) << "a level size below 1 never completes a level";
    }
    EXPECT_EQ(GameProgressManager::CurrentStage(), 2);
    // Finding the prefix at position 0 means the line starts with it, so the "record" lines are
    // skipped.
    for (const std::string& line : wiring->journal)
        if (line.rfind("progress", 0) == 0) { EXPECT_EQ(line.back(), '0') << line << ": the score is never reported"; }
}

TEST_F(GameProgressManagerTest, StartAndFailReportOnlyAndOverridesChangeOneCounter)
{
    GameProgressManager* progress = GameProgressManager::Instance();
    // Only the stage key is written here, which is why the level key still gives the -99 fallback
    // further down.
    progress->OverrideStage(2);
    wiring->journal.clear();
    progress->StartStage();
    progress->FailStage();
    EXPECT_EQ(wiring->journal, (std::vector<std::string>{"progress 0/2 START 0", "record game_level_progress",
                                                         "progress 0/2 FAIL 0", "record game_level_progress"}));
    EXPECT_EQ(StoredLevel(), -99) << "start and fail write nothing";
    EXPECT_EQ(StoredStage(), 2);

    // Raising the level by override is not a completion, so the listener must stay silent.
    int completions = 0;
    auto token = GameProgressManager::AddLevelCompleted([&] { ++completions; });
    progress->OverrideLevel(7);
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 7);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 2);
    EXPECT_EQ(StoredLevel(), 7);
    EXPECT_EQ(completions, 0);
    GameProgressManager::RemoveLevelCompleted(token);
}

TEST_F(GameProgressManagerTest, AWonLevelIsOnDiskBeforeCompleteStageReturns)
{
    GameProgressManager* progress = GameProgressManager::Instance();
    progress->OverrideLevel(4);
    // What a listener of the completion changes (a payout) is committed with it.
    auto token = GameProgressManager::AddLevelCompleted([&] { wiring->Store().SetLong("simple_bank_money", "", 50); });
    ASSERT_TRUE(progress->CompleteStage(1, -1));
    GameProgressManager::RemoveLevelCompleted(token);

    // A second connection reads only what was committed, as the next run after a kill would.
    engine::Preferences disk(engine::Preferences::Shared().File());
    VLCore::SaveDataManager afterKill(disk);
    VLCore::ProjectSaveDataInterface project;
    afterKill.Initialise(&project);
    // The fallback of -1 differs from the three expected values, so a key missing from the file
    // fails the check.
    EXPECT_EQ(afterKill.GetInt("progress_manager_level", "", -1), 5);
    EXPECT_EQ(afterKill.GetInt("progress_manager_stage", "", -1), 0);
    EXPECT_EQ(afterKill.GetLong("simple_bank_money", "", -1), 50);
}

TEST_F(GameProgressManagerTest, TheCountersStopAtTheLargestValueInsteadOfWrapping)
{
    GameProgressManager* progress = GameProgressManager::Instance();
    progress->OverrideLevel(std::numeric_limits<int>::max());
    // The level still counts as completed at the top of the range; only the increment is held
    // back.
    EXPECT_TRUE(progress->CompleteStage(1, -1));
    EXPECT_EQ(GameProgressManager::CurrentLevel(), std::numeric_limits<int>::max());
    EXPECT_EQ(StoredLevel(), std::numeric_limits<int>::max());

    // A level size of 0 cannot complete a level, so the call goes down the path that increments
    // the stage, here from the largest int.
    progress->OverrideStage(std::numeric_limits<int>::max());
    EXPECT_FALSE(progress->CompleteStage(0, -1));
    EXPECT_EQ(GameProgressManager::CurrentStage(), std::numeric_limits<int>::max());
}
