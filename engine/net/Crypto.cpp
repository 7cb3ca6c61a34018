#include "engine/net/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace engine::net
{
namespace
{
std::string Digest(const EVP_MD* md, std::string_view data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, md, nullptr) != 1)
        throw std::runtime_error("message digest failed");
    return std::string(reinterpret_cast<const char*>(out), length);
}
} // namespace

std::string Crypto::Sha256(std::string_view data) { return Digest(EVP_sha256(), data); }

std::string Crypto::Md5(std::string_view data) { return Digest(EVP_md5(), data); }

std::string Crypto::HmacSha256(std::string_view key, std::string_view data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &length))
        throw std::runtime_error("HMAC-SHA256 failed");
    return std::string(reinterpret_cast<const char*>(out), length);
}
} // namespace engine::net
