/*
 * Launches the built dartline program as a child process on a temporary data folder, then opens
 * the preferences it left and checks coins, level and points. Each test launches it twice on the
 * same folder, so the second run has to continue from what the first one saved. The data is read
 * or changed only between launches, after the child has ended. Output is captured along the way,
 * both to explain a failure and to look for the bot's messages.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/save/ProjectSaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestApp.h"

namespace
{
const std::string DARTLINE = std::string(DARTLINE_BINARY_DIR) + "/dartline";
// What the level-complete screen pays for each won level (content/Prefabs/Screens/LevelCompleteScreen.json).
constexpr int64_t COINS_PER_WIN = 25;
constexpr int XP_PER_WIN = 40;
// The offline-earnings upgrade's value at level 0 is 2 coins a minute (content/Data/Upgrades).
constexpr int64_t OFFLINE_COINS_PER_HOUR = 120;

// Appends the program's output, with stderr merged in, to out and returns the wait status from
// pclose, or -1 if the pipe could not be opened. That status is not the plain exit code, so
// callers compare it only with 0, a normal exit with code 0. The path is quoted in case it
// contains spaces, and the pipe is read to its end before pclose waits for the child.
int RunGame(const std::string& arguments, std::string& out)
{
    FILE* pipe = popen(("'" + DARTLINE + "' " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    return pclose(pipe);
}

// What a finished run left in the data folder, read back as the next launch reads it.
struct Stored
{
    // -1 stands for "not stored", which keeps a missing key apart from a real 0.
    int64_t money = -1;
    int level = -1, xp = -1, currentLevel = -1;
};

class EconomyThroughTheGame : public testing_support::AppTest
{
protected:
    // Money and the game level come through the save store, while the experience level and points
    // are plain preferences, hence the two ways of reading. The database is opened locally, so it
    // is closed again before the next launch.
    Stored Read(const std::filesystem::path& folder)
    {
        engine::Preferences prefs(folder / "prefs.db");
        auto& holder = engine::SceneObject::Create("SaveData").AddComponent<VLCore::ProjectSaveDataInterface>();
        VLCore::SaveDataManager store(prefs);
        store.Initialise(&holder);
        Stored s;
        s.money = store.GetLong("simple_bank_money", "", -1);
        s.level = store.GetInt("progress_manager_level", "", -1);
        s.currentLevel = prefs.GetInt("current_level", -1);
        s.xp = prefs.GetInt("current_xp", -1);
        return s;
    }
    // The while-away stamp in the stored bucket, read and written as the game's own store does.
    int ReadStamp(const std::filesystem::path& folder)
    {
        engine::Preferences prefs(folder / "prefs.db");
        auto& holder = engine::SceneObject::Create("SaveData").AddComponent<VLCore::ProjectSaveDataInterface>();
        VLCore::SaveDataManager store(prefs);
        store.Initialise(&holder);
        return store.GetInt("while_away_time_stamp", "", -1);
    }
    void WriteStamp(const std::filesystem::path& folder, int stamp)
    {
        engine::Preferences prefs(folder / "prefs.db");
        auto& holder = engine::SceneObject::Create("SaveData").AddComponent<VLCore::ProjectSaveDataInterface>();
        VLCore::SaveDataManager store(prefs);
        store.Initialise(&holder);
        store.SetInt("while_away_time_stamp", "", stamp);
        // Commits the new stamp before the local store goes away, so the next launch finds it.
        store.Save();
    }
    testing_support::TempDir dir;
};
} // namespace

// Three wins give 3 * 25 = 75 coins and 3 * 40 = 120 points. The second launch plays three more,
// for totals of 150 coins and 240 points; a run that started afresh would show the first totals
// again.
TEST_F(EconomyThroughTheGame, WonLevelsPayCoinsAndPointsThatTheNextRunContinuesFrom)
{
    ASSERT_TRUE(std::filesystem::exists(DARTLINE)) << DARTLINE << " is not built (scripts/build builds it)";
    const std::string data = "--headless --data-dir '" + (dir / "data").string() + "' --autoplay 3";
    std::string output;
    ASSERT_EQ(RunGame(data, output), 0) << output;
    Stored first = Read(dir / "data");
    EXPECT_EQ(first.level, 3);
    EXPECT_EQ(first.money, 3 * COINS_PER_WIN);
    EXPECT_EQ(first.xp, 3 * XP_PER_WIN);
    EXPECT_EQ(first.currentLevel, 1) << "120 points pass the first level's target of 100";

    // RunGame appends, so without this a failure would print the first run's output too.
    output.clear();
    ASSERT_EQ(RunGame(data, output), 0) << output;
    Stored second = Read(dir / "data");
    EXPECT_EQ(second.level, 6);
    EXPECT_EQ(second.money, 6 * COINS_PER_WIN);
    EXPECT_EQ(second.xp, 6 * XP_PER_WIN);
    EXPECT_EQ(second.currentLevel, 2) << "240 points pass the second level's target of 200";
}

TEST_F(EconomyThroughTheGame, OfflineEarningsAnHourAwayAreOfferedAndCollectedIntoTheBank)
{
    ASSERT_TRUE(std::filesystem::exists(DARTLINE)) << DARTLINE << " is not built (scripts/build builds it)";
    const std::string folder = "--headless --data-dir '" + (dir / "data").string() + "'";
    std::string output;
    ASSERT_EQ(RunGame(folder + " --autoplay 1", output), 0) << output;
    Stored before = Read(dir / "data");
    ASSERT_EQ(before.money, COINS_PER_WIN);

    // An hour away: the stamp the last pause wrote, moved back in the stored bucket.
    const int stamp = ReadStamp(dir / "data");
    // ReadStamp gives -1 when the key is missing, and moving that back an hour would make the rest
    // of the test meaningless.
    ASSERT_GT(stamp, 0) << "the closing pause wrote the while-away stamp";
    // The stamp counts seconds, so 3600 is one hour.
    WriteStamp(dir / "data", stamp - 3600);

    output.clear();
    ASSERT_EQ(RunGame(folder + " --autoplay 1", output), 0) << output;
    // The upgrade's level-0 value is 2 coins a minute: 60 minutes give 120.
    EXPECT_NE(output.find("bot: collecting offline earnings of 120 coins"), std::string::npos) << output;
    Stored after = Read(dir / "data");
    // 25 from the first run, 120 for the hour away and 25 for the level won in the second run:
    // 170.
    EXPECT_EQ(after.money, COINS_PER_WIN + OFFLINE_COINS_PER_HOUR + COINS_PER_WIN);
    // Equality is allowed because both runs may close within the same second.
    EXPECT_GE(ReadStamp(dir / "data"), stamp) << "collecting and the closing pause reset the stamp to now";
}
