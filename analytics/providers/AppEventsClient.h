#pragma once
#include "analytics/providers/UnsentEventQueue.h"
#include "core/save/BucketAnalyticsProviderLocalStorage.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LifeGuard.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace VLAnalytics
{
// The social network's app-events endpoint: form-encoded posts to "<endpoint>/<app id>/activities"
// with the access token "<app id>|<client token>". Custom events go as event=CUSTOM_APP_EVENTS
// with a custom_events JSON array; an app activation is its own post. Posts go out one at a time
// in the order they were made and stay queued until the service answers for them; the token is
// added when a post is sent and never queued or stored.
class AppEventsClient
{
public:
    AppEventsClient(engine::net::HttpClient& http, std::string endpoint, std::string appId, std::string clientToken,
                    std::string anonymousId);

    // The game's client, made from the current analytics settings on first use; null (said once
    // in the log) when the settings lack the endpoint, app id or client token. Its unsent posts
    // are kept in the save store and go out, oldest first, once the next run's client is initialised.
    static AppEventsClient* Shared();
    static void ResetShared();

    // Only the first call does anything (later ones are ignored, their completion never runs).
    // It finishes at once: the client is initialised when it has everything it needs to post.
    // The completion runs either way and can ask IsInitialized.
    void Initialize(const std::function<void()>& onDone);
    bool IsInitialized() const { return m_initialized; }

    void ActivateApp();
    // parameters: a JSON object of text keys (may be null for none).
    void LogEvent(const std::string& eventName, std::optional<double> valueToSum, const nlohmann::json& parameters);

    size_t QueuedPosts() const { return m_queue.Size(); }
    void KeepUnsentPosts() { m_queue.KeepIn(VLCore::BucketAnalyticsProviderLocalStorage::KEY_APP_EVENTS_UNSENT); }

    static constexpr size_t MAX_QUEUED_POSTS = 500;

private:
    void Post(std::vector<std::pair<std::string, std::string>> fields, const std::string& what);
    void SendNext();

    engine::net::HttpClient& m_http;
    std::string m_endpoint;
    std::string m_appId;
    std::string m_clientToken;
    std::string m_anonymousId;
    bool m_initialized = false;
    bool m_initializeCalled = false;
    UnsentEventQueue m_queue{"app-events", MAX_QUEUED_POSTS}; // {"what", "fields": [[name, value], ...]}
    engine::net::LifeGuard m_guard;
};
} // namespace VLAnalytics
