#pragma once
#include "engine/net/HttpClient.h"
#include "engine/net/LifeGuard.h"
#include "engine/net/SigV4Signer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VLAnalytics
{
// Temporary credentials from the identity pool, for signing the event-stream calls:
// GetId once, then GetCredentialsForIdentity whenever the cached credentials are missing or
// close to their expiration. Both calls are unsigned JSON 1.1 requests.
class IdentityPoolClient
{
public:
    using Credentials = engine::net::SigningCredentials;
    // Credentials, or none with the reason.
    using Callback = std::function<void(const std::optional<Credentials>&, const std::string& error)>;
    // Credentials closer than this to their expiration are renewed before use.
    static constexpr std::chrono::seconds REFRESH_MARGIN{300};

    IdentityPoolClient(engine::net::HttpClient& http, std::string endpoint, std::string poolId);

    // Calls back from a later DispatchCompletions (or at once when valid credentials are cached).
    // Calls made while a fetch is under way share its result.
    void GetCredentials(Callback onDone);
    // Forgets the cached credentials (the stream said they are no longer good).
    void Invalidate();
    bool HasFreshCredentials() const;
    const std::string& IdentityId() const { return m_identityId; }

    // The expiration field as epoch seconds: a JSON number in any form (1.7e9 included) or a
    // numeric text; none when absent or not a number.
    static std::optional<double> ParseExpiration(const nlohmann::json& value);

private:
    void Fetch();
    void RequestCredentials();
    void Finish(const std::optional<Credentials>& credentials, const std::string& error);
    engine::net::Request JsonRequest(const std::string& target, const nlohmann::json& body) const;

    engine::net::HttpClient& m_http;
    std::string m_endpoint;
    std::string m_poolId;
    std::string m_identityId;
    std::optional<Credentials> m_credentials;
    std::chrono::system_clock::time_point m_expiration{};
    std::vector<Callback> m_waiting;
    bool m_fetching = false;
    engine::net::LifeGuard m_guard; // last: completions stop before the members go
};
} // namespace VLAnalytics
