/*
 * Converts between raw bytes and the text forms used in URLs, headers and form bodies. The
 * conversions keep no state and work in one pass over their input. Base64 decoding rejects bad
 * input with nullopt, while percent decoding accepts anything and copies what it cannot decode.
 * Form encoding is built on the percent encoder, so a space becomes "%20" there too, not "+".
 */
#include "engine/net/Encoding.h"

#include <array>
#include <cstdint>

namespace engine::net
{
namespace
{
constexpr char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string HexWith(std::string_view bytes, const char* digits)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    // Reading each byte as unsigned keeps c >> 4 within 0 to 15; a signed char of 0x80 or above
    // would give a negative index.
    for (unsigned char c : bytes)
    {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0xF]);
    }
    return out;
}

// Returns -1 for a non-hex character, which UriDecode uses to recognise a malformed escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}
} // namespace

std::string Encoding::Hex(std::string_view bytes) { return HexWith(bytes, "0123456789abcdef"); }

std::string Encoding::HexUpper(std::string_view bytes) { return HexWith(bytes, "0123456789ABCDEF"); }

std::string Encoding::Base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3)
    {
        // The uint8_t casts stop a negative char from sign-extending over its neighbours. "Man"
        // gives 0x4D616E, which splits into 19, 22, 5, 46 and so "TWFu".
        uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        out.push_back(BASE64_ALPHABET[(n >> 18) & 63]);
        out.push_back(BASE64_ALPHABET[(n >> 12) & 63]);
        out.push_back(BASE64_ALPHABET[(n >> 6) & 63]);
        out.push_back(BASE64_ALPHABET[n & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // One or two bytes remain and the missing ones count as zero bits: "M" becomes "TQ==",
        // "Ma" becomes "TWE=".
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out.push_back(BASE64_ALPHABET[(n >> 18) & 63]);
        out.push_back(BASE64_ALPHABET[(n >> 12) & 63]);
        out.push_back(rest == 2 ? BASE64_ALPHABET[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> Encoding::Base64Decode(std::string_view text)
{
    std::array<int, 256> values;
    values.fill(-1);
    for (int i = 0; i < 64; ++i) values[uint8_t(BASE64_ALPHABET[i])] = i;

    size_t end = text.size();
    int padding = 0;
    while (end > 0 && text[end - 1] == '=' && padding < 2)
    {
        --end;
        ++padding;
    }
    // Padding may be left out, but if present it must complete a group of four: "QQ" and "QQ=="
    // decode, "QQ=" does not.
    if (padding > 0 && text.size() % 4 != 0) return std::nullopt;
    // A single leftover character carries 6 bits, too few for a byte.
    if (end % 4 == 1) return std::nullopt;

    std::string out;
    out.reserve(end / 4 * 3 + 2);
    uint32_t buffer = 0;
    int bits = 0;
    for (size_t i = 0; i < end; ++i)
    {
        int v = values[uint8_t(text[i])];
        if (v < 0) return std::nullopt;
        // Old bits fall off the top harmlessly, since at most 12 are unread here. Fewer than 8
        // left at the end are dropped: "TWE=" supplies 18 bits, giving two bytes.
        buffer = (buffer << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

std::string Encoding::UriEncode(std::string_view text, bool keepSlash)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
    {
        if (IsUnreserved(c) || (keepSlash && c == '/'))
        {
            out.push_back(char(c));
        }
        else
        {
            out.push_back('%');
            out.push_back(DIGITS[c >> 4]);
            out.push_back(DIGITS[c & 0xF]);
        }
    }
    return out;
}

std::string Encoding::UriDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must lie inside the text. On a bad escape only the "%" is copied and
        // scanning resumes at the next character, so "%%41" gives "%A".
        if (text[i] == '%' && i + 2 < text.size())
        {
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0)
            {
                out.push_back(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string Encoding::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string out;
    for (const auto& [name, value] : fields)
    {
        // Even an empty name and value add "=", so out is empty only before the first field.
        if (!out.empty()) out.push_back('&');
        out += UriEncode(name);
        out.push_back('=');
        out += UriEncode(value);
    }
    return out;
}
} // namespace engine::net
