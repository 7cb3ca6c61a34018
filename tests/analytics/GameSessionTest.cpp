// Whole game sessions against the loopback services: what a player's session puts on the
// event stream and tells the game-analytics and app-events services.
#include "analytics/providers/AnalyticProviderLocalStorage.h"
#include "engine/content/Project.h"
#include "engine/loop/Time.h"
#include "engine/net/NetPump.h"
#include "engine/prefs/Preferences.h"
#include "game/flow/GameManager.h"
#include "tests/analytics/PeerSettings.h"
#include "tests/support/TestApp.h"
#include "tests/support/peers/LoopbackPeers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <sys/wait.h>

using namespace VLAnalytics;
using testing_support::LoopbackPeers;

namespace
{
const char* const COMMON_FIELDS[] = {"event_info_created", "event_info_timezone_offset", "app_session_id",
                                     "game_info_id",       "game_vendor_id",             "event_info_type",
                                     "event_info_submitted"};

// "app_session STARTED", "game_level_progress 0 start", ... for the records the session test looks at.
std::string Describe(const nlohmann::json& record)
{
    std::string type = record.value("event_info_type", "");
    if (type == "app_session") return type + " " + record.value("app_action_context", "");
    if (type == "game_level_progress")
        return type + " " + std::to_string(record.value("game_level_value", -1)) + " " +
               record.value("game_stage_context", "");
    return type;
}

std::vector<nlohmann::json> SplitConcatenated(const std::string& text)
{
    std::istringstream in(text);
    std::vector<nlohmann::json> records;
    nlohmann::json one;
    while (in >> std::ws && in.peek() != EOF && (in >> one)) records.push_back(one);
    return records;
}

// Keeps the entries of `all` that are in `wanted`, in their order.
std::vector<std::string> Only(const std::vector<std::string>& all, const std::vector<std::string>& wanted)
{
    std::vector<std::string> kept;
    for (const auto& s : all)
        if (std::find(wanted.begin(), wanted.end(), s) != wanted.end()) kept.push_back(s);
    return kept;
}

const std::vector<std::string> SESSION_MARKS = {"app_session STARTED", "game_level_progress 0 start",
                                                "game_level_progress 0 complete", "app_session ENDED"};

class GameSessionTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        DARTLINE_SKIP_WITHOUT_PEERS(peers);
        peers.Reset();
        // The suspend endpoint stands in for the stream's HTTP ingestion front: what it takes
        // ends up on the stream, under its own partition key.
        peers.SetBehaviour({{"forwardSuspend", true}});
        m_startedAt = engine::Clock::UtcNowMilliseconds();
    }
    void TearDown() override
    {
        engine::net::HttpClient::Shared().RunUntilIdle(std::chrono::seconds(10));
        m_app.reset();
        analytics_test::ForgetPeerSettings();
        AppTest::TearDown();
    }

    // The game as the executable runs it, with every service pointed at the peers.
    void StartGame()
    {
        analytics_test::UsePeerSettings(peers, true);
        engine::Project::Instance().Load();
        App().Service<engine::net::NetPump>();
        ASSERT_NE(App().LoadSceneNow("Main"), nullptr);
        // The first level loads and its stage starts.
        ASSERT_TRUE(RunUntil([this] { return App().FindObjectOfType<GameManager>() != nullptr; }, 600));
        RunFrames(60);
    }
    void Quit()
    {
        App().NotifyQuit();
        EXPECT_TRUE(engine::net::NetPump::FinishPendingRequests());
    }

    // Records posted to the suspend endpoint, post by post.
    std::vector<std::vector<nlohmann::json>> SuspendPosts(const nlohmann::json& received)
    {
        std::vector<std::vector<nlohmann::json>> posts;
        for (const auto& post : received["suspend"])
        {
            EXPECT_EQ(post["verdict"], "ok") << post.dump();
            EXPECT_EQ(post["contentType"], "application/x-www-form-urlencoded");
            posts.push_back(SplitConcatenated(post["text"].get<std::string>()));
        }
        return posts;
    }

    // This session's records as the stream gives them back (GetShardIterator, GetRecords),
    // each checked for its framing and the fields every record carries.
    std::vector<std::string> SessionOnStream(const std::string& vendorId)
    {
        std::vector<std::string> seen;
        auto stream = peers.Stream();
        EXPECT_EQ(stream["shards"].size(), 2u);
        for (const auto& r : stream["records"])
        {
            std::string data = r["data"];
            auto record = nlohmann::json::parse(data, nullptr, false);
            if (record.is_discarded() || record.value("game_vendor_id", "") != vendorId ||
                record.value("event_info_created", int64_t(0)) < m_startedAt)
                continue;
            EXPECT_EQ(data.back(), '\n') << data;
            // A session shorter than the cache threshold leaves the game only with the flushes
            // at pause and quit, which go to the suspend endpoint and from there to the stream.
            EXPECT_EQ(r["partitionKey"], "suspendEndpoint");
            for (const char* field : COMMON_FIELDS) EXPECT_TRUE(record.contains(field)) << field << " in " << data;
            seen.push_back(Describe(record));
        }
        return seen;
    }

    // The progression events the game-analytics service took, every body signed correctly.
    std::vector<std::string> ProgressionIds(const nlohmann::json& received)
    {
        std::vector<std::string> ids;
        for (const auto& entry : received["ga"])
        {
            EXPECT_TRUE(entry["hmacValid"].get<bool>()) << entry.dump();
            EXPECT_EQ(entry["verdict"], "ok") << entry.dump();
            if (entry["kind"] == "events")
                for (const auto& e : entry["body"])
                    if (e["category"] == "progression") ids.push_back(e["event_id"]);
        }
        return ids;
    }

    static int Activations(const nlohmann::json& received)
    {
        int n = 0;
        for (const auto& entry : received["appEvents"])
        {
            EXPECT_EQ(entry["verdict"], "ok") << entry.dump();
            EXPECT_TRUE(entry["tokenValid"].get<bool>());
            n += entry["fields"]["event"] == "MOBILE_APP_INSTALL";
        }
        return n;
    }

    // Everything a won first level must have told the services, from the suspend posts on.
    void ExpectTheSessionReachedTheServices(const std::vector<std::string>& streamOrder)
    {
        auto received = peers.Received();
        auto posts = SuspendPosts(received);
        ASSERT_FALSE(posts.empty()) << "nothing was posted while the game went to the background";
        std::vector<std::string> firstPost;
        for (const auto& r : posts[0]) firstPost.push_back(Describe(r));
        EXPECT_EQ(Only(firstPost, SESSION_MARKS), SESSION_MARKS) << "the first background post";
        EXPECT_EQ(firstPost.back(), "app_session ENDED") << "open records follow the session end";
        std::string vendorId = posts[0][0]["game_vendor_id"];

        EXPECT_EQ(Only(SessionOnStream(vendorId), SESSION_MARKS), streamOrder);

        auto ids = ProgressionIds(received);
        EXPECT_NE(std::find(ids.begin(), ids.end(), "Start:Level_0:Stage_0:Level_Progress"), ids.end())
            << nlohmann::json(ids).dump();
        EXPECT_NE(std::find(ids.begin(), ids.end(), "Complete:Level_0:Stage_0:Level_Progress"), ids.end())
            << nlohmann::json(ids).dump();
        EXPECT_GE(Activations(received), 1);
    }

    LoopbackPeers& peers = LoopbackPeers::Shared();
    int64_t m_startedAt = 0;
};
} // namespace

