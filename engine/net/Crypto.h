#pragma once
#include <string>
#include <string_view>

namespace engine::net
{
// Message digests and MACs through OpenSSL. Every result is the raw digest bytes;
// Encoding::Hex or Base64::Encode turn them into text.
class Crypto
{
public:
    static std::string Sha256(std::string_view data);
    static std::string HmacSha256(std::string_view key, std::string_view data);
    static std::string Md5(std::string_view data);
    // Bytes from the system's cryptographic generator.
    static std::string RandomBytes(size_t count);
    // A random (version 4) UUID in its 36-character hyphenated lower-case form.
    static std::string RandomUuid();
};
} // namespace engine::net
