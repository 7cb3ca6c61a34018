/*
 * Tests the analytics settings and each service client on its own, without the providers above
 * them. The settings tests cover where secrets come from, and which documents are refused and with
 * what words. The client tests share a fixture that gives each test its own HTTP client: a call
 * queues work, Settle runs it to the end, and the test then reads both its callback's result and
 * the peers' log. Some tests also tell the peers to misbehave, to check how a client reports
 * failure or recovers from it.
 */
#include "analytics/providers/AnalyticsSettings.h"
#include "analytics/providers/AppEventsClient.h"
#include "analytics/providers/EventStreamClient.h"
#include "analytics/providers/GameAnalyticsClient.h"
#include "analytics/providers/IdentityPoolClient.h"
#include "analytics/providers/SuspendEndpointClient.h"
#include "engine/device/Log.h"
#include "engine/net/Crypto.h"
#include "engine/codec/Base64.h"
#include "engine/net/Encoding.h"
#include "engine/codec/Gzip.h"
#include "tests/support/peers/LoopbackPeers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace VLAnalytics;
using testing_support::LoopbackPeers;

namespace
{
// The peers are shared by all tests, so they are reset before each one, while the HTTP client is
// new each time. Service clients are locals of a test and so are destroyed before the HTTP client
// they were given. The certificate authority is set before any request, since the peers'
// certificates would otherwise be refused.
class PeersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DARTLINE_SKIP_WITHOUT_PEERS(peers);
        peers.Reset();
        http.SetCertificateAuthorityFile(peers.CaFile());
    }
    // Also runs completions, including those that send further requests, so a chain such as
    // identity, credentials and then stream call is finished on return.
    void Settle() { ASSERT_TRUE(http.RunUntilIdle(std::chrono::seconds(30))); }

    LoopbackPeers& peers = LoopbackPeers::Shared();
    engine::net::HttpClient http;
};

// Counts how often one service operation was called; a comparison adds 1 or 0. It shows that a
// cached answer was used by the lack of a further call.
size_t CountTarget(const nlohmann::json& log, const std::string& target)
{
    size_t n = 0;
    for (const auto& entry : log) n += entry["target"] == target;
    return n;
}
} // namespace

