/*
 * Signs HTTP requests with AWS Signature Version 4. Sign adds the host, date and token headers,
 * reduces the request to a canonical text, hashes that into the string to sign, and appends an
 * Authorization header made with a key derived for the day, region and service. The receiver
 * rebuilds the same text, so a single differing byte breaks the signature. The method, URL,
 * headers and body must therefore be final before signing, and the signed parts must not change
 * afterwards.
 */
#include "engine/net/SigV4Signer.h"

#include "engine/net/Crypto.h"
#include "engine/net/Encoding.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <vector>

namespace engine::net
{
namespace
{
constexpr const char* ALGORITHM = "AWS4-HMAC-SHA256";

struct UrlParts
{
    std::string scheme;
    std::string authority;
    std::string path;
    std::string query;
};

UrlParts SplitUrl(const std::string& url)
{
    UrlParts parts;
    size_t rest = 0;
    if (size_t schemeEnd = url.find("://"); schemeEnd != std::string::npos)
    {
        parts.scheme = url.substr(0, schemeEnd);
        rest = schemeEnd + 3;
    }
    size_t pathStart = url.find_first_of("/?", rest);
    parts.authority = url.substr(rest, pathStart == std::string::npos ? std::string::npos : pathStart - rest);
    if (pathStart == std::string::npos) return parts;
    size_t queryStart = url.find('?', pathStart);
    parts.path = url.substr(pathStart, queryStart == std::string::npos ? std::string::npos : queryStart - pathStart);
    if (queryStart != std::string::npos) parts.query = url.substr(queryStart + 1);
    return parts;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Trims the value and collapses runs of blanks into one.
std::string CanonicalHeaderValue(const std::string& value)
{
    std::string out;
    bool blank = false;
    for (char c : value)
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            // A blank is only remembered here and written before the next visible character, which
            // drops leading and trailing ones: "  a  b " becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
    return out;
}

// Removes "." and ".." segments and empty segments, keeping a trailing slash.
std::string CanonicalPath(const std::string& rawPath)
{
    if (rawPath.empty()) return "/";
    std::vector<std::string> segments;
    size_t start = 0;
    // The <= allows one last, empty segment after a trailing slash; it is skipped below.
    while (start <= rawPath.size())
    {
        size_t end = rawPath.find('/', start);
        if (end == std::string::npos) end = rawPath.size();
        std::string segment = rawPath.substr(start, end - start);
        if (segment == "..")
        {
            // A ".." at the root has nothing to remove and is ignored.
            if (!segments.empty()) segments.pop_back();
        }
        else if (!segment.empty() && segment != ".")
        {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    bool trailingSlash = rawPath.back() == '/' || rawPath.ends_with("/.") || rawPath.ends_with("/..");
    std::string out;
    // Segments are encoded as they stand in the URL, without decoding first, so an existing "%20"
    // becomes "%2520". "/a//b/../my%20c/" gives "/a/my%2520c/".
    for (const auto& segment : segments) out += "/" + Encoding::UriEncode(segment);
    if (out.empty()) return "/";
    if (trailingSlash) out += "/";
    return out;
}

std::string CanonicalQuery(const std::string& query)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start < query.size())
    {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string item = query.substr(start, end - start);
        if (!item.empty())
        {
            size_t equals = item.find('=');
            std::string name = item.substr(0, equals);
            std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
            // Decoding first brings differently escaped input to one form: "%7e" and "~" both end
            // up as "~". A literal "+" isn't taken as a space and becomes "%2B".
            pairs.emplace_back(Encoding::UriEncode(Encoding::UriDecode(name)),
                               Encoding::UriEncode(Encoding::UriDecode(value)));
        }
        start = end + 1;
    }
    // Sorted after encoding, by name and then value, so "b=2&a=1&a" gives "a=&a=1&b=2".
    std::sort(pairs.begin(), pairs.end());
    std::string out;
    for (const auto& [name, value] : pairs)
    {
        if (!out.empty()) out.push_back('&');
        out += name + "=" + value;
    }
    return out;
}

// Only the request's names are lowered; lowerName must already be lower case.
bool HasHeader(const Request& request, const std::string& lowerName)
{
    return std::any_of(request.headers.begin(), request.headers.end(),
                       [&](const auto& header) { return Lower(header.first) == lowerName; });
}
} // namespace

SigV4Signer::SigV4Signer(std::string region, std::string service)
    : m_region(std::move(region)), m_service(std::move(service))
{
}

// Formats UTC as YYYYMMDDTHHMMSSZ. StringToSign and Sign take the first 8 characters as the date.
std::string SigV4Signer::AmzDate(std::chrono::system_clock::time_point time)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string SigV4Signer::HostOf(const std::string& url)
{
    UrlParts parts = SplitUrl(url);
    std::string host = Lower(parts.authority);
    // User information before "@" isn't part of the host.
    if (size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // A default port is dropped but others stay: with https, "Shop:443" gives "shop" and
    // "Shop:8443" gives "shop:8443".
    if ((parts.scheme == "https" && host.ends_with(":443")) || (parts.scheme == "http" && host.ends_with(":80")))
        host = host.substr(0, host.rfind(':'));
    return host;
}

std::string SigV4Signer::CanonicalRequest(const Request& request, std::string* signedHeaders)
{
    UrlParts parts = SplitUrl(request.url);

    // Headers sorted by lower-case name; a repeated header joins its values with ",", in order.
    std::map<std::string, std::vector<std::string>> headers;
    // The map supplies the sorted order, and lowering the names merges "X-A" and "x-a" into one
    // entry.
    for (const auto& [name, value] : request.headers) headers[Lower(name)].push_back(CanonicalHeaderValue(value));

    std::string canonicalHeaders;
    std::string names;
    for (const auto& [name, values] : headers)
    {
        canonicalHeaders += name + ":";
        for (size_t i = 0; i < values.size(); ++i) canonicalHeaders += (i ? "," : "") + values[i];
        canonicalHeaders += "\n";
        names += (names.empty() ? "" : ";") + name;
    }
    // Handed back so that the Authorization header lists exactly the names signed here, in the
    // same order; null if the caller doesn't need them.
    if (signedHeaders) *signedHeaders = names;

    // Each header line already ends in a newline, so the extra one leaves the blank line the
    // format requires before the name list.
    return request.method + "\n" + CanonicalPath(parts.path) + "\n" + CanonicalQuery(parts.query) + "\n" +
           canonicalHeaders + "\n" + names + "\n" + Encoding::Hex(Crypto::Sha256(request.body));
}

std::string SigV4Signer::StringToSign(const std::string& amzDate, const std::string& canonicalRequest) const
{
    std::string scope = amzDate.substr(0, 8) + "/" + m_region + "/" + m_service + "/aws4_request";
    return std::string(ALGORITHM) + "\n" + amzDate + "\n" + scope + "\n" +
           Encoding::Hex(Crypto::Sha256(canonicalRequest));
}

std::string SigV4Signer::SigningKey(const std::string& secretAccessKey, const std::string& date) const
{
    // Each step's raw 32-byte result is the next step's key; turning it into hex in between would
    // give a different key. The secret enters only here, and the result is valid for one date,
    // region and service.
    std::string key = Crypto::HmacSha256("AWS4" + secretAccessKey, date);
    key = Crypto::HmacSha256(key, m_region);
    key = Crypto::HmacSha256(key, m_service);
    return Crypto::HmacSha256(key, "aws4_request");
}

// Expects a request not signed before: the date and Authorization headers are appended without
// looking for existing ones, so a second call would duplicate them and sign the old Authorization.
void SigV4Signer::Sign(Request& request, const SigningCredentials& credentials,
                       std::chrono::system_clock::time_point now) const
{
    std::string amzDate = AmzDate(now);
    // Cut from the same timestamp, so the key, scope and date header agree even around midnight.
    std::string date = amzDate.substr(0, 8);
    // An explicit Host header makes the host sent the same as the host signed.
    if (!HasHeader(request, "host")) request.headers.emplace_back("Host", HostOf(request.url));
    request.headers.emplace_back("X-Amz-Date", amzDate);
    if (!credentials.sessionToken.empty()) request.headers.emplace_back("X-Amz-Security-Token", credentials.sessionToken);

    std::string signedHeaders;
    std::string canonical = CanonicalRequest(request, &signedHeaders);
    std::string signature =
        Encoding::Hex(Crypto::HmacSha256(SigningKey(credentials.secretAccessKey, date), StringToSign(amzDate, canonical)));
    // Added after the canonical request is built, because the signature can't cover itself.
    request.headers.emplace_back("Authorization", std::string(ALGORITHM) + " Credential=" + credentials.accessKeyId +
                                                      "/" + date + "/" + m_region + "/" + m_service +
                                                      "/aws4_request, SignedHeaders=" + signedHeaders +
                                                      ", Signature=" + signature);
}
} // namespace engine::net
