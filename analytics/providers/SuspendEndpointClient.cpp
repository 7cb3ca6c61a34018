#include "analytics/providers/SuspendEndpointClient.h"

#include "analytics/providers/ServiceAnswer.h"
#include "engine/device/Log.h"
#include "engine/net/Encoding.h"

namespace VLAnalytics
{
SuspendEndpointClient::SuspendEndpointClient(engine::net::HttpClient& http, std::string url)
    : m_http(http), m_url(std::move(url))
{
}

void SuspendEndpointClient::Post(const std::string& text, std::function<void(bool delivered)> onDone)
{
    engine::net::Request request;
    request.method = "POST";
    request.url = m_url;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = engine::net::Encoding::UriEncode(text);
    // The suspending process may be stopped any moment: keep the wait short.
    request.timeout = std::chrono::milliseconds(10000);
    request.sendOnce = true; // the records may have been taken even if the answer is lost
    m_http.Send(std::move(request), m_guard.Wrap([onDone = std::move(onDone)](const engine::net::Response& response) {
        if (!response.Ok())
            engine::Log::Warning("analytics: records not delivered to the suspend endpoint: " +
                                 ServiceAnswer::Describe(response));
        if (onDone) onDone(response.Ok());
    }));
}
} // namespace VLAnalytics
