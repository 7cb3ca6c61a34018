#include "engine/net/Encoding.h"

#include <array>
#include <cstdint>

namespace engine::net
{
namespace
{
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

std::string Encoding::FormEscape(std::string_view text)
{
    // Spaces become "+"; everything else as UriEncode writes it (a "+" itself is "%2B").
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ' ')
        {
            out += UriEncode(text.substr(start, i - start));
            if (i < text.size()) out.push_back('+');
            start = i + 1;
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
