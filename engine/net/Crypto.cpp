/*
 * Wraps OpenSSL's one-shot calls for hashing, keyed hashing and random data, with std::string as a
 * plain byte container. The two unkeyed hashes share one helper, and the UUID is formatted from
 * the random bytes. An OpenSSL failure becomes a std::runtime_error, so callers never receive a
 * partial or zero-filled result.
 */
#include "engine/net/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>

namespace engine::net
{
namespace
{
std::string Digest(const EVP_MD* md, std::string_view data)
{
    // Sized for OpenSSL's largest digest; length receives the real size, 32 for SHA-256 or 16 for
    // MD5.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, md, nullptr) != 1)
        throw std::runtime_error("message digest failed");
    // The explicit length is needed because a digest may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(out), length);
}
} // namespace

std::string Crypto::Sha256(std::string_view data) { return Digest(EVP_sha256(), data); }

std::string Crypto::Md5(std::string_view data) { return Digest(EVP_md5(), data); }

std::string Crypto::RandomBytes(size_t count)
{
    std::string out(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(count)) != 1)
        throw std::runtime_error("random generator failed");
    return out;
}

std::string Crypto::RandomUuid()
{
    std::string bytes = RandomBytes(16);
    // Keeps the low nibble and forces the high one, so 0xAB becomes 0x4B; in byte 8 only the top
    // two bits are forced, so 0xFF becomes 0xBF.
    bytes[6] = char((uint8_t(bytes[6]) & 0x0F) | 0x40); // version 4
    bytes[8] = char((uint8_t(bytes[8]) & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < 16; ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(DIGITS[uint8_t(bytes[i]) >> 4]);
        out.push_back(DIGITS[uint8_t(bytes[i]) & 0xF]);
    }
    return out;
}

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
