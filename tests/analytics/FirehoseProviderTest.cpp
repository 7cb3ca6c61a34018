/*
 * Drives the record provider against the loopback stream and checks where records end up: in its
 * cache, on the stream, at the suspend endpoint, or parked in the preference queue for a later
 * flush. The fixture finds a test's records on the stream by a marker in their description, and
 * reads parked ones straight from the queue. Sending is asynchronous, so tests call Settle before
 * they look at the result of a request. Failures are switched on through the peers' behaviour,
 * which must be set before the request it is meant to hit.
 */
#include "analytics/AnalyticsManager.h"
#include "analytics/CurrencyTransactionSchema.h"
#include "analytics/PlayerPopupSchema.h"
#include "analytics/providers/FirehoseProvider.h"
#include "core/save/JsonSerializer.h"
#include "engine/net/Crypto.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/peers/LoopbackPeers.h"

#include <set>
#include <sstream>

using namespace VLAnalytics;
using namespace analytics_test;
using testing_support::LoopbackPeers;
using VLCore::SaveTable;

namespace
{
class FirehoseTest : public AnalyticsPeersFixture
{
protected:
    void SetUp() override
    {
        AnalyticsPeersFixture::SetUp();
        // A fresh value per test lets OnStream tell this test's records from any others on the
        // shared stream.
        marker = engine::net::Crypto::RandomUuid();
    }
    std::unique_ptr<FirehoseProvider> MakeProvider()
    {
        auto provider = std::make_unique<FirehoseProvider>(AnalyticsSettings::FromJson(peers.SettingsJson()), http);
        // Lets the answer to the stream description arrive, so the provider has its hash keys
        // before the first record is logged. Pages parked by an earlier run also go out here.
        Settle();
        return provider;
    }
    // A record this test can find again: its description is the test's marker and a number.
    void Log(BaseProvider& provider, int n)
    {
        CurrencyTransactionSchema record(CurrencyTransactionSchema::CurrencyType::SOFT, "coins", n, n,
                                         marker + "#" + std::to_string(n));
        provider.LogEventInternal(record);
    }
    // Numbers of this test's records on the stream, in stream order.
    std::vector<int> OnStream()
    {
        std::vector<int> numbers;
        auto stream = peers.Stream();
        for (const auto& r : stream["records"])
        {
            std::string data = r["data"];
            size_t at = data.find(marker + "#");
            if (at == std::string::npos) continue;
            EXPECT_EQ(data.back(), '\n');
            EXPECT_EQ(r["partitionKey"], "partitionKey");
            // stoi stops at the quote that closes the description, so a record ending in #12"
            // gives 12.
            numbers.push_back(std::stoi(data.substr(at + marker.size() + 1)));
        }
        // Records are spread over shards, so tests compare numbers in ascending order. Repeats are
        // kept: a record stored twice shows up twice.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    int ItemCount() { return int(m_prefs->QueuedCount(AnalyticProviderLocalStorage::RECORD_QUEUE)); }
    // The parked records' texts, oldest first.
    std::vector<std::string> Parked()
    {
        std::vector<std::string> texts;
        // The limit of 2000 lies above the 1000 pages the storage keeps, so the list is not cut
        // short.
        for (auto& page : m_prefs->OldestQueued(AnalyticProviderLocalStorage::RECORD_QUEUE, 2000))
            texts.push_back(std::move(page.text));
        return texts;
    }
    // The end is exclusive: Range(0, 20) gives 0 to 19.
    static std::vector<int> Range(int from, int to)
    {
        std::vector<int> r;
        for (int i = from; i < to; ++i) r.push_back(i);
        return r;
    }

    std::string marker;
};
} // namespace

TEST_F(FirehoseTest, NineteenRecordsStayCachedAndTheTwentiethFlushesThemToTheStream)
{
    auto provider = MakeProvider();
    ASSERT_TRUE(provider->GetHasPartitionKeyHashes());
    for (int i = 0; i < 19; ++i) Log(*provider, i);
    // Gives a flush that came too early the time to reach the stream, where the check below would
    // find it.
    Settle();
    EXPECT_EQ(provider->CachedRecords(), 19u);
    EXPECT_TRUE(OnStream().empty());
    Log(*provider, 19);
    // Checked before Settle: the flush empties the cache at once, without waiting for the stream's
    // answer.
    EXPECT_EQ(provider->CachedRecords(), 0u);
    Settle();
    EXPECT_EQ(OnStream(), Range(0, 20));
    EXPECT_EQ(ItemCount(), 0);

    // Each record is the store's JSON text of the record's table, newline-terminated.
    std::string first;
    auto stream = peers.Stream();
    for (const auto& r : stream["records"])
        if (r["data"].get<std::string>().find(marker + "#0\"") != std::string::npos) first = r["data"];
    ASSERT_FALSE(first.empty());
    // Cuts off the closing newline; the assertion above keeps size() - 1 from wrapping round on an
    // empty text.
    auto decoded = VLCore::JsonSerializer::JsonDecode(first.substr(0, first.size() - 1));
    ASSERT_TRUE(decoded && decoded->Is<SaveTable>());
    EXPECT_EQ(TextOf(decoded->Get<SaveTable>(), "event_info_type"), "currency_transaction");
}

TEST_F(FirehoseTest, PauseFlushPostsOneConcatenatedBodyToTheSuspendEndpointWhateverTheReachability)
{
    AnalyticsManager manager;
    manager.RegisterProvider(MakeProvider());
    // Comes after MakeProvider, so the provider already has its stream description and only the
    // flush meets the missing network.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    manager.AddOpenEvent(std::make_shared<PlayerPopupSchema>(marker));
    manager.AppSuspendHasBegun(true);
    manager.DoOnPause(true);
    Settle();

    auto posts = peers.Received()["suspend"];
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["verdict"], "ok");
    // The body is JSON objects one after another with no array around them, so they are read one
    // at a time. Skipping white space first keeps a trailing newline from starting another read.
    std::istringstream text(posts[0]["text"].get<std::string>());
    std::vector<nlohmann::json> records;
    nlohmann::json one;
    while (text >> std::ws && text.peek() != EOF && (text >> one)) records.push_back(one);
    ASSERT_EQ(records.size(), 2u) << posts[0]["text"];
    // The session end comes first, and the popup record that was still open when the pause came
    // follows it.
    EXPECT_EQ(records[0]["event_info_type"], "app_session");
    EXPECT_EQ(records[0]["app_action_context"], "ENDED");
    EXPECT_EQ(records[1]["app_action_type"], marker);
    EXPECT_EQ(ItemCount(), 0);