TEST(AnalyticsSettings, ReadsSectionsAndKeepsSecretsOutOfTheSharedFile)
{
    // A random name keeps runs at the same time from sharing a directory.
    auto dir = std::filesystem::temp_directory_path() / ("dartline-settings-" + engine::net::Crypto::RandomUuid());
    std::filesystem::create_directories(dir);
    // The secretKey here is planted in the shared file to prove that it is ignored. No region is
    // given either, though the test expects one for the stream.
    nlohmann::json document = {
        {"analytics",
         {{"eventStream", {{"endpoint", "https://127.0.0.1:1"}, {"streamName", "s"}}},
          {"identityPool", {{"endpoint", "https://127.0.0.1:2"}, {"poolId", "us-west-2:x"}}},
          {"gameAnalytics", {{"endpoint", "https://127.0.0.1:3"}, {"gameKey", "k"}, {"secretKey", "leaked"}}},
          {"appEvents", {{"endpoint", "https://127.0.0.1:4"}, {"appId", "1"}}},
          {"certificateAuthorityFile", "/tmp/ca.pem"}}}};
    std::ofstream(dir / "settings.json") << document.dump();
    // The secrets file lies next to the settings file, where Load looks for it. It holds both
    // secrets, while the environment below holds only the token, so one value shows the fallback
    // to the file and the other shows which source wins.
    std::ofstream(dir / AnalyticsSettings::LOCAL_SECRETS_FILE)
        << R"({"gameAnalyticsSecretKey": "from-file", "appClientToken": "token-from-file"})";

    std::vector<std::string> lines;
    int listener = engine::Log::AddListener([&](engine::Log::Level, const std::string& line) { lines.push_back(line); });
    // Cleared so that a value from the machine running the test cannot take the place of the one
    // in the file.
    unsetenv(AnalyticsSettings::ENV_GA_SECRET_KEY);
    setenv(AnalyticsSettings::ENV_APP_CLIENT_TOKEN, "token-from-env", 1);
    auto settings = AnalyticsSettings::Load(dir / "settings.json");
    unsetenv(AnalyticsSettings::ENV_APP_CLIENT_TOKEN);
    engine::Log::RemoveListener(listener);

    EXPECT_EQ(settings.StreamName(), "s");
    EXPECT_EQ(settings.StreamRegion(), "us-west-2");
    EXPECT_EQ(settings.IdentityPoolId(), "us-west-2:x");
    EXPECT_EQ(settings.GameSecretKey(), "from-file") << "a secret in the shared settings file must not be used";
    EXPECT_EQ(settings.AppClientToken(), "token-from-env") << "the environment comes first";
    EXPECT_EQ(settings.CertificateAuthorityFile(), "/tmp/ca.pem");
    EXPECT_TRUE(settings.HasEventStream() && settings.HasGameAnalytics() && settings.HasAppEvents());
    for (const auto& line : lines)
    {
        EXPECT_EQ(line.find("leaked"), std::string::npos) << line;
        // This also covers the token in the file, because "token-from-file" contains the same
        // text.
        EXPECT_EQ(line.find("from-file"), std::string::npos) << line;
    }

    std::ofstream(dir / "broken.json") << "{ nope";
    // The JSON library's own parse error does not derive from std::runtime_error, so Load has to
    // turn it into one; callers then need a single catch for a broken, missing or wrongly typed
    // file.
    EXPECT_THROW(AnalyticsSettings::Load(dir / "broken.json"), std::runtime_error);
    EXPECT_THROW(AnalyticsSettings::Load(dir / "absent.json"), std::runtime_error);
    std::ofstream(dir / "wrongtype.json") << R"({"analytics": {"suspendEndpoint": 5}})";
    EXPECT_THROW(AnalyticsSettings::Load(dir / "wrongtype.json"), std::runtime_error);

    // The shipped file parses and names the stream.
    auto shipped = AnalyticsSettings::Load(std::filesystem::path(DARTLINE_SOURCE_DIR) / "content/settings.json");
    EXPECT_EQ(shipped.StreamName(), "velorn-prototype-datastream");
    EXPECT_EQ(shipped.IdentityRegion(), "us-west-2");
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsSettings, RefusalsSayWhatTheSettingMustBe)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"analytics": {"eventStream": 4}})",
         "analytics setting \"analytics.eventStream\" must be a section ({ ... }), not number"},
        {R"({"analytics": {"identityPool": {"poolId": false}}})",
         "analytics setting \"analytics.identityPool.poolId\" must be a text"},
        {R"({"analytics": {"allowPlainHttp": 1}})", "analytics setting \"analytics.allowPlainHttp\" must be true or false"},
    };
    for (const auto& [document, text] : cases)
    {
        // Stays empty when nothing is thrown, so a document accepted by mistake fails the
        // comparison too. The whole message is compared, which makes its wording part of the
        // contract.
        std::string error;
        try
        {
            AnalyticsSettings::FromJson(nlohmann::json::parse(document));
        }
        catch (const std::runtime_error& e)
        {
            error = e.what();
        }
        EXPECT_EQ(error, text) << document;
    }
}

