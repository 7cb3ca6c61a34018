#pragma once
#include "analytics/providers/UnsentEventQueue.h"
#include "core/save/BucketAnalyticsProviderLocalStorage.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LifeGuard.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <optional>
#include <string>

namespace VLAnalytics
{
// The game-analytics service's REST API: an init call, then batches of events. Every body
// is sent gzip-compressed and carries, as Authorization, the Base64 HMAC-SHA256 of the bytes
// sent, keyed with the game's secret key. Events go out in the order they were made, one request
// at a time, and stay queued until the service answers for them.
class GameAnalyticsClient
{
public:
    enum class ProgressionStatus { Start, Complete, Fail };

    static constexpr const char* SDK_VERSION = "rest api v2";
    // Events kept while the service cannot be reached; beyond this the oldest go.
    static constexpr size_t MAX_QUEUED_EVENTS = 500;
    // Events in one request; more wait for its answer.
    static constexpr size_t MAX_EVENTS_PER_BATCH = 100;

    GameAnalyticsClient(engine::net::HttpClient& http, std::string endpoint, std::string gameKey,
                        std::string secretKey, std::string userId);

    // The game's client, made from the current analytics settings on first use; null (said once
    // in the log) when the settings lack the endpoint, game key or secret key. Its unsent events
    // are kept in the save store and go out, oldest first, in the next run.
    static GameAnalyticsClient* Shared();
    static void ResetShared();

    // Sends the init call; events added before it answers wait and go out after it.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }

    // "Start:Level_1:Stage_2:Level_Progress"-style ids from up to three progression parts;
    // the score is attached only when given.
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02, const std::string& progression03,
                             std::optional<int> score);
    void AddDesignEvent(const std::string& eventId, std::optional<double> value = std::nullopt);

    size_t QueuedEvents() const { return m_queue.Size(); }
    // Keeps the unsent events in the save store (see UnsentEventQueue).
    void KeepUnsentEvents() { m_queue.KeepIn(VLCore::BucketAnalyticsProviderLocalStorage::KEY_GAME_ANALYTICS_UNSENT); }

    // The request for a body, compressed and signed (public so the signing can be checked).
    engine::net::Request MakeRequest(const std::string& route, const nlohmann::json& body) const;

private:
    nlohmann::json Annotated(nlohmann::json event) const;
    void Enqueue(nlohmann::json event);
    void SendQueued();

    engine::net::HttpClient& m_http;
    std::string m_endpoint;
    std::string m_gameKey;
    std::string m_secretKey;
    std::string m_userId;
    std::string m_sessionId;
    bool m_initialized = false;
    bool m_initializing = false;
    bool m_disabled = false; // the service said this game is switched off
    long long m_serverOffsetSeconds = 0;
    UnsentEventQueue m_queue{"game-analytics", MAX_QUEUED_EVENTS};
    std::map<std::string, int> m_attempts; // per progression id, since its last completion
    engine::net::LifeGuard m_guard;
};
} // namespace VLAnalytics
