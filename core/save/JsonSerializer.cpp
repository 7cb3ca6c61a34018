#include "core/save/JsonSerializer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace VLCore
{
namespace
{
// The writer's buffer starts this large; most key tables fit without growing it.
constexpr size_t INITIAL_BUFFER = 2000;
// Deeper nesting than this is not something the store writes; refusing it keeps a damaged or
// hostile text from exhausting the stack.
constexpr int MAX_DEPTH = 512;
constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr const char* HEX_DIGITS = "0123456789abcdef";

// Next code point of UTF-8 text; a byte that does not start a valid sequence reads as U+FFFD
// and is skipped on its own, so damaged text still encodes to something readable.
uint32_t NextCodePoint(std::string_view text, size_t& pos)
{
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(pos);
    if (lead < 0x80)
    {
        ++pos;
        return lead;
    }
    size_t length;
    uint32_t code;
    uint32_t minimum;
    if ((lead & 0xE0) == 0xC0) { length = 2; code = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; code = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; code = lead & 0x07; minimum = 0x10000; }
    else
    {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    if (pos + length > text.size())
    {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    for (size_t i = 1; i < length; ++i)
    {
        uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
        {
            ++pos;
            return REPLACEMENT_CHARACTER;
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    pos += length;
    return code;
}

void AppendUtf8(uint32_t code, std::string& out)
{
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUnitEscape(uint32_t unit, std::string& out)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX_DIGITS[(unit >> shift) & 0xF];
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

class Parser
{
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<SaveValue> ParseDocument()
    {
        SaveValue value;
        if (!ParseValue(value, 0)) return std::nullopt;
        SkipBlanks();
        if (m_pos != m_text.size()) return std::nullopt; // something after the value
        return value;
    }

private:
    // Only blanks, tabs and line feeds separate tokens; a carriage return is malformed input.
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n'))
            ++m_pos;
    }

    bool ParseValue(SaveValue& out, int depth)
    {
        if (depth > MAX_DEPTH) return false;
        SkipBlanks();
        if (m_pos >= m_text.size()) return false;
        char c = m_text[m_pos];
        if (c == '{') return ParseObject(out, depth);
        if (c == '[') return ParseArray(out, depth);
        if (c == '"')
        {
            std::string text;
            if (!ParseString(text)) return false;
            out = SaveValue(std::move(text));
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(out);
        return ParseWord(out);
    }

    bool ParseObject(SaveValue& out, int depth)
    {
        ++m_pos; // '{'
        SaveTable table;
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == '}')
        {
            ++m_pos;
            out = SaveValue(std::move(table));
            return true;
        }
        while (true)
        {
            SkipBlanks();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"') return false;
            std::string name;
            if (!ParseString(name)) return false;
            SkipBlanks();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':') return false;
            ++m_pos;
            SaveValue value;
            if (!ParseValue(value, depth + 1)) return false;
            table.Set(name, std::move(value)); // a repeated name keeps the last value
            SkipBlanks();
            if (m_pos >= m_text.size()) return false;
            char c = m_text[m_pos++];
            if (c == '}') break;
            if (c != ',') return false;
        }
        out = SaveValue(std::move(table));
        return true;
    }

    bool ParseArray(SaveValue& out, int depth)
    {
        ++m_pos; // '['
        SaveList list;
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == ']')
        {
            ++m_pos;
            out = SaveValue(std::move(list));
            return true;
        }
        while (true)
        {
            SaveValue value;
            if (!ParseValue(value, depth + 1)) return false;
            list.push_back(std::move(value));
            SkipBlanks();
            if (m_pos >= m_text.size()) return false;
            char c = m_text[m_pos++];
            if (c == ']') break;
            if (c != ',') return false;
        }
        out = SaveValue(std::move(list));
        return true;
    }

    bool ReadHex4(size_t at, uint32_t& unit) const
    {
        if (at + 4 > m_text.size()) return false;
        unit = 0;
        for (size_t i = at; i < at + 4; ++i)
        {
            char c = m_text[i];
            uint32_t digit;
            if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
            else return false;
            unit = (unit << 4) | digit;
        }
        return true;
    }

    bool NextIsUnitEscape() const
    {
        return m_pos + 1 < m_text.size() && m_text[m_pos] == '\\' && m_text[m_pos + 1] == 'u';
    }

    // m_pos is just after "\u"; reads the code unit and, for a high surrogate, its partner.
    // A surrogate without its partner cannot be spelled in UTF-8 and reads as U+FFFD.
    bool ParseUnitEscape(std::string& out)
    {
        uint32_t unit;
        if (!ReadHex4(m_pos, unit)) return false;
        m_pos += 4;
        while (IsHighSurrogate(unit) && NextIsUnitEscape())
        {
            uint32_t next;
            if (!ReadHex4(m_pos + 2, next)) return false;
            m_pos += 6;
            if (IsLowSurrogate(next))
            {
                AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
                return true;
            }
            AppendUtf8(REPLACEMENT_CHARACTER, out);
            unit = next;
        }
        AppendUtf8(IsHighSurrogate(unit) || IsLowSurrogate(unit) ? REPLACEMENT_CHARACTER : unit, out);
        return true;
    }

    bool ParseString(std::string& out)
    {
        ++m_pos; // opening quote
        while (m_pos < m_text.size())
        {
            char c = m_text[m_pos++];
            if (c == '"') return true;
            if (c != '\\')
            {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) return false;
            char escape = m_text[m_pos++];
            switch (escape)
            {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
                if (!ParseUnitEscape(out)) return false;
                break;
            default: return false;
            }
        }
        return false; // no closing quote
    }

    bool ParseNumber(SaveValue& out)
    {
        size_t start = m_pos;
        while (m_pos < m_text.size() && std::string_view("0123456789+-.eE").find(m_text[m_pos]) != std::string_view::npos)
            ++m_pos;
        std::string_view token = m_text.substr(start, m_pos - start);
        const char* first = token.data();
        const char* last = token.data() + token.size();

        // An exponent without a point ("1E+20") is what the writer prints for large and small
        // magnitudes; it is a fractional number too, never an integer.
        if (token.find_first_of(".eE") != std::string_view::npos)
        {
            float single;
            auto [end, error] = std::from_chars(first, last, single);
            if (end != last) return false;
            if (error == std::errc())
            {
                out = SaveValue(single);
                return true;
            }
            // Beyond single precision: keep the value rather than lose it.
            double wide;
            auto [wideEnd, wideError] = std::from_chars(first, last, wide);
            if (wideEnd != last || wideError != std::errc()) return false;
            out = SaveValue(wide);
            return true;
        }
        if (token.size() <= 9)
        {
            int32_t value;
            auto [end, error] = std::from_chars(first, last, value);
            if (end != last || error != std::errc()) return false;
            out = SaveValue(value);
            return true;
        }
        int64_t value;
        auto [end, error] = std::from_chars(first, last, value);
        if (end != last || error != std::errc()) return false;
        constexpr int64_t INT32_LIMIT = int64_t{1} << 31;
        if (token.size() <= 11 && value > -INT32_LIMIT && value < INT32_LIMIT)
            out = SaveValue(static_cast<int32_t>(value));
        else
            out = SaveValue(value);
        return true;
    }

    bool ParseWord(SaveValue& out)
    {
        size_t start = m_pos;
        while (m_pos < m_text.size() && ((m_text[m_pos] >= 'a' && m_text[m_pos] <= 'z') || (m_text[m_pos] >= 'A' && m_text[m_pos] <= 'Z')))
            ++m_pos;
        std::string_view word = m_text.substr(start, m_pos - start);
        if (word == "true") out = SaveValue(true);
        else if (word == "false") out = SaveValue(false);
        else if (word == "null") out = SaveValue();
        else return false;
        return true;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};
} // namespace

bool JsonSerializer::IsValidUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();)
    {
        const size_t start = pos;
        // A written U+FFFD is text like any other; only a replaced byte is damage.
        if (NextCodePoint(text, pos) == REPLACEMENT_CHARACTER && text.substr(start, pos - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::optional<std::string> JsonSerializer::JsonEncode(const SaveValue& value)
{
    std::string out;
    out.reserve(INITIAL_BUFFER);
    if (!EncodeValue(value, out)) return std::nullopt;
    return out;
}

std::optional<std::string> JsonSerializer::JsonEncode(const SaveTable& table)
{
    std::string out;
    out.reserve(INITIAL_BUFFER);
    if (!EncodeTable(table, out)) return std::nullopt;
    return out;
}

std::optional<SaveValue> JsonSerializer::JsonDecode(std::string_view text)
{
    return Parser(text).ParseDocument();
}

std::string JsonSerializer::FormatNumber(double value)
{
    if (value == 0.0) return "0";
    // Integral magnitudes below 1E+15 have at most 15 digits: the general format prints them as
    // plain integers, which is also the quick way.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
    {
        char digits[24];
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(value));
        return std::string(digits, end);
    }
    // Fifteen significant digits, correctly rounded, as "d.dddddddddddddde+XX".
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string_view text(buffer);
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t e = text.find('e');
    std::string digits;
    digits += text[0];
    digits.append(text.substr(2, e - 2));
    int exponent = std::atoi(buffer + (negative ? 1 : 0) + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out;
    if (negative) out += '-';
    if (exponent > -5 && exponent < 15)
    {
        if (exponent >= 0)
        {
            size_t whole = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= whole)
            {
                out += digits;
                out.append(whole - digits.size(), '0');
            }
            else
            {
                out.append(digits, 0, whole);
                out += '.';
                out.append(digits, whole, std::string::npos);
            }
        }
        else
        {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1)
    {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

bool JsonSerializer::EncodeValue(const SaveValue& value, std::string& out)
{
    auto number = [&out](double n) {
        if (!std::isfinite(n)) return false;
        out += FormatNumber(n);
        return true;
    };
    const SaveValue::Variant& raw = value.Raw();
    switch (raw.index())
    {
    case 0: out += "null"; return true;
    case 1: out += std::get<bool>(raw) ? "true" : "false"; return true;
    case 2: return number(std::get<int32_t>(raw));
    case 3:
    {
        // Exact digits: through a double, ids and timestamps above 15 digits would come out
        // rounded in exponent form and read back as something else.
        char digits[24];
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, std::get<int64_t>(raw));
        out.append(digits, end);
        return true;
    }
    case 4: return number(std::get<float>(raw));
    case 5: return number(std::get<double>(raw));
    case 6: EncodeString(std::get<std::string>(raw), out); return true;
    case 7: return EncodeList(std::get<SaveList>(raw), out);
    case 8: return EncodeTable(std::get<SaveTable>(raw), out);
    default: return false;
    }
}

bool JsonSerializer::EncodeList(const SaveList& list, std::string& out)
{
    out += '[';
    bool first = true;
    for (const SaveValue& element : list)
    {
        if (!first) out += ", ";
        first = false;
        if (!EncodeValue(element, out)) return false;
    }
    out += ']';
    return true;
}

bool JsonSerializer::EncodeTable(const SaveTable& table, std::string& out)
{
    out += '{';
    bool first = true;
    for (const auto& [name, member] : table)
    {
        if (!first) out += ", ";
        first = false;
        EncodeString(name, out);
        out += ':';
        if (!EncodeValue(member, out)) return false;
    }
    out += '}';
    return true;
}

void JsonSerializer::EncodeString(std::string_view text, std::string& out)
{
    out += '"';
    size_t pos = 0;
    while (pos < text.size())
    {
        // Printable ASCII other than the quote and the backslash goes out as it is, a run at a time.
        size_t run = pos;
        while (run < text.size())
        {
            char c = text[run];
            if (c < 32 || c > 126 || c == '"' || c == '\\') break;
            ++run;
        }
        out.append(text.data() + pos, run - pos);
        pos = run;
        if (pos == text.size()) break;

        uint32_t code = NextCodePoint(text, pos);
        switch (code)
        {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\b': out += "\\b"; continue;
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        case '\f': out += "\\f"; continue;
        case '\r': out += "\\r"; continue;
        default: break;
        }
        if (code < 0x10000)
            AppendUnitEscape(code, out);
        else
        {
            code -= 0x10000;
            AppendUnitEscape(0xD800 + (code >> 10), out);
            AppendUnitEscape(0xDC00 + (code & 0x3FF), out);
        }
    }
    out += '"';
}
} // namespace VLCore