TEST_F(GameSessionTest, AWonLevelPauseResumeAndQuitReachEveryService)
{
    StartGame();
    // What the level does when its last enemy falls.
    App().FindObjectOfType<GameManager>()->LevelComplete();
    RunFrames(90);
    App().NotifyPause(true);
    RunFrames(30);
    // App events go out one after another: let every answer in, and the posts queued behind it.
    ASSERT_TRUE(engine::net::HttpClient::Shared().RunUntilIdle(std::chrono::seconds(10)));
    int activationsBefore = Activations(peers.Received());
    App().NotifyPause(false);
    RunFrames(30);
    Quit();

    // Pause: the session's records in one post; quit: the session the resume began.
    auto posts = SuspendPosts(peers.Received());
    ASSERT_EQ(posts.size(), 2u);
    ASSERT_FALSE(posts[1].empty());
    EXPECT_EQ(Describe(posts[1][0]), "app_session STARTED");
    ExpectTheSessionReachedTheServices(
        {"app_session STARTED", "game_level_progress 0 start", "game_level_progress 0 complete", "app_session ENDED",
         "app_session STARTED"});
    // Coming back from the background is one more activation.
    EXPECT_GE(activationsBefore, 1);
    EXPECT_EQ(Activations(peers.Received()), activationsBefore + 1);
}