TEST(AnalyticsSettings, WrongTypesAndPlainHttpEndpointsAreRefusedNamingTheSetting)
{
    struct Case
    {
        const char* document;
        const char* refused; // the setting the error names; null: accepted
    };
    // The refused cases go from wrong types to endpoints. Plain HTTP needs allowPlainHttp and a
    // loopback host as well: the flag alone does not open a remote address. The host name that
    // merely begins like a loopback address shows that the whole host must be compared, not a
    // prefix. Other schemes are refused too. The last two cases are accepted, one with HTTPS and
    // one with three spellings of a loopback host.
    const Case cases[] = {
        {R"({"analytics": []})", "analytics"},
        {R"({"analytics": {"eventStream": "https://127.0.0.1:1"}})", "analytics.eventStream"},
        {R"({"analytics": {"gameAnalytics": 3}})", "analytics.gameAnalytics"},
        {R"({"analytics": {"appEvents": {"endpoint": 5}}})", "analytics.appEvents.endpoint"},
        {R"({"analytics": {"allowPlainHttp": "yes"}})", "analytics.allowPlainHttp"},
        {R"({"analytics": {"eventStream": {"endpoint": "http://127.0.0.1:9"}}})", "analytics.eventStream.endpoint"},
        {R"({"analytics": {"allowPlainHttp": true, "suspendEndpoint": "http://203.0.113.5/velorn-prototype-events"}})",
         "analytics.suspendEndpoint"},
        {R"({"analytics": {"allowPlainHttp": true, "identityPool": {"endpoint": "http://127.0.0.1.example.com/"}}})",
         "analytics.identityPool.endpoint"},
        {R"({"analytics": {"gameAnalytics": {"endpoint": "ftp://127.0.0.1:3"}}})", "analytics.gameAnalytics.endpoint"},
        {R"({"analytics": {"eventStream": {"endpoint": "https://stream.example.com"}, "suspendEndpoint": ""}})", nullptr},
        {R"({"analytics": {"allowPlainHttp": true, "eventStream": {"endpoint": "http://127.0.0.1:9"},
                           "appEvents": {"endpoint": "http://localhost:3/"},
                           "suspendEndpoint": "http://[::1]:4/velorn-prototype-events"}})", nullptr},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> warnings;
        int listener = engine::Log::AddListener([&](engine::Log::Level level, const std::string& line) {
            if (level == engine::Log::Level::Warning) warnings.push_back(line);
        });
        std::string error;
        try
        {
            AnalyticsSettings::FromJson(nlohmann::json::parse(c.document));
        }
        catch (const std::runtime_error& e)
        {
            error = e.what();
        }
        // Reached after a refusal as well, since the exception is caught above; the listener
        // refers to a vector that ends with this pass of the loop.
        engine::Log::RemoveListener(listener);
        if (c.refused)
        {
            // The quotes are part of the search: looking for "analytics" with its closing quote
            // does not match a message that names "analytics.eventStream".
            EXPECT_NE(error.find(std::string("\"") + c.refused + "\""), std::string::npos) << c.document << " -> " << error;
            continue;
        }
        EXPECT_EQ(error, "") << c.document;
        bool plain = std::string(c.document).find("http://") != std::string::npos;
        // The accepted plain case has three HTTP endpoints but must warn only once. The check is
        // fatal because the next one reads the first warning.
        ASSERT_EQ(warnings.size(), plain ? 1u : 0u) << c.document;
        if (plain)
        {
            EXPECT_NE(warnings[0].find("allowPlainHttp"), std::string::npos) << warnings[0];
        }
    }
}

// An integer, a number with an exponent and digits inside a text all give the same seconds:
// 1.712345678E9 and "1712345678" both become 1712345678.0. Text that is no number, and null, give
// no value instead of a zero that would look like a time long past.
TEST(IdentityPoolClient, ExpirationInEveryNumericForm)
{
    EXPECT_EQ(IdentityPoolClient::ParseExpiration(nlohmann::json::parse("1.7e9")), 1.7e9);
    EXPECT_EQ(IdentityPoolClient::ParseExpiration(nlohmann::json::parse("1.712345678E9")), 1712345678.0);
    EXPECT_EQ(IdentityPoolClient::ParseExpiration(nlohmann::json::parse("1712345678")), 1712345678.0);
    EXPECT_EQ(IdentityPoolClient::ParseExpiration(nlohmann::json("1712345678")), 1712345678.0);
    EXPECT_EQ(IdentityPoolClient::ParseExpiration(nlohmann::json("soon")), std::nullopt);
    EXPECT_EQ(IdentityPoolClient::ParseExpiration(nlohmann::json()), std::nullopt);
}

TEST_F(PeersTest, CredentialsAreCachedAndRenewedBeforeTheyExpire)
{
    IdentityPoolClient identity(http, peers.IdentityUrl(), LoopbackPeers::POOL_ID);
    std::vector<std::string> keys;
    // A fatal check inside the lambda leaves only the lambda, so a failed fetch adds no key and
    // shows up again in the count of keys.
    auto collect = [&](const std::optional<IdentityPoolClient::Credentials>& c, const std::string& error) {
        ASSERT_TRUE(c.has_value()) << error;
        EXPECT_FALSE(c->sessionToken.empty());
        keys.push_back(c->accessKeyId);
    };
    identity.GetCredentials(collect);
    identity.GetCredentials(collect); // shares the fetch under way
    Settle();
    // No Settle follows, so a cached answer has to reach the callback before GetCredentials
    // returns; otherwise only two keys would be there at the next check.
    identity.GetCredentials(collect); // cached
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(keys[1], keys[2]);
    auto log = peers.Received()["identity"];
    EXPECT_EQ(CountTarget(log, "AWSCognitoIdentityService.GetId"), 1u);
    EXPECT_EQ(CountTarget(log, "AWSCognitoIdentityService.GetCredentialsForIdentity"), 1u);
    for (const auto& entry : log)
    {
        EXPECT_EQ(entry["verdict"], "ok");
        EXPECT_EQ(entry["contentType"], "application/x-amz-json-1.1");
        EXPECT_FALSE(entry["signed"].get<bool>()) << "identity calls are unsigned";
    }

    // Credentials that expire within the refresh margin are renewed at the next use.
    identity.Invalidate();
    // A lifetime of 60 seconds already lies within the refresh margin, so these credentials are
    // never served from the cache. Each of the two calls below fetches again, which with the first
    // fetch makes three in all.
    peers.SetBehaviour({{"credentialLifetimeSeconds", 60}});
    identity.GetCredentials(collect);
    Settle();
    identity.GetCredentials(collect);
    Settle();
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_NE(keys[3], keys[2]);
    EXPECT_NE(keys[4], keys[3]);
    // The earlier log was a copy, so it has to be read again.
    log = peers.Received()["identity"];
    EXPECT_EQ(CountTarget(log, "AWSCognitoIdentityService.GetId"), 1u) << "the identity id is kept";
    EXPECT_EQ(CountTarget(log, "AWSCognitoIdentityService.GetCredentialsForIdentity"), 3u);
}

TEST_F(PeersTest, UnknownPoolReportsNoCredentials)
{
    IdentityPoolClient identity(http, peers.IdentityUrl(), "us-west-2:00000000-0000-0000-0000-000000000000");
    // Both start with values that fail the checks, so a callback that never runs cannot pass for a
    // reported error.
    std::string error = "not called";
    bool got = true;
    identity.GetCredentials([&](const auto& c, const std::string& e) {
        got = c.has_value();
        error = e;
    });
    Settle();
    EXPECT_FALSE(got);
    EXPECT_NE(error.find("ResourceNotFoundException"), std::string::npos) << error;
}

TEST_F(PeersTest, StreamDescribedPutAndReadBackThroughTheSigningProxy)
{
    IdentityPoolClient identity(http, peers.IdentityUrl(), LoopbackPeers::POOL_ID);
    EventStreamClient stream(http, identity, peers.StreamUrl(), LoopbackPeers::REGION);

    std::optional<std::vector<std::string>> hashKeys;
    stream.DescribeStream(LoopbackPeers::STREAM, [&](const auto& keys, const std::string& error) {
        hashKeys = keys;
        EXPECT_TRUE(error.empty()) << error;
    });
    Settle();
    ASSERT_TRUE(hashKeys.has_value());
    ASSERT_EQ(hashKeys->size(), 2u);
    // This is 2^128 - 1, the top of the range of hash keys that Kinesis divides among its shards.
    EXPECT_EQ(hashKeys->back(), "340282366920938463463374607431768211455");

    // Marks this run's records, so that others on the stream can be left out when it is read back.
    std::string marker = engine::net::Crypto::RandomUuid();
    std::vector<EventStreamClient::Record> records;
    // Records 0 and 2 get the first hash key, 1 and 3 the second. The partition key is the same
    // for all four and would by itself place them on one shard, so a split proves that the
    // explicit key was sent and used.
    for (int i = 0; i < 4; ++i)
        records.push_back({"{\"n\":" + std::to_string(i) + ",\"m\":\"" + marker + "\"}\n", "partitionKey",
                           (*hashKeys)[size_t(i) % 2]});
    EventStreamClient::PutResult result;
    stream.PutRecords(LoopbackPeers::STREAM, records, [&](const auto& r) { result = r; });
    Settle();
    EXPECT_TRUE(result.answered) << result.error;
    EXPECT_TRUE(result.failedIndexes.empty());

    auto received = peers.Received();
    for (const auto& entry : received["stream"]) EXPECT_EQ(entry["verdict"], "ok") << entry.dump();
    auto onStream = peers.Stream();
    std::map<std::string, std::string> shardOf; // data -> shard
    // The number n makes each text unique, so four stored records give four entries in the map.
    for (const auto& r : onStream["records"])
        if (r["data"].get<std::string>().find(marker) != std::string::npos)
            shardOf[r["data"].get<std::string>()] = r["shardId"];
    ASSERT_EQ(shardOf.size(), 4u);
    // The explicit hash key decides the shard: records 0 and 2 share one, 1 and 3 the other.
    EXPECT_EQ(shardOf[records[0].data], shardOf[records[2].data]);
    EXPECT_EQ(shardOf[records[1].data], shardOf[records[3].data]);
    EXPECT_NE(shardOf[records[0].data], shardOf[records[1].data]);
}

TEST_F(PeersTest, StreamFailuresReportWhichRecordsWereNotStored)
{
    IdentityPoolClient identity(http, peers.IdentityUrl(), LoopbackPeers::POOL_ID);
    EventStreamClient stream(http, identity, peers.StreamUrl(), LoopbackPeers::REGION);
    // The records are identical, so a failure can be told only by its position in the list.
    std::vector<EventStreamClient::Record> records(3, {"x\n", "partitionKey", ""});
    EventStreamClient::PutResult result;
    // Settles before returning, so result already belongs to this put when it is checked.
    auto put = [&] {
        stream.PutRecords(LoopbackPeers::STREAM, records, [&](const auto& r) { result = r; });
        Settle();
    };

    // A partial failure: the service answers and refuses only the middle record, so answered stays
    // true and index 1 alone is listed.
    peers.SetBehaviour({{"failRecordIndexes", {1}}});
    put();
    EXPECT_TRUE(result.answered);
    EXPECT_EQ(result.failedIndexes, (std::vector<size_t>{1}));

    // Here the whole call fails. No record was stored, so all three indexes are reported, and a
    // caller can resend by the list alone without treating this case apart.
    peers.SetBehaviour({{"rejectPuts", 1}});
    put();
    EXPECT_FALSE(result.answered);
    EXPECT_EQ(result.failedIndexes, (std::vector<size_t>{0, 1, 2}));
    EXPECT_NE(result.error.find("InternalFailure"), std::string::npos) << result.error;

    // Credentials the stream calls expired are renewed and the call is made once more.
    peers.ExpireCredentials();
    put();
    EXPECT_TRUE(result.answered) << result.error;
    EXPECT_TRUE(result.failedIndexes.empty());
    auto log = peers.Received()["stream"];
    ASSERT_GE(log.size(), 2u);
    // The client still holds credentials that look valid to it, so the first try is refused and
    // the second, with new ones, goes through. These are the last two entries of the log.
    EXPECT_EQ(log[log.size() - 2]["verdict"], "ExpiredTokenException");
    EXPECT_EQ(log.back()["verdict"], "ok");

    // A description that fails says so.
    peers.SetBehaviour({{"failDescribe", true}});
    std::string error;
    // Starts as true, so that only a callback without keys can make the check below pass.
    bool described = true;
    stream.DescribeStream(LoopbackPeers::STREAM, [&](const auto& keys, const std::string& e) {
        described = keys.has_value();
        error = e;
    });
    Settle();
    EXPECT_FALSE(described);
    EXPECT_NE(error.find("ResourceNotFoundException"), std::string::npos) << error;
}

TEST_F(PeersTest, ForgedSignaturesAreRefusedByTheProxy)
{
    // The proxy must really check: a request signed with a wrong secret is refused.
    IdentityPoolClient identity(http, peers.IdentityUrl(), LoopbackPeers::POOL_ID);
    std::optional<IdentityPoolClient::Credentials> credentials;
    identity.GetCredentials([&](const auto& c, const std::string&) { credentials = c; });
    Settle();
    ASSERT_TRUE(credentials);
    // Only the secret is altered. The access key id and session token remain those the peers
    // issued, so the refusal can come only from the signature.
    credentials->secretAccessKey += "x";
    engine::net::Request request;
    request.method = "POST";
    request.url = peers.StreamUrl();
    request.headers = {{"Content-Type", "application/x-amz-json-1.1"},
                       {"X-Amz-Target", "Kinesis_20131202.DescribeStream"}};
    request.body = R"({"StreamName":"velorn-prototype-datastream"})";
    // Signing comes last, because the signature covers the method, URL, headers and body; changing
    // a signed part afterwards would spoil it for another reason than the one tested.
    engine::net::SigV4Signer("us-west-2", "kinesis").Sign(request, *credentials, std::chrono::system_clock::now());
    engine::net::Response answer;
    // Sent directly, since the stream client would sign the request itself with its own
    // credentials.
    http.Send(request, [&](const auto& r) { answer = r; });
    Settle();
    EXPECT_EQ(answer.status, 403);
    EXPECT_EQ(peers.Received()["stream"].back()["verdict"], "InvalidSignatureException");
}

TEST_F(PeersTest, GameAnalyticsEventsAreGzippedSignedAndWaitForInit)
{
    GameAnalyticsClient ga(http, peers.GameAnalyticsUrl(), LoopbackPeers::GA_KEY, LoopbackPeers::GA_SECRET, "user-1");
    using Status = GameAnalyticsClient::ProgressionStatus;
    // Both events are added before the service has answered the init request, so they must wait in
    // the queue. The first Settle delivers the init answer and then the events, while the design
    // event added later finds the client ready.
    ga.AddProgressionEvent(Status::Start, "Level_3", "Stage_1", "Level_Progress", std::nullopt);
    ga.AddProgressionEvent(Status::Complete, "Level_3", "Stage_1", "Level_Progress", 0);
    EXPECT_FALSE(ga.IsInitialized());
    Settle();
    EXPECT_TRUE(ga.IsInitialized());
    ga.AddDesignEvent("Ads:Event");
    Settle();
    EXPECT_EQ(ga.QueuedEvents(), 0u);

    auto log = peers.Received()["ga"];
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0]["kind"], "init");
    // Collects the events of all batches in order, so the test does not depend on how many
    // requests carried them.
    std::vector<nlohmann::json> events;
    for (const auto& entry : log)
    {
        EXPECT_EQ(entry["verdict"], "ok") << entry.dump();
        EXPECT_TRUE(entry["hmacValid"].get<bool>());
        EXPECT_EQ(entry["contentEncoding"], "gzip");
        if (entry["kind"] == "events")
            for (const auto& e : entry["body"]) events.push_back(e);
    }
    // The two progressions and the design event, preceded by the user event that the client adds
    // for the session.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["category"], "user");
    EXPECT_EQ(events[1]["event_id"], "Start:Level_3:Stage_1:Level_Progress");
    EXPECT_FALSE(events[1].contains("score"));
    EXPECT_EQ(events[2]["event_id"], "Complete:Level_3:Stage_1:Level_Progress");
    EXPECT_EQ(events[2]["score"], 0);
    EXPECT_EQ(events[2]["attempt_num"], 1);
    EXPECT_EQ(events[3]["category"], "design");
    EXPECT_EQ(events[3]["event_id"], "Ads:Event");

    // The Authorization is the Base64 HMAC of exactly the compressed bytes.
    auto request = ga.MakeRequest("events", nlohmann::json::array({{{"category", "design"}}}));
    EXPECT_EQ(engine::Gzip::Decompress(request.body), R"([{"category":"design"}])");
    std::string authorization;
    for (const auto& [name, value] : request.headers)
        if (name == "Authorization") authorization = value;
    EXPECT_EQ(authorization, engine::Base64::Encode(
                                 engine::net::Crypto::HmacSha256(LoopbackPeers::GA_SECRET, request.body)));
}

