#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net
{
// Text forms of bytes used on the wire: hexadecimal and the percent encodings
// (Base64 is engine/codec/Base64).
class Encoding
{
public:
    static std::string Hex(std::string_view bytes);      // lower case
    static std::string HexUpper(std::string_view bytes);

    // Percent-encodes every byte except the unreserved A-Z a-z 0-9 - _ . ~ (upper-case escapes).
    // With keepSlash, "/" stays as it is (for paths).
    static std::string UriEncode(std::string_view text, bool keepSlash = false);
    // URL escaping as web forms write it: spaces as "+", the rest as UriEncode.
    static std::string FormEscape(std::string_view text);
    // Turns "%XX" escapes back into bytes ("+" is left alone); malformed escapes stay as written.
    static std::string UriDecode(std::string_view text);

    // application/x-www-form-urlencoded: name=value pairs joined by "&", each side UriEncoded.
    static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
};
} // namespace engine::net
