#pragma once
#include "engine/net/HttpClient.h"
#include "engine/net/LifeGuard.h"

#include <functional>
#include <string>

namespace VLAnalytics
{
// The endpoint records go to while the application suspends: one POST of the text,
// form-encoded as UTF-8 (content type application/x-www-form-urlencoded).
class SuspendEndpointClient
{
public:
    SuspendEndpointClient(engine::net::HttpClient& http, std::string url);

    // onDone(delivered) runs from a later DispatchCompletions.
    void Post(const std::string& text, std::function<void(bool delivered)> onDone);

private:
    engine::net::HttpClient& m_http;
    std::string m_url;
    engine::net::LifeGuard m_guard;
};
} // namespace VLAnalytics