    // Back from the background: the session start waits in the cache for the next flush.
    manager.AppSuspendHasBegun(false);
    manager.DoOnPause(false);
    auto* provider = static_cast<FirehoseProvider*>(manager.Providers()[0].get());
    EXPECT_EQ(provider->CachedRecords(), 1u);
    EXPECT_FALSE(provider->SuspendHasBegun());
}

TEST_F(FirehoseTest, AFailedSuspendPostKeepsTheRecordsOffline)
{
    auto provider = MakeProvider();
    peers.SetBehaviour({{"failSuspend", 1}});
    provider->AppSuspendHasBegun(true);
    for (int i = 0; i < 25; ++i) Log(*provider, i); // no 20-record flush while suspending
    EXPECT_EQ(provider->CachedRecords(), 25u);
    provider->FlushSession();
    Settle();
    // The single failing post carried the whole cache, and each of its records is parked as a page
    // of its own.
    EXPECT_EQ(ItemCount(), 25);
}

TEST_F(FirehoseTest, WithoutNetworkEachRecordBecomesAPage)
{
    auto provider = MakeProvider();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    for (int i = 0; i < 3; ++i) Log(*provider, i);
    provider->FlushSession();
    // No Settle is needed: without a network the flush parks the records before it returns.
    EXPECT_EQ(ItemCount(), 3);
    for (int i = 3; i < 5; ++i) Log(*provider, i);
    provider->FlushSession();
    EXPECT_EQ(ItemCount(), 5);
    auto parked = Parked();
    ASSERT_EQ(parked.size(), 5u);
    // Checks the order across both flushes: 0 to 2 from the first, then 3 and 4 from the second.
    for (int i = 0; i < 5; ++i)
    {
        auto page = VLCore::JsonSerializer::JsonDecode(parked[size_t(i)]);
        ASSERT_TRUE(page && page->Is<SaveTable>());
        EXPECT_EQ(TextOf(page->Get<SaveTable>(), "game_currency_context"), marker + "#" + std::to_string(i));
    }
    Settle();
    EXPECT_TRUE(OnStream().empty());

    // Pages outlive the run and go out, oldest first, as soon as the next run finds the stream usable.
    Restart();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto next = MakeProvider();
    EXPECT_EQ(next->LocalStorage().NumPages(), 0);
    EXPECT_EQ(OnStream(), Range(0, 5));
    Log(*next, 5);
    next->FlushSession();
    Settle();
    EXPECT_EQ(OnStream(), Range(0, 6));
    Restart();
    EXPECT_EQ(ItemCount(), 0) << "confirmed pages are gone from the file";
}