TEST_F(PeersTest, GameAnalyticsKeepsEventsTheServiceRefusedWithAWrongKey)
{
    // The key is known but the secret is wrong, so the init request's HMAC does not match and the
    // client never becomes ready.
    GameAnalyticsClient ga(http, peers.GameAnalyticsUrl(), LoopbackPeers::GA_KEY, "wrong-secret", "user-1");
    ga.AddDesignEvent("Ads:Event");
    Settle();
    EXPECT_FALSE(ga.IsInitialized());
    EXPECT_EQ(ga.QueuedEvents(), 2u) << "the session's user event and the design event wait";
    auto log = peers.Received()["ga"];
    // Only the init request went out: no event is sent without a successful init, and init is not
    // tried again within this Settle.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0]["hmacValid"].get<bool>());
}

TEST_F(PeersTest, AppEventsActivationAndCustomEventsAsForms)
{
    AppEventsClient app(http, peers.AppEventsUrl(), LoopbackPeers::APP_ID, LoopbackPeers::APP_TOKEN, "XZanon");
    app.LogEvent("before_init", std::nullopt, nullptr); // dropped: not initialised yet
    bool completed = false;
    // The callback runs before Initialize returns, since completed is checked without a Settle. It
    // reads IsInitialized itself, so the client must be marked ready before it calls back.
    app.Initialize([&] { completed = app.IsInitialized(); });
    EXPECT_TRUE(completed);
    app.ActivateApp();
    app.LogEvent("sound_toggled", std::nullopt, {{"status", "off"}, {"count", 2}});
    Settle();
    auto log = peers.Received()["appEvents"];
    // One activation and one custom event; the event logged before Initialize is not kept for
    // later, or there would be three.
    ASSERT_EQ(log.size(), 2u);
    for (const auto& entry : log)
    {
        EXPECT_EQ(entry["verdict"], "ok") << entry.dump();
        EXPECT_EQ(entry["contentType"], "application/x-www-form-urlencoded");
        EXPECT_EQ(entry["fields"]["anon_id"], "XZanon");
    }
    EXPECT_EQ(log[0]["fields"]["event"], "MOBILE_APP_INSTALL");
    EXPECT_EQ(log[1]["fields"]["event"], "CUSTOM_APP_EVENTS");
    ASSERT_EQ(log[1]["customEvents"].size(), 1u);
    EXPECT_EQ(log[1]["customEvents"][0]["_eventName"], "sound_toggled");
    EXPECT_EQ(log[1]["customEvents"][0]["status"], "off");
    // The post is a form, but the event's parameters keep their types inside it: the count arrives
    // as the number 2, not as text.
    EXPECT_EQ(log[1]["customEvents"][0]["count"], 2);

    AppEventsClient unconfigured(http, peers.AppEventsUrl(), LoopbackPeers::APP_ID, "", "XZanon");
    // Initialize accepts a null callback. This client stays uninitialised, so its activation below
    // sends nothing and the log keeps its two entries.
    unconfigured.Initialize(nullptr);
    EXPECT_FALSE(unconfigured.IsInitialized());
    unconfigured.ActivateApp();
    Settle();
    EXPECT_EQ(peers.Received()["appEvents"].size(), 2u);
}

TEST_F(PeersTest, SuspendPostCarriesTheTextFormEncoded)
{
    SuspendEndpointClient suspend(http, peers.SuspendUrl());
    // The text is made of characters that form encoding must escape: a bare & would end the field,
    // a bare + would be read as a space, and % starts an escape. It also has quotes, line breaks
    // and a two-byte UTF-8 letter, and must come back byte for byte.
    std::string text = "{\"a\":\"x & y = z%\"}\n{\"b\":\"\xc3\xa9 +\"}\n";
    // Empty until the callback runs, so a post that never reports fails the first check. For the
    // second post the earlier true would remain and fail the check for false.
    std::optional<bool> delivered;
    suspend.Post(text, [&](bool ok) { delivered = ok; });
    Settle();
    EXPECT_EQ(delivered, true);
    peers.SetBehaviour({{"failSuspend", 1}});
    suspend.Post(text, [&](bool ok) { delivered = ok; });
    Settle();
    EXPECT_EQ(delivered, false);
    auto log = peers.Received()["suspend"];
    // Two posts give two entries: the client reports the failed one to its caller and does not
    // send it again by itself.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["verdict"], "ok");
    EXPECT_EQ(log[0]["text"], text);
}
