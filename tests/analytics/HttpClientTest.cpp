/*
 * Drives the HTTP client against loopback peers and checks who runs the completions and when.
 * Requests go out through Send and finish in the background, while their answers wait until the
 * owning thread dispatches them. WaitIdle only waits for the transfers, DispatchCompletions hands
 * over the answers, and RunUntilIdle does both until nothing is left. The last test leaves
 * dispatching to the app's frames, through the shared client and NetPump.
 */
#include "engine/net/HttpClient.h"
#include "engine/net/NetPump.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestApp.h"
#include "tests/support/peers/LoopbackPeers.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace engine::net;
using testing_support::LoopbackPeers;

namespace
{
// The body is sent as given, so callers pass text that is already form encoded, such as "n=0".
Request FormPost(const std::string& url, const std::string& body)
{
    Request request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = body;
    return request;
}
} // namespace

TEST(HttpClient, CompletionsRunOnlyWhenDispatchedOnTheCallingThread)
{
    auto& peers = LoopbackPeers::Shared();
    DARTLINE_SKIP_WITHOUT_PEERS(peers);
    peers.Reset();
    HttpClient client;
    client.SetCertificateAuthorityFile(peers.CaFile());

    std::vector<Response> answers;
    std::thread::id ranOn;
    // The completions write to locals without a lock, which holds only because they run on this
    // thread during the dispatch below.
    for (int i = 0; i < 3; ++i)
        client.Send(FormPost(peers.SuspendUrl(), "n=" + std::to_string(i)), [&](const Response& r) {
            answers.push_back(r);
            ranOn = std::this_thread::get_id();
        });
    ASSERT_TRUE(client.WaitIdle(std::chrono::seconds(20)));
    EXPECT_TRUE(answers.empty()) << "a completion ran before DispatchCompletions";
    EXPECT_EQ(client.DispatchCompletions(), 3u);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    for (const auto& answer : answers)
    {
        EXPECT_TRUE(answer.Ok()) << answer.status << " " << answer.error;
        EXPECT_EQ(answer.Header("content-type"), "application/json");
    }

    auto received = peers.Received()["suspend"];
    ASSERT_EQ(received.size(), 3u);
    // The three requests may arrive in any order, so the bodies are compared as a set; the size
    // check before it catches a duplicate that the set would merge.
    std::set<std::string> bodies;
    for (auto& r : received) bodies.insert(r["body"].get<std::string>());
    EXPECT_EQ(bodies, (std::set<std::string>{"n=0", "n=1", "n=2"}));
}

TEST(HttpClient, TlsPeersAreVerifiedAndFailuresReportedAsErrors)
{
    auto& peers = LoopbackPeers::Shared();
    DARTLINE_SKIP_WITHOUT_PEERS(peers);
    HttpClient client; // the system's authorities do not know the loopback test authority
    Response untrusted, refused, notFound;
    client.Send(FormPost(peers.SuspendUrl(), "x=1"), [&](const Response& r) { untrusted = r; });
    // Nothing is expected to listen on this port. The 5 second timeout is well under the 20 second
    // wait, so even a silent connection ends as an error before the wait gives up.
    Request closed = FormPost("https://127.0.0.1:1/", "x=1");
    closed.timeout = std::chrono::milliseconds(5000);
    client.Send(closed, [&](const Response& r) { refused = r; });
    ASSERT_TRUE(client.RunUntilIdle(std::chrono::seconds(20)));
    EXPECT_FALSE(untrusted.Ok());
    // Status 0 means no HTTP answer came at all; the reason is then in the error text.
    EXPECT_EQ(untrusted.status, 0);
    EXPECT_FALSE(untrusted.error.empty());
    EXPECT_FALSE(refused.Ok());
    EXPECT_FALSE(refused.error.empty());

    // With the authority the same peer answers; an HTTP error status is an answer, not a transport error.
    client.SetCertificateAuthorityFile(peers.CaFile());
    client.Send(FormPost(peers.SuspendUrl() + "-nowhere", "x=1"), [&](const Response& r) { notFound = r; });
    ASSERT_TRUE(client.RunUntilIdle(std::chrono::seconds(20)));
    EXPECT_EQ(notFound.status, 404);
    EXPECT_TRUE(notFound.error.empty());
    EXPECT_FALSE(notFound.Ok());
}

TEST(HttpClient, FollowUpRequestsFromCompletionsAreCarriedThrough)
{
    auto& peers = LoopbackPeers::Shared();
    DARTLINE_SKIP_WITHOUT_PEERS(peers);
    peers.Reset();
    HttpClient client;
    client.SetCertificateAuthorityFile(peers.CaFile());
    int chain = 0;
    // The function captures itself by reference, so it needs a name and must outlive the last
    // answer. The answer to step=0 raises chain to 1 and sends step=1, the next raises it to 2 and
    // sends step=2, and the third raises it to 3 and sends nothing.
    std::function<void(const Response&)> next = [&](const Response& r) {
        if (r.Ok() && ++chain < 3) client.Send(FormPost(peers.SuspendUrl(), "step=" + std::to_string(chain)), next);
    };
    client.Send(FormPost(peers.SuspendUrl(), "step=0"), next);
    ASSERT_TRUE(client.RunUntilIdle(std::chrono::seconds(20)));
    EXPECT_EQ(chain, 3);
    EXPECT_EQ(peers.Received()["suspend"].size(), 3u);
}

namespace
{
// Notes, at its update, whether the answer had arrived by then.
struct UpdateProbe : engine::Component
{
    // Must be set before the first update, which reads through it.
    const bool* answered = nullptr;
    std::vector<bool> seen;
    void OnUpdate() override { seen.push_back(*answered); }
};
using NetPumpTest = testing_support::AppTest;
} // namespace

TEST_F(NetPumpTest, AnswersReachTheGameAtTheStartOfTheNextFrame)
{
    auto& peers = LoopbackPeers::Shared();
    DARTLINE_SKIP_WITHOUT_PEERS(peers);
    peers.Reset();
    HttpClient& shared = HttpClient::Shared();
    shared.SetCertificateAuthorityFile(peers.CaFile());
    App().Service<engine::net::NetPump>();
    bool answered = false;
    auto& probe = engine::SceneObject::Create("Probe").AddComponent<UpdateProbe>();
    probe.answered = &answered;
    // This frame runs before the request exists and records the first entry, false.
    RunFrames(1);

    shared.Send(FormPost(peers.SuspendUrl(), "x=1"), [&](const Response& r) { answered = r.Ok(); });
    // RunUntilIdle would run the completion here and set the flag before the frame under test.
    ASSERT_TRUE(shared.WaitIdle(std::chrono::seconds(10)));
    EXPECT_FALSE(answered) << "an answer waits for the main thread's next frame";
    RunFrames(1);
    EXPECT_TRUE(answered);
    // If the answer were dispatched after the components' updates, the second entry would still be
    // false.
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true})) << "the frame's updates already see the answer";
    // Nothing is left for the quit-time wait.
    EXPECT_TRUE(engine::net::NetPump::FinishPendingRequests(std::chrono::milliseconds(100)));
}
