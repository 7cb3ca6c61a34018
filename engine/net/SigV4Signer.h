#pragma once
#include "engine/net/HttpClient.h"

#include <chrono>
#include <string>

namespace engine::net
{
struct SigningCredentials
{
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string sessionToken; // temporary credentials only; empty otherwise
};

// Request signing with HMAC-SHA256 signature version 4 ("AWS4-HMAC-SHA256"): a canonical
// form of the request, a string to sign scoped to date/region/service, a signing key derived
// from the secret through that scope, and the Authorization header that carries the result.
class SigV4Signer
{
public:
    SigV4Signer(std::string region, std::string service);

    // Adds Host (when absent), X-Amz-Date, X-Amz-Security-Token (temporary credentials) and
    // Authorization. Every header of the request at that moment is signed.
    void Sign(Request& request, const SigningCredentials& credentials,
              std::chrono::system_clock::time_point now) const;

    // The steps, public so they can be checked one by one.
    // Fills signedHeaders with the ";"-joined lower-case names.
    static std::string CanonicalRequest(const Request& request, std::string* signedHeaders);
    std::string StringToSign(const std::string& amzDate, const std::string& canonicalRequest) const;
    std::string SigningKey(const std::string& secretAccessKey, const std::string& date) const;
    static std::string AmzDate(std::chrono::system_clock::time_point time); // "YYYYMMDDTHHMMSSZ"
    // host[:port] as a client sends it (the port only when not the scheme's default).
    static std::string HostOf(const std::string& url);

private:
    std::string m_region;
    std::string m_service;
};
} // namespace engine::net
