/*
 * Turns progression and design events into JSON, queues them and posts them in compressed, signed
 * batches. New events enter through Enqueue; until the service has answered the init call they
 * only wait, and each new one makes sure that call is under way. Its success sets m_initialized
 * and starts SendQueued, which later events and each settled batch call again. No timer is
 * involved: after a failed init or an undelivered batch, the next event is what tries again.
 */
#include "analytics/providers/GameAnalyticsClient.h"

#include "engine/device/Application.h"
#include "analytics/VendorID.h"
#include "analytics/providers/AnalyticsSettings.h"
#include "analytics/providers/ServiceAnswer.h"
#include "engine/device/Log.h"
#include "engine/net/Crypto.h"
#include "engine/codec/Base64.h"
#include "engine/net/Encoding.h"
#include "engine/codec/Gzip.h"

#include <chrono>
#include <memory>

namespace VLAnalytics
{
namespace
{
// Uses the wall clock, not a steady one, because the result is compared with the server's time and
// sent as a timestamp.
long long NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const char* StatusText(GameAnalyticsClient::ProgressionStatus status)
{
    switch (status)
    {
    case GameAnalyticsClient::ProgressionStatus::Complete: return "Complete";
    case GameAnalyticsClient::ProgressionStatus::Fail: return "Fail";
    default: return "Start";
    }
}
} // namespace

namespace
{
std::unique_ptr<GameAnalyticsClient> s_shared;
// Tells "not tried yet" from "tried, but the service is off"; s_shared is null in both cases.
bool s_sharedTried = false;
} // namespace

GameAnalyticsClient* GameAnalyticsClient::Shared()
{
    if (!s_sharedTried)
    {
        s_sharedTried = true;
        const auto& settings = AnalyticsSettings::Current();
        if (settings.HasGameAnalytics())
            s_shared = std::make_unique<GameAnalyticsClient>(engine::net::HttpClient::Shared(),
                                                             settings.GameAnalyticsEndpoint(), settings.GameKey(),
                                                             settings.GameSecretKey(), VendorID::get());
        if (s_shared) s_shared->KeepUnsentEvents();
        else
            engine::Log::Info(std::string("analytics: the game-analytics service is off: no ") +
                              (settings.GameSecretKey().empty() ? "secret key" : "endpoint or game key") +
                              " in the settings");
    }
    return s_shared.get();
}

// Destroys the client, so a pointer obtained from Shared earlier must not be used afterwards. The
// next Shared call reads the settings again.
void GameAnalyticsClient::ResetShared()
{
    s_shared.reset();
    s_sharedTried = false;
}

GameAnalyticsClient::GameAnalyticsClient(engine::net::HttpClient& http, std::string endpoint, std::string gameKey,
                                         std::string secretKey, std::string userId)
    : m_http(http), m_endpoint(std::move(endpoint)), m_gameKey(std::move(gameKey)), m_secretKey(std::move(secretKey)),
      m_userId(std::move(userId)), m_sessionId(engine::net::Crypto::RandomUuid())
{
    while (!m_endpoint.empty() && m_endpoint.back() == '/') m_endpoint.pop_back();
    // The session opens with a user event, made now so that it comes after what earlier runs
    // left unsent and before everything of this session.
    m_queue.Push(Annotated({{"category", "user"}}));
}

engine::net::Request GameAnalyticsClient::MakeRequest(const std::string& route, const nlohmann::json& body) const
{
    engine::net::Request request;
    request.method = "POST";
    request.url = m_endpoint + "/v2/" + m_gameKey + "/" + route;
    // The body is compressed before the headers are built because the signature covers these exact
    // bytes; changing the body after signing would make the Authorization header wrong.
    request.body = engine::Gzip::Compress(body.dump());
    request.headers = {{"Content-Type", "application/json"},
                       {"Content-Encoding", "gzip"},
                       {"Authorization", engine::Base64::Encode(
                                             engine::net::Crypto::HmacSha256(m_secretKey, request.body))}};
    return request;
}

void GameAnalyticsClient::Initialize()
{
    // Enqueue calls this for every event until init succeeds, so calls during a running init, or
    // after the game was switched off, must do nothing.
    if (m_initialized || m_initializing || m_disabled) return;
    m_initializing = true;
    nlohmann::json body = {{"platform", "android"}, {"os_version", "android 13"}, {"sdk_version", SDK_VERSION}};
    m_http.Send(MakeRequest("init", body), m_guard.Wrap([this](const engine::net::Response& response) {
        m_initializing = false;
        if (!response.Ok())
        {
            engine::Log::Warning("analytics: game-analytics init failed: " +
                                 ServiceAnswer::Describe(response));
            return; // tried again with the next event
        }
        try
        {
            auto answer = nlohmann::json::parse(response.body);
            // A missing "enabled" field counts as switched on; only an explicit false clears the
            // queue and stops later events.
            if (!answer.value("enabled", true))
            {
                m_disabled = true;
                m_queue.Clear();
                engine::Log::Info("analytics: the game-analytics service has this game switched off");
                return;
            }
            // The offset is added to later local timestamps: with a server time of 1000 and a
            // local time of 940 it is 60, and an event made at local 950 is stamped 1010. Events
            // made before this answer keep the stamp they got.
            if (answer.contains("server_ts") && answer["server_ts"].is_number())
                m_serverOffsetSeconds = answer["server_ts"].get<long long>() - NowSeconds();
        }
        catch (const nlohmann::json::exception&)
        {
        }
        // Also reached when the body could not be parsed: a successful status is enough to begin
        // sending, and the clock offset then stays unchanged.
        m_initialized = true;
        SendQueued();
    }));
}

// Runs when the event is made, not when it is sent, so an event that waits or is sent again keeps
// its original time and session id.
nlohmann::json GameAnalyticsClient::Annotated(nlohmann::json event) const
{
    event["v"] = 2;
    event["user_id"] = m_userId;
    event["client_ts"] = NowSeconds() + m_serverOffsetSeconds;
    event["sdk_version"] = SDK_VERSION;
    event["os_version"] = "android 13";
    event["manufacturer"] = "unknown";
    event["device"] = engine::Device::Model();
    event["platform"] = "android";
    event["session_id"] = m_sessionId;
    event["session_num"] = 1;
    event["build"] = engine::Application::Version();
    return event;
}

void GameAnalyticsClient::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                              const std::string& progression02, const std::string& progression03,
                                              std::optional<int> score)
{
    // Empty parts are left out together with their colon: "Level_1", "Stage_2" and an empty third
    // part give "Level_1:Stage_2", and a failure is reported as "Fail:Level_1:Stage_2".
    std::string id = progression01;
    if (!progression02.empty()) id += ":" + progression02;
    if (!progression03.empty()) id += ":" + progression03;
    nlohmann::json event = {{"category", "progression"}, {"event_id", std::string(StatusText(status)) + ":" + id}};
    if (status != ProgressionStatus::Start)
    {
        // A new id starts at 0, so its first finish is attempt 1. Fail, Fail, Complete gives 1, 2,
        // 3; the completion then erases the count and the next finish is 1 again. Starts are not
        // counted.
        int attempt = ++m_attempts[id];
        event["attempt_num"] = attempt;
        if (status == ProgressionStatus::Complete) m_attempts.erase(id);
    }
    // Tests whether a score was given, not its value, so a score of 0 is still sent.
    if (score) event["score"] = *score;
    Enqueue(Annotated(std::move(event)));
}

