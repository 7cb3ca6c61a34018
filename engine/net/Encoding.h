#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net
{
// Text forms of bytes used on the wire: hexadecimal, Base64 and the percent encodings.
class Encoding
{
public:
    static std::string Hex(std::string_view bytes);      // lower case
    static std::string HexUpper(std::string_view bytes);
    static std::string Base64Encode(std::string_view bytes);
    // None when the text is not valid Base64 (padding optional, no whitespace).
    static std::optional<std::string> Base64Decode(std::string_view text);

    // Percent-encodes every byte except the unreserved A-Z a-z 0-9 - _ . ~ (upper-case escapes).
    // With keepSlash, "/" stays as it is (for paths).
    static std::string UriEncode(std::string_view text, bool keepSlash = false);
    // Turns "%XX" escapes back into bytes ("+" is left alone); malformed escapes stay as written.
    static std::string UriDecode(std::string_view text);

    // application/x-www-form-urlencoded: name=value pairs joined by "&", each side UriEncoded.
    static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
};
} // namespace engine::net