TEST_F(FirehoseTest, AStreamWhoseDescriptionFailsNeverReceivesRecords)
{
    // Set before the provider is made, since that is when the description is asked for.
    peers.SetBehaviour({{"failDescribe", true}});
    auto provider = MakeProvider();
    EXPECT_FALSE(provider->GetHasPartitionKeyHashes());
    for (int i = 0; i < 20; ++i) Log(*provider, i);
    Settle();
    // The twentieth record sets off a flush, but without hash keys the records are parked instead
    // of put.
    EXPECT_EQ(ItemCount(), 20);
    provider->AppSuspendHasBegun(true);
    Log(*provider, 20);
    provider->FlushSession();
    Settle();
    EXPECT_TRUE(OnStream().empty());
    // Suspending takes the other route, which works without the stream's description.
    ASSERT_EQ(peers.Received()["suspend"].size(), 1u);
    auto received = peers.Received();
    // An empty stream alone could also mean that a put was refused, so the requests themselves are
    // checked.
    for (const auto& entry : received["stream"]) EXPECT_NE(entry["target"], "Kinesis_20131202.PutRecords");
}

TEST_F(FirehoseTest, RefusedRecordsAreParkedAndDeliveredLaterExactlyOnce)
{
    auto provider = MakeProvider();
    peers.SetBehaviour({{"rejectPuts", 1}});
    for (int i = 0; i < 20; ++i) Log(*provider, i);
    Settle();
    EXPECT_EQ(ItemCount(), 20) << "a failed put parks its records";
    EXPECT_TRUE(OnStream().empty());

    // The next flush hands the pages back; the stream stores all but two of them.
    peers.SetBehaviour({{"failRecordIndexes", {0, 7}}});
    Log(*provider, 20);
    provider->FlushSession();
    Settle();
    // The flush carries the 20 pages and record 20, so 21 records; two fail and are parked, and 19
    // are stored.
    EXPECT_EQ(ItemCount(), 2) << "records the answer reports failed are parked";
    EXPECT_EQ(OnStream().size(), 19u);

    Log(*provider, 21);
    provider->FlushSession();
    Settle();
    EXPECT_EQ(ItemCount(), 0);
    // The last flush took the two parked records along with record 21, which completes 0 to 21.
    EXPECT_EQ(OnStream(), Range(0, 22)) << "every record once: none lost, none sent twice";
}

TEST_F(FirehoseTest, ParkedRecordsAreBoundedDroppingTheOldest)
{
    AnalyticProviderLocalStorage storage;
    storage.Initialise(nullptr);
    auto tables = [](int from, int to) {
        std::vector<SaveTable> list;
        for (int i = from; i < to; ++i) list.push_back(SaveTable{{"n", int32_t(i)}});
        return list;
    };
    storage.SaveEvents(tables(0, 995));
    EXPECT_TRUE(m_problems.empty());
    storage.SaveEvents(tables(995, 1010));
    // 995 pages and 15 new ones make 1010, so the ten oldest, 0 to 9, go and page 10 becomes the
    // front.
    EXPECT_EQ(storage.NumPages(), 1000);
    EXPECT_EQ(ItemCount(), 1000);
    EXPECT_EQ(Parked().front(), "{\"n\":10}");
    EXPECT_EQ(Parked().back(), "{\"n\":1009}");
    // One warning covers the whole trim, not one for each dropped page.
    ASSERT_EQ(m_problems.size(), 1u);
    EXPECT_NE(m_problems[0].find("dropped the 10 oldest"), std::string::npos) << m_problems[0];

    // More new records than the bound: only the newest of them are kept.
    storage.SaveEvents(tables(2000, 3001));
    // 1001 new records push out every older page and the first of their own, 2000, which leaves
    // 2001 to 3000.
    EXPECT_EQ(storage.NumPages(), 1000);
    Restart();
    ASSERT_EQ(ItemCount(), 1000);
    EXPECT_EQ(Parked().front(), "{\"n\":2001}");
    EXPECT_EQ(Parked().back(), "{\"n\":3000}");
}

