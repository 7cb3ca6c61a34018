#include "analytics/providers/AppEventsClient.h"

#include "analytics/providers/ServiceAnswer.h"
#include "analytics/VendorID.h"
#include "analytics/providers/AnalyticsSettings.h"
#include "engine/device/Log.h"
#include "engine/net/Encoding.h"

#include <chrono>
#include <memory>

namespace VLAnalytics
{
namespace
{
std::unique_ptr<AppEventsClient> s_shared;
// Tells "not asked yet" from "asked, and the service is off", which a null s_shared alone cannot.
// Without it, each call to Shared would check the settings and log again.
bool s_sharedTried = false;
} // namespace

AppEventsClient* AppEventsClient::Shared()
{
    if (!s_sharedTried)
    {
        s_sharedTried = true;
        const auto& settings = AnalyticsSettings::Current();
        if (settings.HasAppEvents())
            s_shared = std::make_unique<AppEventsClient>(engine::net::HttpClient::Shared(), settings.AppEventsEndpoint(),
                                                         settings.AppId(), settings.AppClientToken(), VendorID::get());
        if (s_shared) s_shared->KeepUnsentPosts();
        else
            engine::Log::Info(std::string("analytics: the app-events service is off: no ") +
                              (settings.AppClientToken().empty() ? "client token" : "endpoint or app id") +
                              " in the settings");
    }
    return s_shared.get();
}

// Destroys the client, so pointers from earlier Shared calls must no longer be used. The next
// Shared call reads the settings afresh, and the new client needs its own Initialize.
void AppEventsClient::ResetShared()
{
    s_shared.reset();
    s_sharedTried = false;
}

// Trailing slashes are stripped because Post adds its own: "base//" with app id 42 gives
// "base/42/activities".
AppEventsClient::AppEventsClient(engine::net::HttpClient& http, std::string endpoint, std::string appId,
                                 std::string clientToken, std::string anonymousId)
    : m_http(http), m_endpoint(std::move(endpoint)), m_appId(std::move(appId)), m_clientToken(std::move(clientToken)),
      m_anonymousId(std::move(anonymousId))
{
    while (!m_endpoint.empty() && m_endpoint.back() == '/') m_endpoint.pop_back();
}

void AppEventsClient::Initialize(const std::function<void()>& onDone)
{
    if (m_initializeCalled) return;
    m_initializeCalled = true;
    m_initialized = !m_endpoint.empty() && !m_appId.empty() && !m_clientToken.empty();
    // What an earlier run could not send goes first.
    if (m_initialized) SendNext();
    if (onDone) onDone();
}

void AppEventsClient::ActivateApp()
{
    if (!m_initialized) return;
    Post({{"event", "MOBILE_APP_INSTALL"}}, "activation");
}

void AppEventsClient::LogEvent(const std::string& eventName, std::optional<double> valueToSum,
                               const nlohmann::json& parameters)
{
    if (!m_initialized) return;
    nlohmann::json event = nlohmann::json::object();
    if (parameters.is_object())
        for (const auto& [key, value] : parameters.items()) event[key] = value;
    // The reserved names are written after the parameters, so they win over a parameter of the
    // same name.
    event["_eventName"] = eventName;
    event["_logTime"] =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (valueToSum) event["_valueToSum"] = *valueToSum;
    // The array is dumped to text first because a form field can only hold text; Post then
    // form-encodes that text as a whole.
    Post({{"event", "CUSTOM_APP_EVENTS"}, {"custom_events", nlohmann::json::array({event}).dump()}}, eventName);
}

void AppEventsClient::Post(std::vector<std::pair<std::string, std::string>> fields, const std::string& what)
{
    m_queue.Push({{"what", what}, {"fields", fields}});
    SendNext();
}

void AppEventsClient::SendNext()
{
    if (!m_initialized || m_queue.InFlight() || m_queue.Empty()) return;
    std::vector<nlohmann::json> taken = m_queue.TakeOldest(1);
    if (taken.empty())
    {
        // The oldest stored post could not be read and is gone; the next one may be fine.
        if (!m_queue.Empty()) SendNext();
        return;
    }
    nlohmann::json post = std::move(taken.front());
    std::vector<std::pair<std::string, std::string>> fields;
    std::string what;
    try
    {
        what = post.at("what").get<std::string>();
        fields = post.at("fields").get<std::vector<std::pair<std::string, std::string>>>();
    }
    catch (const nlohmann::json::exception&)
    {
        engine::Log::Warning("analytics: a stored app event could not be read; dropped");
        m_queue.Confirm();
        SendNext();
        return;
    }
    fields.emplace_back("advertiser_tracking_enabled", "0");
    fields.emplace_back("application_tracking_enabled", "1");
    fields.emplace_back("anon_id", m_anonymousId);
    fields.emplace_back("access_token", m_appId + "|" + m_clientToken);
    engine::net::Request request;
    request.method = "POST";
    request.url = m_endpoint + "/" + m_appId + "/activities";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = engine::net::Encoding::FormEncode(fields);
    request.sendOnce = true; // an event the service logged must not arrive twice through the transport
    m_http.Send(std::move(request), m_guard.Wrap([this, what](const engine::net::Response& response) {
        bool retry = !response.error.empty() || response.status >= 500 || response.status == 429;
        if (!response.Ok())
            engine::Log::Warning("analytics: app event \"" + what + "\" " + (retry ? "not delivered" : "refused") + ": " +
                                 ServiceAnswer::Describe(response));
        if (retry)
        {
            // It stays first in the queue and goes with the next post or the next run.
            m_queue.Release();
            return;
        }
        m_queue.Confirm();
        SendNext();
    }));
}
} // namespace VLAnalytics
