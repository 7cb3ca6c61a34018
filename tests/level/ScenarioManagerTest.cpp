/*
 * Checks how ScenarioManager turns a level index into loaded chunk scenes and removes them again.
 * The scenes are small JSON files written to temporary content. Generating records the chosen
 * scene names within the call, while the callback comes a frame later, once the chunks have
 * registered, so checks on chunks follow RunFrames. The loader setting picks the route: a fixed
 * play order that loops past its end, difficulty-scaled picks from the shared random generator, or
 * the rows of an asset. The last tests delete level scenes to see which one stands in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/scene/Scene.h"
#include "level/Chunk.h"
#include "level/Chunks.h"
#include "level/ScenarioManager.h"
#include "tests/support/TestApp.h"

using testing_support::AppTest;

namespace
{
// Builds a scene with one root object that carries a Chunk and has one child. The JSON library
// reads a list of string-keyed pairs as an object, so the additional braces around each object are
// what make "objects", "components" and "children" arrays of one; dropping a pair changes the
// shape. With the default end point of zero, chunks placed in a row all land on the same spot.
nlohmann::json ChunkScene(const std::string& name, const std::vector<float>& endPoint = {0, 0, 0})
{
    return {{"objects",
             {{{"name", name},
               {"components", {{{"type", "Chunk"}, {"m_endPoint", endPoint}}}},
               {"children", {{{"name", "Content"}}}}}}}};
}

class ScenarioManagerTest : public AppTest
{
protected:
    // The temporary content has to be in place before the scenes are written. B58 and B24 are the
    // slots that looping reaches from index 61, and Template is what the scaled levels load. The
    // manager is a shared instance, so the buffer is set anew for each test.
    void SetUp() override
    {
        AppTest::SetUp();
        UseTempContent();
        for (const char* name : {"B00", "B01", "B58", "B24", "Template"}) WriteContent(std::string("scenes/") + name + ".json", ChunkScene(name));
        manager = ScenarioManager::Instance();
        manager->m_loopedLevelbuffer = 10;
    }

    // Generates a level and runs the frame after which it must be ready.
    void Generate(int index)
    {
        manager->GenerateScenario(index, [this] { ++loaded; }, true);
        RunFrames(1);
    }

    ScenarioManager* manager = nullptr;
    // Adds up the callbacks of a whole test, not of one level.
    int loaded = 0;
};
} // namespace

TEST_F(ScenarioManagerTest, FirstLevelLoadsOnlyItsSimpleSceneAndCallsBackOnceItsChunkRegistered)
{
    // 99 is a marker: it tells a callback that has not run from one that ran too early, which
    // would leave 0.
    size_t chunksAtCallback = 99;
    manager->GenerateScenario(0, [&] { chunksAtCallback = manager->GetChunksForLevel(0).size(); }, true);
    EXPECT_EQ(manager->GetChunkNamesForLevel(0), std::vector<std::string>{"B00"}) << "empty starter/in-between/final names load nothing";
    EXPECT_EQ(chunksAtCallback, 99u) << "the callback waits a frame";
    RunFrames(1);
    EXPECT_EQ(chunksAtCallback, 1u);
    ASSERT_NE(App().GetScene("B00"), nullptr);
    EXPECT_EQ(manager->GetScenarioSize(0), 0) << "LOAD_SIMPLE counts no chunks";
}

TEST_F(ScenarioManagerTest, LevelsPastTheListFollowTheLoopBuffer)
{
    struct Case
    {
        int buffer;
        int index;
        const char* scene;
    };
    // Index 61 is the first past the 61 slots. A buffer of 10 loops the last ten, giving slot 61 -
    // 10 = 51, B58; -1 is no valid buffer, so the level stays on slot 60, B24.
    for (Case c : {Case{10, 61, "B58"}, Case{-1, 61, "B24"}})
    {
        SCOPED_TRACE(c.buffer);
        manager->m_loopedLevelbuffer = c.buffer;
        Generate(c.index);
        EXPECT_EQ(manager->GetChunkNamesForLevel(c.index), std::vector<std::string>{c.scene}) << "recorded under the level index";
        ASSERT_NE(App().GetScene(c.scene), nullptr);
        EXPECT_EQ(manager->GetChunksForLevel(c.index).size(), 1u);

        bool cleaned = false;
        // The records go at once but the callback waits a frame, so a caller that needs the scene
        // gone must wait for the callback and not judge by the empty records.
        manager->CleanScenario(c.index, [&] { cleaned = true; });
        EXPECT_TRUE(manager->GetChunkNamesForLevel(c.index).empty()) << "records go within the call";
        EXPECT_TRUE(manager->GetChunksForLevel(c.index).empty());
        EXPECT_FALSE(cleaned);
        RunFrames(1);
        EXPECT_TRUE(cleaned);
        EXPECT_EQ(App().GetScene(c.scene), nullptr) << "the scene is unloaded";
    }
}

TEST_F(ScenarioManagerTest, LoopedSlotsRepeatTheLastLevelsInOrder)
{
    const int count = int(Chunks::SimpleLevels.size());
    ASSERT_EQ(count, 61);
    manager->m_loopedLevelbuffer = 10;
    // Past the list, the slot is count - buffer + (index - count) % buffer. For 70 that is 51 + 9
    // % 10 = 60, and for 71 it is 51 + 10 % 10 = 51, where the loop starts over.
    EXPECT_EQ(manager->GetLoopedLevel(61), 51);
    EXPECT_EQ(manager->GetLoopedLevel(70), 60);
    EXPECT_EQ(manager->GetLoopedLevel(71), 51);
    manager->m_loopedLevelbuffer = 100; // larger than the list: the whole list repeats
    EXPECT_EQ(manager->LoppedLevelBuffer(), 61);
    EXPECT_EQ(manager->GetLoopedLevel(61), 0);
    // With the buffer cut to 61 this is 0 + 69 % 61 = 8.
    EXPECT_EQ(manager->GetLoopedLevel(130), 8);
    manager->m_loopedLevelbuffer = 0; // no valid buffer: stays on the last level instead of dividing by zero
    EXPECT_EQ(manager->GetLoopedLevel(75), 60);
}

TEST_F(ScenarioManagerTest, CleaningAnUngeneratedLevelOnlyCallsBack)
{
    Generate(0);
    int called = 0;
    // Level 5 has no records, yet the callback still arrives a frame later, as in a real clean, so
    // a caller waiting on it is not left hanging.
    manager->CleanScenario(5, [&] { ++called; });
    EXPECT_EQ(called, 0);
    RunFrames(1);
    EXPECT_EQ(called, 1);
    EXPECT_NE(App().GetScene("B00"), nullptr) << "the loaded level is untouched";
    EXPECT_EQ(manager->GetChunksForLevel(0).size(), 1u);
}

TEST_F(ScenarioManagerTest, ScaledLevelsArePlacedEndToEndAndCounted)
{
    // Replaces the fixture's Template, whose end point is zero. With 4 up per chunk the three
    // stand at y = 0, 4 and 8, and the next would start at 12.
    WriteContent("scenes/Template.json", ChunkScene("Template", {0, 4, 0}));
    manager->Configure(ScenarioManager::Loader::SCALE_DIFFICULTY, nullptr, false);
    Generate(2);
    EXPECT_EQ(manager->GetChunkNamesForLevel(2), (std::vector<std::string>{"Template", "Template", "Template"}));
    EXPECT_EQ(manager->GetScenarioSize(2), 3);
    auto chunks = manager->GetChunksForLevel(2);
    ASSERT_EQ(chunks.size(), 3u);
    for (size_t i = 0; i < chunks.size(); ++i)
        EXPECT_FLOAT_EQ(chunks[i]->GetTransform().Position().y, 4.0f * float(i)) << "each chunk starts where the last ended";
    EXPECT_FLOAT_EQ(ScenarioManager::NextChunkPosition().y, 12.0f);
    // Progress is the share of the scenario's height already covered: 6 / 12.
    EXPECT_FLOAT_EQ(manager->CalculateProgress(6.0f), 0.5f);

    // A null callback is accepted. The three loads share one scene name, so unloading just one
    // scene of that name would leave two behind.
    manager->CleanScenario(2, nullptr);
    RunFrames(1);
    EXPECT_EQ(App().GetScene("Template"), nullptr) << "every one of the three loads is unloaded";
}

TEST_F(ScenarioManagerTest, ScaledPicksAreRepeatableAndReseedTheSharedGenerator)
{
    manager->Configure(ScenarioManager::Loader::SCALE_DIFFICULTY, nullptr, false);
    // Seeds the shared generator, generates level 12 and returns the difficulties, the names and
    // the generator's next value. The seed matters because the difficulties are drawn before the
    // manager re-seeds for its picks. Cleaning at the end lets each run begin without the previous
    // run's records.
    auto generateFrom = [&](int seed, bool assure) {
        manager->m_assureEveryChunk = assure;
        engine::Random::InitState(seed);
        manager->GenerateScenario(12, nullptr, true);
        // Drawn straight after the call, before cleaning or a frame could use the generator, so it
        // shows exactly where generation left it.
        uint32_t after = engine::Random::NextUInt();
        auto result = std::make_tuple(manager->DifficultyArray(), manager->GetChunkNamesForLevel(12), after);
        manager->CleanScenario(12, nullptr);
        RunFrames(1);
        return result;
    };
    auto [arrayA, namesA, afterA] = generateFrom(7, false);
    auto [arrayB, namesB, afterB] = generateFrom(7, false);
    EXPECT_EQ(arrayA, arrayB);
    EXPECT_EQ(namesA, namesB);
    ASSERT_EQ(arrayA.size(), 4u) << "level 12 has four chunks";
    for (int d : arrayA)
    {
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 2) << "base difficulty 12 / 5 = 2, drawn from base - 2 to base";
    }
    EXPECT_EQ(namesA.size(), 4u);

    // The picks come from a generator re-seeded with index + 360; one-entry buckets draw nothing.
    engine::Random::InitState(12 + Chunks::RandomSeedFudge);
    // A match with the first value after re-seeding shows two things: nothing of seed 7 remains
    // after the call, and the picks used up no draw.
    uint32_t fresh = engine::Random::NextUInt();
    EXPECT_EQ(afterA, fresh);

    auto [arrayC, namesC, afterC] = generateFrom(7, true);
    EXPECT_EQ(namesC.size(), namesA.size()) << "the guarantee draw adds no chunk";
    engine::Random::InitState(12 + Chunks::RandomSeedFudge);
    // Throws away the value that the guarantee used, so the following one must equal afterC.
    engine::Random::NextUInt();
    EXPECT_EQ(afterC, engine::Random::NextUInt()) << "the guarantee takes exactly one draw";
}

TEST_F(ScenarioManagerTest, DifficultyArrayDependsOnTheGeneratorBeforeTheCall)
{
    std::vector<std::vector<int>> arrays;
    // The base for level 7 is 7 / 5 = 1 in whole numbers. One short array could by chance hold a
    // single value, so forty seeds are tried and both outcomes must turn up.
    for (int seed = 1; seed <= 40; ++seed)
    {
        engine::Random::InitState(seed);
        manager->GenerateDifficultyArray(7);
        arrays.push_back(manager->DifficultyArray());
    }
    bool sawZero = false, sawOne = false;
    for (auto& a : arrays)
        for (int d : a)
        {
            EXPECT_TRUE(d == 0 || d == 1) << "base 1: draws of -1 and 0 floor at 0";
            sawZero |= d == 0;
            sawOne |= d == 1;
        }
    EXPECT_TRUE(sawZero && sawOne);
}

TEST_F(ScenarioManagerTest, OverrideDifficultyFollowsTheAssetRowsAndClampsToTheLastRow)
{
    auto asset = std::make_shared<ScenarioDifficulty>();
    // The length of a row is the number of chunks: one for row 0, two for row 1. Index 9 lies past
    // both rows and clamps to row 1, hence two chunks.
    asset->Levels = {LevelDifficulty{{Difficulty::DIFFICULTY_EASY}},
                     LevelDifficulty{{Difficulty::DIFFICULTY_HARD, Difficulty::DIFFICULTY_MEDIUM}}};
    manager->Configure(ScenarioManager::Loader::OVERRIDE_DIFFICULTY, asset, false);
    Generate(0);
    EXPECT_EQ(manager->GetChunkNamesForLevel(0).size(), 1u);
    Generate(9);
    EXPECT_EQ(manager->GetChunkNamesForLevel(9).size(), 2u) << "levels past the last row use the last row";
    EXPECT_EQ(manager->GetScenarioSize(9), 0);

    manager->Configure(ScenarioManager::Loader::OVERRIDE_DIFFICULTY, nullptr, false);
    Generate(3);
    EXPECT_TRUE(manager->GetChunkNamesForLevel(3).empty()) << "without an asset a level has no contents";
    // One callback for each of the three Generate calls: a level with no contents still reports
    // that it is ready.
    EXPECT_EQ(loaded, 3);
}

TEST_F(ScenarioManagerTest, TableLookupsClamp)
{
    // The size steps from 3 to 4 at level 5, so levels 4 and 5 pin the edge, and 500 shows that an
    // index far past the table keeps the last size.
    EXPECT_EQ(manager->GetLevelSize(0), 3);
    EXPECT_EQ(manager->GetLevelSize(4), 3);
    EXPECT_EQ(manager->GetLevelSize(5), 4);
    EXPECT_EQ(manager->GetLevelSize(9), 4);
    EXPECT_EQ(manager->GetLevelSize(500), 4);
    EXPECT_EQ(manager->GetTotalDifficulty(14), 2);
    EXPECT_FLOAT_EQ(manager->CalculateProgress(3.0f), 0.0f) << "both stored heights are 0";
    EXPECT_EQ(manager->AllLevelsGuarantee(), "");
}

TEST_F(ScenarioManagerTest, SceneByNameKeepsOrResetsThePosition)
{
    WriteContent("scenes/Template.json", ChunkScene("Template", {0, 0, 5}));
    manager->Configure(ScenarioManager::Loader::SCALE_DIFFICULTY, nullptr, false);
    Generate(0); // three chunks: ends at z = 15
    // Level 0 is still loaded here. Placed after it, B01 would start at z = 15; this call puts it
    // at 0 instead.
    manager->GenerateSceneByName(1, "B01", nullptr, false, true);
    RunFrames(1);
    auto chunks = manager->GetChunksForLevel(1);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_FLOAT_EQ(chunks[0]->GetTransform().Position().z, 0.0f) << "kept at where the current scenario began";
    EXPECT_EQ(manager->GetChunkNamesForLevel(1), std::vector<std::string>{"B01"});
}

namespace
{
// A build that carries only some of the play order's scenes.
class MissingLevelScenesTest : public ScenarioManagerTest
{
protected:
    // The base SetUp writes B58 and B24, so it has to run before they are removed. Template stays
    // in the content but is not part of the play order.
    void SetUp() override
    {
        ScenarioManagerTest::SetUp();
        for (const char* name : {"B58", "B24"}) std::filesystem::remove(engine::ContentLoader::ScenePath(name));
        for (const char* name : {"B03", "B06"}) WriteContent(std::string("scenes/") + name + ".json", ChunkScene(name));
        // Collects whatever is logged above or beside Info, not warnings alone, so an unexpected
        // error also breaks the checks on the number of lines.
        logToken = engine::Log::AddListener([this](engine::Log::Level level, const std::string& text) {
            if (level != engine::Log::Level::Info) warnings.push_back(text);
        });
    }
    void TearDown() override
    {
        // The listener writes into this fixture's vector, so it must be gone before the fixture
        // is.
        engine::Log::RemoveListener(logToken);
        ScenarioManagerTest::TearDown();
    }

    int logToken = 0;
    std::vector<std::string> warnings;
};
} // namespace

// Shipped in play order: B00 (slot 0), B01 (1), B03 (3), B06 (6). A slot whose scene exists plays
// it as before; any other plays the slot the same rule gives over those four scenes.
TEST_F(MissingLevelScenesTest, ALevelWhoseSceneIsMissingPlaysTheOrderOfTheScenesThatExist)
{
    struct Case
    {
        int buffer;
        int index;
        const char* scene;
        bool replaced;
    };
    // For a missing scene the loop rule runs again with a count of 4. Buffer 2 and index 70 give 4
    // - 2 + 66 % 2 = 2, B03; index 5 gives 2 + 1 % 2 = 3, B06. Buffer 10 is cut to 4, so index 9
    // gives 0 + 5 % 4 = 1, B01.
    for (Case c : {Case{10, 0, "B00", false}, Case{10, 3, "B03", false}, Case{10, 6, "B06", false},
                   Case{10, 2, "B03", true},  // slot 2 of the four
                   Case{10, 4, "B00", true},  // past the four: all four loop (the buffer is larger)
                   Case{10, 5, "B01", true}, Case{10, 9, "B01", true},
                   Case{2, 5, "B06", true},   // a buffer of 2 loops the last two: B03, B06
                   Case{2, 70, "B03", true},  // past the whole order, whose last scene is missing too
                   Case{-1, 61, "B06", true}}) // stay on the last level that exists
    {
        SCOPED_TRACE("index " + std::to_string(c.index) + " buffer " + std::to_string(c.buffer));
        manager->m_loopedLevelbuffer = c.buffer;
        // The count checked below must be of this level's lines alone.
        warnings.clear();
        Generate(c.index);
        EXPECT_EQ(manager->GetChunkNamesForLevel(c.index), std::vector<std::string>{c.scene});
        ASSERT_NE(App().GetScene(c.scene), nullptr) << "a playable level is loaded";
        ASSERT_EQ(manager->GetChunksForLevel(c.index).size(), 1u);
        // GoogleTest evaluates the text after << only when a check fails, so warnings[0] in the
        // other branch is not read while the list is empty.
        if (c.replaced)
        {
            ASSERT_EQ(warnings.size(), 1u) << "one line says which scene stands in";
            // The line must name the scene first asked for. Clamping to 60 finds it because both
            // long indices lead there: 70 with buffer 2 is 59 + 9 % 2 = 60, and 61 with buffer -1
            // stays on 60. A new row such as index 61 with buffer 2 would lead to slot 59 and need
            // another lookup.
            EXPECT_NE(warnings[0].find(Chunks::SimpleLevels[size_t(std::min(c.index, 60))]), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find(std::string("\"") + c.scene + "\""), std::string::npos) << warnings[0];
        }
        else EXPECT_TRUE(warnings.empty()) << warnings[0];
        manager->CleanScenario(c.index, nullptr);
        RunFrames(1);
        EXPECT_EQ(App().GetScene(c.scene), nullptr);
    }
}

TEST_F(MissingLevelScenesTest, WithNoLevelSceneAtAllTheNamedSceneIsStillAskedFor)
{
    for (const char* name : {"B00", "B01", "B03", "B06"}) std::filesystem::remove(engine::ContentLoader::ScenePath(name));
    Generate(1);
    EXPECT_EQ(manager->GetChunkNamesForLevel(1), std::vector<std::string>{"B01"}) << "recorded as before";
    EXPECT_TRUE(manager->GetChunksForLevel(1).empty());
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("no other level scene"), std::string::npos) << warnings[0];
}
