// Named events the game-analytics and app-events services did not confirm: kept in the save
// store across runs, bounded, and sent in the order they were made.
#include "analytics/providers/AppEventsClient.h"
#include "analytics/providers/GameAnalyticsClient.h"
#include "analytics/providers/UnsentEventQueue.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/peers/LoopbackPeers.h"

using namespace VLAnalytics;
using testing_support::LoopbackPeers;

namespace
{
// Drives both service clients against loopback peers, then a bare queue against the save store,
// and checks what is left in the file after a Restart. The helpers turn keeping on before
// Initialize, so the setting is in place when a client starts. A queue is looked at in two ways:
// through the live object, and through Queued, which reads the stored rows. Settle must come
// before a client's queue is counted, and Restart before the file is read.
class UnsentEventsTest : public analytics_test::AnalyticsPeersFixture
{
protected:
    // The texts of a queue as the file holds them, oldest first.
    std::vector<std::string> Queued(const std::string& queue)
    {
        std::vector<std::string> texts;
        // The limit of 1000 is far above what these tests queue, so the result is the whole queue
        // and not its first part.
        for (auto& q : m_prefs->OldestQueued(queue, 1000)) texts.push_back(std::move(q.text));
        return texts;
    }
    std::unique_ptr<AppEventsClient> AppEvents()
    {
        auto client = std::make_unique<AppEventsClient>(http, peers.AppEventsUrl(), LoopbackPeers::APP_ID,
                                                        LoopbackPeers::APP_TOKEN, "XZanon");
        client->KeepUnsentPosts();
        client->Initialize(nullptr);
        return client;
    }
    std::unique_ptr<GameAnalyticsClient> GameAnalytics()
    {
        auto client = std::make_unique<GameAnalyticsClient>(http, peers.GameAnalyticsUrl(), LoopbackPeers::GA_KEY,
                                                            LoopbackPeers::GA_SECRET, "user-1");
        client->KeepUnsentEvents();
        client->Initialize();
        return client;
    }
};
} // namespace

TEST_F(UnsentEventsTest, EventsARunCouldNotSendGoOutWithTheNextRunInTheOrderTheyWereMade)
{
    // Nothing can be confirmed while the peers are offline, so each event must stay queued.
    peers.SetBehaviour({{"offline", true}});
    {
        auto app = AppEvents();
        app->ActivateApp();
        app->LogEvent("first", std::nullopt, {{"n", 1}});
        app->LogEvent("second", std::nullopt, nullptr);
        auto ga = GameAnalytics();
        ga->AddProgressionEvent(GameAnalyticsClient::ProgressionStatus::Start, "Level_1", "Stage_0", "", std::nullopt);
        ga->AddDesignEvent("Ads:Event");
        Settle();
        // ActivateApp accounts for one post and the two LogEvent calls for the others.
        EXPECT_EQ(app->QueuedPosts(), 3u);
        EXPECT_EQ(ga->QueuedEvents(), 3u) << "the session's user event, the progression and the design event";
    }
    // Both clients are destroyed at the end of the block above, so what is found from here on
    // comes from the file.
    Restart();
    ASSERT_EQ(Queued("app_events_unsent").size(), 3u);
    for (const auto& text : Queued("app_events_unsent"))
        EXPECT_EQ(text.find(LoopbackPeers::APP_TOKEN), std::string::npos)
            << "the client token is added when a post is sent, never stored";

    peers.Reset();
    // ActivateApp is not called in this run, so the install event expected below can only come
    // from the stored queue.
    auto app = AppEvents();
    app->LogEvent("third", std::nullopt, nullptr);
    auto ga = GameAnalytics();
    ga->AddDesignEvent("Ads:Later");
    Settle();
    EXPECT_EQ(app->QueuedPosts(), 0u);
    EXPECT_EQ(ga->QueuedEvents(), 0u);

    auto received = peers.Received();
    std::vector<std::string> posts;
    for (const auto& post : received["appEvents"])
    {
        EXPECT_EQ(post["verdict"], "ok") << post.dump();
        // A post with customEvents names its event in the first entry; any other post names it in
        // the event field.
        posts.push_back(post.contains("customEvents") ? post["customEvents"][0]["_eventName"].get<std::string>()
                                                      : post["fields"]["event"].get<std::string>());
    }
    EXPECT_EQ(posts, (std::vector<std::string>{"MOBILE_APP_INSTALL", "first", "second", "third"}));
    std::vector<std::string> events;
    // Batches are flattened in the order received. An event without an event_id is listed by its
    // category, which is how the user events appear.
    for (const auto& entry : received["ga"])
        if (entry["kind"] == "events")
            for (const auto& e : entry["body"]) events.push_back(e.value("event_id", e["category"].get<std::string>()));
    // The first "user" belongs to the offline run's session and the second to this run's, each
    // ahead of its own run's events.
    EXPECT_EQ(events, (std::vector<std::string>{"user", "Start:Level_1:Stage_0", "Ads:Event", "user", "Ads:Later"}));

    Restart();
    EXPECT_TRUE(Queued("app_events_unsent").empty());
    EXPECT_TRUE(Queued("game_analytics_unsent").empty());
}

