/*
 * Checks the named analytics providers end to end: calls on a provider go through the shared
 * service clients and the shared HTTP client to the loopback peers, and the tests read back what
 * the peers logged. The fixture installs the peers' settings and resets the shared clients before
 * each test, because those clients are made from the current settings. Settle must come between
 * sending and reading the log, since posts and their completions finish only while the HTTP client
 * is run.
 */
#include "analytics/AnalyticsHandler.h"
#include "analytics/providers/Analytics.h"
#include "analytics/providers/AnalyticsSettings.h"
#include "analytics/providers/AppEventsClient.h"
#include "analytics/providers/FacebookProvider.h"
#include "analytics/providers/GAProvider.h"
#include "analytics/providers/GameAnalyticsClient.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/SceneObject.h"
#include "tests/analytics/PeerSettings.h"
#include "tests/support/TestApp.h"
#include "tests/support/peers/LoopbackPeers.h"

#include <cstdlib>

using namespace VLAnalytics;
using testing_support::LoopbackPeers;

namespace
{
// The game's shared clients, pointed at the loopback peers through the current settings.
class NamedProvidersTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        DARTLINE_SKIP_WITHOUT_PEERS(peers);
        peers.Reset();
        UseSettings(true);
    }
    void TearDown() override
    {
        // Requests still under way finish first, while the clients and settings they were made
        // with are in place.
        Settle();
        analytics_test::ForgetPeerSettings();
        AppTest::TearDown();
    }
    void UseSettings(bool withSecrets) { analytics_test::UsePeerSettings(peers, withSecrets); }
    // A timeout fails the test but returns only from this helper, so the caller's next lines still
    // run.
    void Settle() { ASSERT_TRUE(engine::net::HttpClient::Shared().RunUntilIdle(std::chrono::seconds(30))); }
    // Flattens the logged event batches into one list, so tests do not depend on how events were
    // split among requests. Init requests carry no events and are passed over, and so are the
    // "user" events, which the client adds by itself. Every request, init included, must still
    // have a good verdict and a valid HMAC.
    std::vector<nlohmann::json> GaEvents()
    {
        std::vector<nlohmann::json> events;
        auto received = peers.Received();
        for (const auto& entry : received["ga"])
        {
            EXPECT_EQ(entry["verdict"], "ok") << entry.dump();
            EXPECT_TRUE(entry["hmacValid"].get<bool>());
            if (entry["kind"] == "events")
                for (const auto& e : entry["body"])
                    if (e["category"] != "user") events.push_back(e);
        }
        return events;
    }

    LoopbackPeers& peers = LoopbackPeers::Shared();
};
} // namespace

TEST_F(NamedProvidersTest, ProgressionReportsReachTheGameAnalyticsService)
{
    using Phase = AnalyticsHandler::ProgressPhase;
    using State = AnalyticsHandler::ProgressState;
    GAProvider provider;
    EXPECT_EQ(provider.GetName(), "GA");
    // The event id is joined from state, level, stage and phase. The scores cover three cases: -1
    // means none, 0 is a real score that must not be taken for a missing one, and 12 is an
    // ordinary value.
    provider.SendProgressionEvent(3, 1, Phase::LEVEL_PROGRESS, State::START, -1);
    provider.SendProgressionEvent(3, 1, Phase::FIGHT_WITH_BOSS, State::COMPLETE, 0);
    provider.SendProgressionEvent(4, 0, Phase::LEVEL_PROGRESS, State::FAIL, 12);
    // The ad's name is not passed on; the service receives the fixed design event "Ads:Event".
    provider.LogAdEventInternal("whatever_ad");
    // This provider sends nothing for general events, so the total stays at three progressions and
    // one ad event.
    provider.LogEventInternal("not_forwarded", nullptr);
    Settle();

    auto events = GaEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["event_id"], "Start:Level_3:Stage_1:Level_Progress");
    EXPECT_FALSE(events[0].contains("score")) << "score -1 is sent without a score";
    EXPECT_EQ(events[1]["event_id"], "Complete:Level_3:Stage_1:Fight_With_Boss");
    ASSERT_TRUE(events[1].contains("score"));
    EXPECT_EQ(events[1]["score"], 0);
    EXPECT_EQ(events[2]["event_id"], "Fail:Level_4:Stage_0:Level_Progress");
    EXPECT_EQ(events[2]["score"], 12);
    EXPECT_EQ(events[3]["category"], "design");
    EXPECT_EQ(events[3]["event_id"], "Ads:Event");
}

