/*
 * Converts bytes to Base64 text and back, three bytes to four characters of six bits each.
 * Encoding sizes the output once and writes whole groups, then a padded last one. Decoding checks
 * the length and padding first, then collects six bits per character through a reverse table and
 * emits a byte whenever eight are ready.
 */
#include "engine/codec/Base64.h"

#include <array>
#include <cstdint>

namespace engine
{
namespace
{
constexpr const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts ALPHABET at compile time; -1 marks bytes that are not in it.
constexpr std::array<int8_t, 256> BuildDecodeTable()
{
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(ALPHABET[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> DECODE_TABLE = BuildDecodeTable();
} // namespace

std::string Base64::Encode(std::string_view bytes)
{
    std::string out;
    Append(bytes, out);
    return out;
}

void Base64::Append(std::string_view bytes, std::string& out)
{
    const size_t start = out.size();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Growing may move the
    // buffer, so bytes must not view into out.
    out.resize(start + (bytes.size() + 2) / 3 * 4);
    char* o = out.data() + start;
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, o += 4)
    {
        const uint32_t group = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        o[0] = ALPHABET[(group >> 18) & 63];
        o[1] = ALPHABET[(group >> 12) & 63];
        o[2] = ALPHABET[(group >> 6) & 63];
        o[3] = ALPHABET[group & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // The missing bytes count as zero bits: "M" becomes "TQ==" and "Ma" becomes "TWE=".
        uint32_t group = uint32_t{in[i]} << 16;
        if (rest == 2) group |= uint32_t{in[i + 1]} << 8;
        o[0] = ALPHABET[(group >> 18) & 63];
        o[1] = ALPHABET[(group >> 12) & 63];
        o[2] = rest == 2 ? ALPHABET[(group >> 6) & 63] : '=';
        o[3] = '=';
    }
}

std::optional<std::string> Base64::Decode(std::string_view text, Padding padding)
{
    size_t end = text.size();
    int pads = 0;
    // Strips two at most; a third "=" stays in the text and fails the table lookup below.
    while (end > 0 && text[end - 1] == '=' && pads < 2)
    {
        --end;
        ++pads;
    }
    // Written padding always makes whole groups; required padding must be written.
    if ((pads > 0 || padding == Padding::Required) && text.size() % 4 != 0) return std::nullopt;
    // One character left over carries only six bits: no byte ends there.
    if (end % 4 == 1) return std::nullopt;

    std::string out;
    // Two or three characters left over give one or two more bytes, hence the extra 2.
    out.reserve(end / 4 * 3 + 2);
    uint32_t buffer = 0;
    int bits = 0;
    for (size_t i = 0; i < end; ++i)
    {
        const int8_t value = DECODE_TABLE[static_cast<uint8_t>(text[i])];
        if (value < 0) return std::nullopt; // includes an "=" before the end
        // Older bits fall off the top harmlessly, since at most the low 12 are still needed.
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // Bits left over are dropped unchecked, so "TR==" also decodes to "M". Empty text gives an
    // empty string, not none.
    return out;
}
} // namespace engine