TEST_F(UnsentEventsTest, AFullQueueDropsTheOldestWithOneLogLine)
{
    UnsentEventQueue queue("test", 3);
    queue.KeepIn("app_events_unsent");
    for (int i = 0; i < 6; ++i) queue.Push(i);
    EXPECT_EQ(queue.Size(), 3u);
    // Six pushes into three places drop 0, 1 and 2, yet only one problem is logged. Asking for
    // more than is held returns what there is.
    EXPECT_EQ(queue.TakeOldest(10), (std::vector<nlohmann::json>{3, 4, 5}));
    ASSERT_EQ(m_problems.size(), 1u);
    EXPECT_NE(m_problems[0].find("oldest are dropped"), std::string::npos) << m_problems[0];

    // A batch in flight when the oldest go: its answer forgets only what is left of it.
    queue.Release();
    // With 3 and 4 taken, Push(6) drops 3 and leaves 4, 5, 6. Confirm may then remove only 4;
    // removing two from the front would lose 5 unsent.
    EXPECT_EQ(queue.TakeOldest(2), (std::vector<nlohmann::json>{3, 4}));
    queue.Push(6);
    queue.Confirm();
    EXPECT_EQ(queue.TakeOldest(10), (std::vector<nlohmann::json>{5, 6}));
    Restart();
    // Both were taken again but not confirmed, so the file still has them.
    EXPECT_EQ(Queued("app_events_unsent"), (std::vector<std::string>{"5", "6"}));
}

TEST_F(UnsentEventsTest, AQueueAnEarlierVersionKeptInTheBucketMovesOverOnceAheadOfNewerEvents)
{
    Store().SetString("game_analytics_unsent", "", "[1,2]");
    Store().SetString("app_events_unsent", "", "not a list");
    Restart();
    UnsentEventQueue queue("test", 10);
    queue.Push(0); // queued before the store was known: goes behind what the file holds
    queue.KeepIn("game_analytics_unsent");
    queue.Push(3);
    UnsentEventQueue unreadable("other", 10);
    unreadable.KeepIn("app_events_unsent");
    EXPECT_EQ(unreadable.Size(), 0u);
    ASSERT_EQ(m_problems.size(), 1u) << "the text that is not a list is reported";
    Restart();
    // The old list comes first, then the 0 queued before KeepIn, then the 3 pushed after it.
    EXPECT_EQ(Queued("game_analytics_unsent"), (std::vector<std::string>{"1", "2", "0", "3"}));
    EXPECT_EQ(Store().GetString("game_analytics_unsent"), "") << "the old place is cleared in the same commit";
    EXPECT_EQ(Store().GetString("app_events_unsent"), "");

    UnsentEventQueue again("test", 10);
    again.KeepIn("game_analytics_unsent");
    EXPECT_EQ(again.TakeOldest(10), (std::vector<nlohmann::json>{1, 2, 0, 3}));
    again.Confirm();
    EXPECT_TRUE(again.Empty());
}
