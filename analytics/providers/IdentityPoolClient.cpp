/*
 * Obtains temporary credentials from the identity pool and caches them until shortly before they
 * expire. A request that finds no fresh credentials joins a waiting list, and the first one starts
 * the fetch: an identity id if none is known, then the credentials for it. Each outcome, good or
 * bad, passes through Finish(), which ends the fetch and answers everyone waiting. The identity id
 * outlives the credentials, so a renewal normally needs just the second call.
 */
#include "analytics/providers/IdentityPoolClient.h"

#include "analytics/providers/ServiceAnswer.h"
#include "engine/device/Log.h"

#include <cmath>

namespace VLAnalytics
{
namespace
{
constexpr const char* TARGET_PREFIX = "AWSCognitoIdentityService.";
} // namespace

IdentityPoolClient::IdentityPoolClient(engine::net::HttpClient& http, std::string endpoint, std::string poolId)
    : m_http(http), m_endpoint(std::move(endpoint)), m_poolId(std::move(poolId))
{
}

std::optional<double> IdentityPoolClient::ParseExpiration(const nlohmann::json& value)
{
    if (value.is_number()) return value.get<double>();
    if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        double seconds = std::strtod(text.c_str(), &end);
        // The text must be a number to its very end: "1.7e9" passes, while "", "12abc" and "inf"
        // give none.
        if (end != text.c_str() && *end == '\0' && std::isfinite(seconds)) return seconds;
    }
    return std::nullopt;
}

// With the margin of 300 seconds, credentials that expire in 200 seconds already count as stale.
bool IdentityPoolClient::HasFreshCredentials() const
{
    return m_credentials && std::chrono::system_clock::now() + REFRESH_MARGIN < m_expiration;
}

// The identity id is kept, so the next fetch goes straight to RequestCredentials().
void IdentityPoolClient::Invalidate() { m_credentials.reset(); }

// With fresh credentials onDone runs before this method returns, so callers must be ready for both
// orders.
void IdentityPoolClient::GetCredentials(Callback onDone)
{
    if (HasFreshCredentials())
    {
        onDone(m_credentials, "");
        return;
    }
    // The callback is listed before the fetch starts, so Finish() is sure to find it.
    m_waiting.push_back(std::move(onDone));
    if (!m_fetching) Fetch();
}

engine::net::Request IdentityPoolClient::JsonRequest(const std::string& target, const nlohmann::json& body) const
{
    engine::net::Request request;
    request.method = "POST";
    request.url = m_endpoint;
    request.headers = {{"Content-Type", "application/x-amz-json-1.1"}, {"X-Amz-Target", TARGET_PREFIX + target}};
    request.body = body.dump();
    return request;
}

void IdentityPoolClient::Fetch()
{
    m_fetching = true;
    if (!m_identityId.empty())
    {
        RequestCredentials();
        return;
    }
    m_http.Send(JsonRequest("GetId", {{"IdentityPoolId", m_poolId}}), m_guard.Wrap([this](const engine::net::Response& response) {
        if (!response.Ok())
        {
            Finish(std::nullopt, "GetId failed: " + ServiceAnswer::Describe(response));
            return;
        }
        try
        {
            // at() throws on a missing field and get() on a wrong type, so both end in the same
            // error as unreadable JSON.
            m_identityId = nlohmann::json::parse(response.body).at("IdentityId").get<std::string>();
        }
        catch (const nlohmann::json::exception&)
        {
            Finish(std::nullopt, "GetId answered without an identity");
            return;
        }
        RequestCredentials();
    }));
}

void IdentityPoolClient::RequestCredentials()
{
    m_http.Send(JsonRequest("GetCredentialsForIdentity", {{"IdentityId", m_identityId}}),
                m_guard.Wrap([this](const engine::net::Response& response) {
                    if (!response.Ok())
                    {
                        // An identity the pool no longer knows is fetched anew next time.
                        if (response.status == 400) m_identityId.clear();
                        Finish(std::nullopt, "GetCredentialsForIdentity failed: " + ServiceAnswer::Describe(response));
                        return;
                    }
                    Credentials credentials;
                    std::optional<double> expiration;
                    try
                    {
                        auto body = nlohmann::json::parse(response.body);
                        const auto& c = body.at("Credentials");
                        credentials.accessKeyId = c.at("AccessKeyId").get<std::string>();
                        credentials.secretAccessKey = c.at("SecretKey").get<std::string>();
                        credentials.sessionToken = c.at("SessionToken").get<std::string>();
                        if (c.contains("Expiration")) expiration = ParseExpiration(c.at("Expiration"));
                    }
                    catch (const nlohmann::json::exception&)
                    {
                        Finish(std::nullopt, "GetCredentialsForIdentity answered without usable credentials");
                        return;
                    }
                    // Without an expiration HasFreshCredentials() could not judge the credentials,
                    // so they are refused, not cached.
                    if (!expiration)
                    {
                        Finish(std::nullopt, "GetCredentialsForIdentity answered without an expiration");
                        return;
                    }
                    // The value is in seconds since the epoch and may have a fraction, hence the
                    // step through a duration of double.
                    m_expiration = std::chrono::system_clock::time_point(
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(*expiration)));
                    m_credentials = credentials;
                    Finish(m_credentials, "");
                }));
}

// The flag is cleared and the list moved out before any callback runs. A callback may therefore
// call GetCredentials() again: it joins a new list and can start a new fetch without disturbing
// this loop.
void IdentityPoolClient::Finish(const std::optional<Credentials>& credentials, const std::string& error)
{
    m_fetching = false;
    if (!credentials) engine::Log::Warning("analytics: identity pool: " + error);
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& callback : waiting) callback(credentials, error);
}
} // namespace VLAnalytics
