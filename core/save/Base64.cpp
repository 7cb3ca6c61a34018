/*
 * Converts bytes to Base64 text and back by way of 24-bit groups: three bytes on one side, four
 * 6-bit values on the other. Encode looks characters up in the alphabet, and Decode uses a reverse
 * table built from that same alphabet at compile time, so the two directions cannot drift apart.
 * Decode rejects the whole text at the first fault and never returns a partial result.
 */
#include "core/save/Base64.h"

#include <array>
#include <cstdint>

namespace VLCore
{
namespace
{
// A character's position is its 6-bit value: "A" is 0, "a" is 26, "0" is 52 and "/" is 63.
constexpr const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both marks are negative, so neither can be mistaken for a value from 0 to 63.
constexpr int8_t INVALID = -1;
constexpr int8_t PADDING = -2;

constexpr std::array<int8_t, 256> BuildDecodeTable()
{
    std::array<int8_t, 256> table{};
    // Entries cannot be left at zero, because zero is the value of "A" and unknown characters
    // would then decode.
    for (auto& entry : table) entry = INVALID;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(ALPHABET[i])] = static_cast<int8_t>(i);
    table['='] = PADDING;
    return table;
}
constexpr std::array<int8_t, 256> DECODE_TABLE = BuildDecodeTable();
} // namespace

std::string Base64::Encode(std::string_view bytes)
{
    std::string out;
    // Adding 2 rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // The step through uint8_t prevents sign extension; a negative char would otherwise fill the
    // upper bits and spoil the group.
    auto at = [&bytes](size_t index) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[index])); };
    for (; i + 3 <= bytes.size(); i += 3)
    {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46 and is written "TWFu".
        uint32_t group = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += ALPHABET[(group >> 18) & 63];
        out += ALPHABET[(group >> 12) & 63];
        out += ALPHABET[(group >> 6) & 63];
        out += ALPHABET[group & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 1)
    {
        // One byte fills the first character and two bits of the second: "M" gives 19 and 16,
        // written "TQ==".
        uint32_t group = at(i) << 16;
        out += ALPHABET[(group >> 18) & 63];
        out += ALPHABET[(group >> 12) & 63];
        out += "==";
    }
    else if (rest == 2)
    {
        // Two bytes need three characters: "Ma" gives 19, 22 and 4, written "TWE=".
        uint32_t group = (at(i) << 16) | (at(i + 1) << 8);
        out += ALPHABET[(group >> 18) & 63];
        out += ALPHABET[(group >> 12) & 63];
        out += ALPHABET[(group >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text)
{
    // Empty text passes this test and decodes to an empty string, not to none.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4)
    {
        bool lastGroup = i + 4 == text.size();
        int8_t values[4];
        int padding = 0;
        for (size_t k = 0; k < 4; ++k)
        {
            values[k] = DECODE_TABLE[static_cast<uint8_t>(text[i + k])];
            if (values[k] == INVALID) return std::nullopt;
            if (values[k] == PADDING)
            {
                // "=" only closes the last group, in its last one or two places.
                if (!lastGroup || k < 2) return std::nullopt;
                ++padding;
                // Zero replaces the negative mark, whose set bits would otherwise spread over the
                // group.
                values[k] = 0;
            }
            else if (padding > 0)
                return std::nullopt; // a character after the padding
        }
        uint32_t group = (static_cast<uint32_t>(values[0]) << 18) | (static_cast<uint32_t>(values[1]) << 12) |
                         (static_cast<uint32_t>(values[2]) << 6) | static_cast<uint32_t>(values[3]);
        // A group yields three bytes less its padding, so "TWE=" has one "=" and gives the two
        // bytes "Ma".
        out += static_cast<char>((group >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(group & 0xFF);
    }
    return out;
}
} // namespace VLCore
