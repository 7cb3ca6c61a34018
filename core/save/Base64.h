#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace VLCore
{
// Base64 with the standard alphabet and "=" padding, without line breaks.
class Base64
{
public:
    static std::string Encode(std::string_view bytes);
    // The bytes, or none when the text has a character outside the alphabet, a length that is
    // not a multiple of four, or padding anywhere but at the end.
    static std::optional<std::string> Decode(std::string_view text);
};
} // namespace VLCore