void GameAnalyticsClient::AddDesignEvent(const std::string& eventId, std::optional<double> value)
{
    nlohmann::json event = {{"category", "design"}, {"event_id", eventId}};
    if (value) event["value"] = *value;
    Enqueue(Annotated(std::move(event)));
}

void GameAnalyticsClient::Enqueue(nlohmann::json event)
{
    if (m_disabled) return;
    // Queued before either call below, so that a batch started now can include it and a failed
    // init leaves it waiting.
    m_queue.Push(std::move(event));
    if (!m_initialized)
        Initialize();
    else
        SendQueued();
}

void GameAnalyticsClient::SendQueued()
{
    if (m_queue.InFlight() || m_queue.Empty()) return;
    nlohmann::json body = nlohmann::json::array();
    // With 250 events waiting, the batches hold 100, 100 and 50, each sent after the previous one
    // is answered.
    for (auto& event : m_queue.TakeOldest(MAX_EVENTS_PER_BATCH)) body.push_back(std::move(event));
    if (body.empty())
    {
        // What was stored could not be read and is gone; what follows may be fine.
        if (!m_queue.Empty()) SendQueued();
        return;
    }
    engine::net::Request request = MakeRequest("events", body);
    request.sendOnce = true; // events the service took must not arrive twice through the transport
    m_http.Send(std::move(request), m_guard.Wrap([this](const engine::net::Response& response) {
        // Transport errors, 5xx and 429 may pass, so the batch is kept. Another refusal, such as
        // 400, would probably meet the same events again and hold up everything behind them.
        bool retry = !response.error.empty() || response.status >= 500 || response.status == 429;
        if (!response.Ok())
        {
            engine::Log::Warning("analytics: game-analytics events " + std::string(retry ? "not delivered" : "rejected") +
                                 ": " + ServiceAnswer::Describe(response));
        }
        if (retry)
        {
            // They stay first in the queue and go with the next event or the next run.
            m_queue.Release();
            return;
        }
        // Reached for accepted and for rejected batches alike; both leave the queue here, which
        // frees SendQueued to take the next one.
        m_queue.Confirm();
        SendQueued();
    }));
}
} // namespace VLAnalytics