TEST_F(FirehoseTest, PagesAnEarlierVersionLeftInTheBucketMoveToTheQueueOnceAndInOneCommit)
{
    // The layout an earlier version wrote: the pages in the bucket, one of them damaged.
    Store().SetString("item_json", "0", "{\"n\":0}");
    Store().SetString("item_json", "1", "not a record");
    Store().SetString("item_json", "2", "{\"n\":2}");
    Store().SetInt("item_count", "", 3);
    Restart();

    {
        AnalyticProviderLocalStorage storage;
        storage.Initialise(nullptr);
        // The damaged page is skipped, and the other two are moved, so far without a commit.
        EXPECT_EQ(storage.NumPages(), 2);
    }
    // A run killed before its next commit: the pages are still in the old place, none lost.
    VLAnalytics::AnalyticsSaveData::Set(nullptr);
    // Unlike Restart, nothing is saved before the store closes, so the move made above is lost
    // with the run.
    m_store.reset();
    m_prefs.reset();
    Open();
    EXPECT_EQ(Store().GetInt("item_count"), 3);
    EXPECT_EQ(ItemCount(), 0);

    AnalyticProviderLocalStorage storage;
    storage.Initialise(nullptr);
    storage.SaveEvents({SaveTable{{"n", int32_t(3)}}});
    // The save inside Restart commits the move, the emptied bucket and the new record together.
    Restart();
    EXPECT_EQ(Parked(), (std::vector<std::string>{"{\"n\":0}", "{\"n\":2}", "{\"n\":3}"})) << "oldest first";
    EXPECT_EQ(Store().GetInt("item_count"), 0);
    EXPECT_EQ(Store().GetString("item_json", "0"), "");
    AnalyticProviderLocalStorage again;
    again.Initialise(nullptr);
    EXPECT_EQ(again.NumPages(), 3) << "moved once, not twice";
}

TEST_F(FirehoseTest, EachRecordGoesToAShardChosenAtRandomByItsExplicitHashKey)
{
    auto provider = MakeProvider();
    ASSERT_TRUE(provider->GetHasPartitionKeyHashes());
    // Logs exactly as many records as fill the cache, so the last one sets off the flush.
    for (int i = 0; i < FirehoseProvider::PROTO_MAX_CACHE_ENTRY_COUNT; ++i) Log(*provider, i);
    Settle();

    auto stream = peers.Stream();
    std::set<std::string> endingKeys;
    for (const auto& shard : stream["shards"]) endingKeys.insert(shard["HashKeyRange"]["EndingHashKey"].get<std::string>());
    // With a single shard, the check at the end that at least two were used could not pass.
    ASSERT_GE(endingKeys.size(), 2u) << "the loopback stream has several shards";
    int put = 0;
    auto received = peers.Received();
    for (const auto& entry : received["stream"])
    {
        if (entry["target"] != "Kinesis_20131202.PutRecords") continue;
        for (const auto& record : entry["body"]["Records"])
        {
            ++put;
            ASSERT_TRUE(record.contains("ExplicitHashKey")) << record.dump();
            EXPECT_EQ(endingKeys.count(record["ExplicitHashKey"].get<std::string>()), 1u)
                << "the ending hash key of a shard of the description";
        }
    }
    EXPECT_EQ(put, FirehoseProvider::PROTO_MAX_CACHE_ENTRY_COUNT);

    // Twenty records all on one of two shards would happen about twice in a million runs.
    std::set<std::string> shardsUsed;
    for (const auto& r : stream["records"])
        if (r["data"].get<std::string>().find(marker + "#") != std::string::npos) shardsUsed.insert(r["shardId"].get<std::string>());
    // With two shards the chance is 2 × (1/2)^20, or about 1.9 in a million.
    EXPECT_GE(shardsUsed.size(), 2u);
}

TEST_F(FirehoseTest, AnAnswerLostAfterTheStreamStoredThePutIsNotResentByTheTransport)
{
    auto provider = MakeProvider(); // the description leaves a connection to the stream open for reuse
    peers.SetBehaviour({{"dropPutAnswers", 1}});
    for (int i = 0; i < 20; ++i) Log(*provider, i);
    Settle();

    // Counts put requests, not records, so a repeat by the transport would show even if the stream
    // held no duplicates.
    auto puts = [this] {
        int n = 0;
        auto received = peers.Received();
        for (const auto& entry : received["stream"]) n += entry["target"] == "Kinesis_20131202.PutRecords";
        return n;
    };
    EXPECT_EQ(puts(), 1) << "one put, never repeated on the transport's own account";
    EXPECT_EQ(OnStream(), Range(0, 20));
    EXPECT_EQ(ItemCount(), 20) << "unconfirmed: kept for a later flush";

    // The next flush sends them again: the stream now holds each twice, the one duplicate a
    // reader must expect (a resent record is the same line).
    provider->FlushSession();
    Settle();
    // The cache was empty, so this second put carries just the 20 parked records.
    EXPECT_EQ(puts(), 2);
    EXPECT_EQ(ItemCount(), 0);
    std::vector<int> twice;
    // Builds 0, 0, 1, 1 and so on, which matches the ascending order OnStream returns.
    for (int i = 0; i < 20; ++i) twice.insert(twice.end(), {i, i});
    EXPECT_EQ(OnStream(), twice);
}