TEST_F(NamedProvidersTest, SocialProviderActivatesOnceAndSendsNamedEventsWithTheirParameters)
{
    FacebookProvider provider;
    FacebookProvider again; // the client is already started: no second activation
    EXPECT_EQ(provider.GetName(), "Facebook");
    // The value is stored as a 32-bit integer and must arrive as the number 3, not as text.
    VLCore::SaveTable parameters{{"status", "off"}, {"upgrade_level", int32_t(3)}};
    provider.LogEventInternal("sound_toggled", &parameters);
    provider.LogEventInternal("settings_pressed", nullptr);
    Settle();

    // The client posts one at a time, each after the answer to the one before, so the service
    // sees them in the order they were made.
    auto received = peers.Received();
    auto posts = received["appEvents"];
    // One activation and two named events; a second activation from the other provider would make
    // four.
    ASSERT_EQ(posts.size(), 3u);
    for (const auto& post : posts) EXPECT_EQ(post["verdict"], "ok") << post.dump();
    EXPECT_EQ(posts[0]["fields"]["event"], "MOBILE_APP_INSTALL");
    EXPECT_EQ(posts[1]["customEvents"][0]["_eventName"], "sound_toggled");
    EXPECT_EQ(posts[1]["customEvents"][0]["status"], "off");
    EXPECT_EQ(posts[1]["customEvents"][0]["upgrade_level"], 3);
    EXPECT_EQ(posts[2]["customEvents"][0]["_eventName"], "settings_pressed");
    EXPECT_EQ(posts[2]["customEvents"][0].size(), 2u) << "name and time only";
}

TEST_F(NamedProvidersTest, WithoutSecretsTheProvidersStayOffAndSaySoOnce)
{
    // Replaces the settings made in SetUp. That first call already cleared both environment
    // variables, so the new settings find no secret there, and the reset makes the next providers
    // start from new clients.
    UseSettings(false);
    std::vector<std::string> lines;
    // The listener goes in before the providers are made, so that messages from their start are
    // caught. It holds a reference to lines and is removed while lines still exists.
    int token = engine::Log::AddListener([&](engine::Log::Level, const std::string& line) { lines.push_back(line); });
    {
        GAProvider ga;
        GAProvider ga2;
        FacebookProvider fb;
        ga.SendProgressionEvent(1, 0, AnalyticsHandler::ProgressPhase::LEVEL_PROGRESS,
                                AnalyticsHandler::ProgressState::START, 5);
        fb.LogEventInternal("x", nullptr);
    }
    engine::Log::RemoveListener(token);
    Settle();
    auto received = peers.Received();
    EXPECT_TRUE(received["ga"].empty());
    EXPECT_TRUE(received["appEvents"].empty());
    int gaOff = 0, appOff = 0;
    for (const auto& line : lines)
    {
        // The comparison adds 1 for a matching line and 0 otherwise. Two GA providers were made,
        // yet the message may appear only once.
        gaOff += line.find("game-analytics service is off: no secret key") != std::string::npos;
        appOff += line.find("app-events service is off: no client token") != std::string::npos;
    }
    EXPECT_EQ(gaOff, 1);
    EXPECT_EQ(appOff, 1);
}

TEST_F(NamedProvidersTest, TheAnalyticsComponentSetsTheFrameRateAndActivatesOnEveryReturn)
{
    // Starts from a rate other than 60, so that the later check proves the component changed it.
    engine::Application::SetTargetFrameRate(30);
    auto& object = engine::SceneObject::Create("Analytics");
    object.AddComponent<VLGameplay::Analytics>();
    RunFrames(2);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    Settle();
    // Fetches the log anew at each call and counts the activation posts, so it can be used before
    // and after the pause.
    auto activations = [this] {
        auto received = peers.Received();
        int n = 0;
        for (const auto& post : received["appEvents"]) n += post["fields"]["event"] == "MOBILE_APP_INSTALL";
        return n;
    };
    // Only a lower bound is checked at the start; the exact check is on the difference that one
    // pause and return makes.
    int atStart = activations();
    EXPECT_GE(atStart, 1) << "the client's start activates the app";
    App().NotifyPause(true);
    App().NotifyPause(false);
    RunFrames(1);
    Settle();
    EXPECT_EQ(activations(), atStart + 1) << "each return from the background activates again";
    auto received = peers.Received();
    ASSERT_FALSE(received["ga"].empty());
    EXPECT_EQ(received["ga"][0]["kind"], "init") << "the game-analytics client starts with the component";
}