TEST_F(GameSessionTest, RecordsTheQuitCouldNotDeliverAreOnDiskForTheNextRun)
{
    StartGame();
    peers.SetBehaviour({{"failSuspend", 1}});
    Quit();
    m_app.reset();

    engine::Preferences prefs(DataDir() / "prefs.db");
    auto pages = prefs.OldestQueued(VLAnalytics::AnalyticProviderLocalStorage::RECORD_QUEUE, 1000);
    ASSERT_GE(pages.size(), 2u) << "the session start and the level start were parked";
    std::vector<std::string> parked;
    for (const auto& page : pages) parked.push_back(Describe(nlohmann::json::parse(page.text, nullptr, false)));
    EXPECT_EQ(Only(parked, SESSION_MARKS), (std::vector<std::string>{"app_session STARTED", "game_level_progress 0 start"}));
}

// The same session through the dartline executable, with the bot playing the first level.
namespace
{
const std::string DARTLINE = std::string(DARTLINE_BINARY_DIR) + "/dartline";

// Runs a command line, collecting what it prints; gives its wait status.
int RunCommand(const std::string& command, std::string& out)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    return pclose(pipe);
}
} // namespace

TEST(DartlineSettings, AnUnreadableSettingsFileStopsTheRunWithExitCodeTwo)
{
    ASSERT_TRUE(std::filesystem::exists(DARTLINE)) << DARTLINE << " is not built (scripts/build builds it)";
    testing_support::TempDir dir;
    std::ofstream(dir / "broken.json") << "{ \"analytics\": ";
    std::ofstream(dir / "section.json") << R"({"analytics": {"eventStream": "https://127.0.0.1:1"}})";
    std::ofstream(dir / "plain.json") << R"({"analytics": {"appEvents": {"endpoint": "http://127.0.0.1:1"}}})";
    const std::map<std::string, std::string> named = {{"section.json", "\"analytics.eventStream\""},
                                                      {"plain.json", "\"analytics.appEvents.endpoint\""}};
    for (const char* name : {"missing.json", "broken.json", "section.json", "plain.json"})
    {
        std::string output;
        int status = RunCommand("'" + DARTLINE + "' --headless --data-dir '" + (dir / "data").string() + "' --settings '" +
                             (dir / name).string() + "' 2>&1",
                         output);
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), 2) << output;
        EXPECT_NE(output.find((dir / name).string()), std::string::npos) << "the message names the file: " << output;
        if (named.count(name))
        {
            EXPECT_NE(output.find(named.at(name)), std::string::npos) << "and the setting: " << output;
        }
    }
}

TEST_F(GameSessionTest, TheExecutablePlaysAWonLevelOntoTheServices)
{
    const std::string& binary = DARTLINE;
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary << " is not built (scripts/build builds it)";

    testing_support::TempDir dir;
    peers.WriteSettingsFile(dir / "settings.json");
    std::string output;
    int status = RunCommand("'" + binary + "' --headless --settings '" + (dir / "settings.json").string() + "' --data-dir '" +
                         (dir / "data").string() + "' --autoplay 1 2>&1",
                     output);
    ASSERT_EQ(status, 0) << output;
    // The bot's line for the level it played.
    ASSERT_TRUE(std::regex_search(output, std::regex("(^|\n)Level 1 +\\S+ +won"))) << output;

    // The run ends as the platform ends it: to the background, then quit.
    ExpectTheSessionReachedTheServices(SESSION_MARKS);
}

// Delivery across runs of the executable: what one run could not confirm, a later one sends.
namespace
{
// Three levels played by the bot: the session start, a start, a completion and the coins paid
// on the level-complete screen (a currency transaction) per level, and the session end at the
// closing pause.
constexpr size_t RECORDS_PER_THREE_LEVELS = 11;

class DeliveryAcrossRunsTest : public GameSessionTest
{
protected:
    void SetUp() override
    {
        GameSessionTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(std::filesystem::exists(DARTLINE)) << DARTLINE << " is not built (scripts/build builds it)";
        peers.WriteSettingsFile(m_dir / "settings.json");
    }
    // One run of the executable: the bot plays three levels, then the run ends with a pause and a quit.
    void PlayThreeLevels()
    {
        std::string output;
        int status = RunCommand("'" + DARTLINE + "' --headless --settings '" + (m_dir / "settings.json").string() +
                                    "' --data-dir '" + (m_dir / "data").string() + "' --autoplay 3 2>&1",
                                output);
        ASSERT_EQ(status, 0) << output;
        m_output = output;
    }
    // The records the last run left stored, as their texts.
    std::vector<std::string> Parked(int* unsentNamedEvents = nullptr)
    {
        engine::Preferences prefs(m_dir / "data" / "prefs.db");
        std::vector<std::string> texts;
        for (auto& page : prefs.OldestQueued(VLAnalytics::AnalyticProviderLocalStorage::RECORD_QUEUE, 1000))
            texts.push_back(std::move(page.text));
        if (unsentNamedEvents)
            *unsentNamedEvents = int(prefs.QueuedCount("game_analytics_unsent") + prefs.QueuedCount("app_events_unsent"));
        return texts;
    }
    // How often each record of this player arrived, by its exact text (a record sent again is the
    // same line), through the stream and through the suspend endpoint (which forwards to the stream).
    std::map<std::string, int> Arrivals(const std::string& vendorId)
    {
        std::map<std::string, int> seen;
        auto stream = peers.Stream();
        for (const auto& r : stream["records"])
        {
            std::string data = r["data"];
            auto record = nlohmann::json::parse(data, nullptr, false);
            if (record.is_discarded() || record.value("game_vendor_id", "") != vendorId) continue;
            EXPECT_EQ(data.back(), '\n');
            ++seen[data.substr(0, data.size() - 1)];
        }
        return seen;
    }
    static std::string VendorOf(const std::string& text) { return nlohmann::json::parse(text).value("game_vendor_id", ""); }

