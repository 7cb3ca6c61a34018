#pragma once
#include <string>
#include <string_view>

namespace engine::net
{
// Message digests and MACs through OpenSSL. Every result is the raw digest bytes;
// Encoding::Hex or Encoding::Base64Encode turn them into text.
class Crypto
{
public:
    static std::string Sha256(std::string_view data);
    static std::string HmacSha256(std::string_view key, std::string_view data);
    static std::string Md5(std::string_view data);
};
} // namespace engine::net
