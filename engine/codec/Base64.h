#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine
{
// Base64 with the standard alphabet, "=" padding and no line breaks.
class Base64
{
public:
    // How strictly Decode reads the end of the text.
    enum class Padding
    {
        // The length is a multiple of four and "=" fills the last group (stored records).
        Required,
        // The "=" may be left out (values sent by outside services).
        Optional,
    };

    static std::string Encode(std::string_view bytes);
    // Appends the encoded bytes to out.
    static void Append(std::string_view bytes, std::string& out);
    // The bytes, or none when the text has a character outside the alphabet (whitespace
    // included), "=" anywhere but in the last two places, or a length the padding rule refuses.
    static std::optional<std::string> Decode(std::string_view text, Padding padding = Padding::Required);
};
} // namespace engine