    testing_support::TempDir m_dir;
    std::string m_output;
};
} // namespace

TEST_F(DeliveryAcrossRunsTest, AnOfflineSessionArrivesWithTheNextOnlineOneEachRecordOnce)
{
    peers.SetBehaviour({{"offline", true}});
    PlayThreeLevels();
    int unsentNamed = 0;
    std::vector<std::string> offline = Parked(&unsentNamed);
    ASSERT_EQ(offline.size(), RECORDS_PER_THREE_LEVELS) << m_output;
    EXPECT_GT(unsentNamed, 0) << "game-analytics and app events of the offline run are kept too";
    std::string vendor = VendorOf(offline[0]);

    peers.Reset();
    peers.SetBehaviour({{"forwardSuspend", true}});
    auto before = Arrivals(vendor);
    for (const auto& text : offline) EXPECT_EQ(before.count(text), 0u) << "nothing got out while offline: " << text;
    PlayThreeLevels();

    auto arrived = Arrivals(vendor);
    for (const auto& text : offline) EXPECT_EQ(arrived[text], 1) << text;
    size_t online = 0;
    for (const auto& [text, count] : arrived)
    {
        EXPECT_EQ(count, 1) << text;
        online += std::find(offline.begin(), offline.end(), text) == offline.end();
    }
    EXPECT_EQ(online, RECORDS_PER_THREE_LEVELS);
    EXPECT_TRUE(Parked(&unsentNamed).empty());
    EXPECT_EQ(unsentNamed, 0);

    // The named events of both runs, in the order they were made: the offline run's levels 1-3,
    // then the online run's levels 4-6.
    std::vector<std::string> expected;
    for (int level = 0; level < 6; ++level)
        for (const char* state : {"Start", "Complete"})
            expected.push_back(std::string(state) + ":Level_" + std::to_string(level) + ":Stage_0:Level_Progress");
    EXPECT_EQ(ProgressionIds(peers.Received()), expected);
    EXPECT_GE(Activations(peers.Received()), 2) << "the offline run's activation arrives too";
}

TEST_F(DeliveryAcrossRunsTest, APostStillRunningAtQuitIsKeptAndSentByTheNextRun)
{
    // The suspend endpoint takes the records at once but answers only after 4 s, past the
    // short grace the game gives its last requests.
    peers.SetBehaviour({{"forwardSuspend", true}, {"delaySuspendMs", 4000}});
    PlayThreeLevels();
    std::vector<std::string> first = Parked();
    ASSERT_EQ(first.size(), RECORDS_PER_THREE_LEVELS) << "the records of the unanswered post are stored: " << m_output;
    std::string vendor = VendorOf(first[0]);

    peers.Reset();
    peers.SetBehaviour({{"forwardSuspend", true}});
    PlayThreeLevels();
    EXPECT_TRUE(Parked().empty());

    // Nothing is lost. The unanswered post's records may arrive twice (the service took them,
    // but the game never heard so); every other record arrives once.
    auto arrived = Arrivals(vendor);
    size_t second = 0;
    for (const auto& text : first) EXPECT_GE(arrived[text], 1) << text;
    for (const auto& [text, count] : arrived)
    {
        bool unanswered = std::find(first.begin(), first.end(), text) != first.end();
        if (unanswered)
            EXPECT_LE(count, 2) << text;
        else
        {
            EXPECT_EQ(count, 1) << text;
            ++second;
        }
    }
    EXPECT_EQ(second, RECORDS_PER_THREE_LEVELS);
}
