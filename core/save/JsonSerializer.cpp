#include "core/save/JsonSerializer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The cast matters where char is signed: a byte such as 0xE2 would be negative and pass for
    // ASCII in the comparison below.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(pos);
    if (lead < 0x80)
    {
        ++pos;
        return lead;
    }
    // The lead byte gives the length and the top bits of the code; minimum is the smallest code
    // point that needs that many bytes.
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
    // A sequence cut off by the end of the text is refused before any byte past the end is read.
    if (pos + length > text.size())
    {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    for (size_t i = 1; i < length; ++i)
    {
        uint8_t next = byte(pos + i);
        // Only the lead byte is consumed on a mismatch, so the byte that broke the sequence is
        // read afresh: C3 41 gives U+FFFD and then 'A'.
        if ((next & 0xC0) != 0x80)
        {
            ++pos;
            return REPLACEMENT_CHARACTER;
        }
        // Each continuation byte adds six bits. E2 82 AC starts at 0x2, becomes 0x82 and ends as
        // 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, codes above the Unicode range and surrogates. C0 AF decodes to 0x2F,
    // which is below the minimum of 0x80.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    pos += length;
    return code;
}

// Does not check the code: callers must pass at most 0x10FFFF and replace lone surrogates
// beforehand.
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

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A recursive descent reader for one text. It is good for a single ParseDocument call, since the
// cursor is never rewound, and after a failure the cursor stays wherever reading stopped.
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

    // Picks the reader by the first character. Containers pass depth + 1 for their members, so a
    // value inside 512 containers is still read and one inside 513 fails the whole document.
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
        // Everything else lands here, stray punctuation included; ParseWord finds no letters in it
        // and refuses it.
        return ParseWord(out);
    }

    bool ParseObject(SaveValue& out, int depth)
    {
        ++m_pos; // '{'
        SaveTable table;
        SkipBlanks();
        // The empty object needs its own exit because the loop below demands a name on every
        // round. For the same reason a comma before the closing brace is refused.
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
            // Consumes the separator or the closing brace in one step; any other character ends
            // the parse.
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
        // As with objects, the empty list is settled first. In "[1,]" the loop asks for a value
        // after the comma, meets the bracket and fails.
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

    // Reads four hex digits of either case without moving the cursor; the caller advances it once
    // the read succeeds.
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

    // Peeks for a following unit escape without consuming it, so a high surrogate before ordinary
    // text leaves that text untouched.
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
        // Runs again while one high surrogate follows another, because the later one may still
        // find its partner.
        while (IsHighSurrogate(unit) && NextIsUnitEscape())
        {
            uint32_t next;
            if (!ReadHex4(m_pos + 2, next)) return false;
            m_pos += 6;
            if (IsLowSurrogate(next))
            {
                // Each half carries ten bits. For d83d and de00 this is 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600.
                AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
                return true;
            }
            // The earlier unit is given up and the later one takes its place: d83d d83d de00
            // yields U+FFFD and then U+1F600.
            AppendUtf8(REPLACEMENT_CHARACTER, out);
            unit = next;
        }
        // Reached with an ordinary unit, a high surrogate that no escape follows, or a low
        // surrogate that no high one precedes.
        AppendUtf8(IsHighSurrogate(unit) || IsLowSurrogate(unit) ? REPLACEMENT_CHARACTER : unit, out);
        return true;
    }

    // Appends the decoded text to out, so callers pass an empty string. Bytes outside escapes are
    // copied unchanged, without a UTF-8 check.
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

    // Collects all characters that can occur in a number and then requires from_chars to use up
    // the whole token, so "1-2" is refused rather than read as 1.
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
            // On a range error from_chars still reports the end of the matched number. Testing the
            // end first therefore separates malformed tokens from well-formed ones that do not fit
            // a float, such as 1E+39, which go on to the double.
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
        // Nine characters reach at most 999999999, so an integer this short always fits 32 bits.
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
        // Both bounds are exclusive: 2147483647 becomes a 32-bit value, while -2147483648 stays
        // 64-bit and is narrowed later by SaveDataManager::GetInt. A token longer than 11
        // characters stays 64-bit whatever its value.
        if (token.size() <= 11 && value > -INT32_LIMIT && value < INT32_LIMIT)
            out = SaveValue(static_cast<int32_t>(value));
        else
            out = SaveValue(value);
        return true;
    }

    // Takes the whole run of letters before comparing, so "trueish" is not read as true with a
    // remainder. The match is case-sensitive.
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

    // Only a view: the text must stay alive while the parser runs. Decoded strings are copies, so
    // the result does not depend on it.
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
    if (!AppendJson(value, out)) return std::nullopt;
    return out;
}

std::optional<std::string> JsonSerializer::JsonEncode(const SaveTable& table)
{
    std::string out;
    out.reserve(INITIAL_BUFFER);
    if (!AppendJson(table, out)) return std::nullopt;
    return out;
}

std::optional<SaveValue> JsonSerializer::JsonDecode(std::string_view text)
{
    return Parser(text).ParseDocument();
}

std::string JsonSerializer::FormatNumber(double value)
{
    // Negative zero compares equal to zero, so it is written as "0" as well and loses its sign.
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
    // One digit before the point and fourteen after it make the fifteen. 0.25 prints as
    // 2.50000000000000e-01, which leaves the digits "25" and the exponent -1.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string_view text(buffer);
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t e = text.find('e');
    std::string digits;
    digits += text[0];
    // Starts at index 2 to step over the decimal point, and takes e - 2 characters to stop before
    // the 'e'.
    digits.append(text.substr(2, e - 2));
    // Reads from buffer rather than from the view because atoi needs terminated text; the offset
    // puts back the sign that was cut from the view.
    int exponent = std::atoi(buffer + (negative ? 1 : 0) + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out;
    if (negative) out += '-';
    // Exponents from -4 to 14 are written without an exponent part; the value is digits[0], a
    // point, the other digits, times ten to the exponent.
    if (exponent > -5 && exponent < 15)
    {
        if (exponent >= 0)
        {
            size_t whole = static_cast<size_t>(exponent) + 1;
            // Rounding can remove the fraction: 2.9999999999999996 leaves only the digit "3" and
            // prints as "3". Zeros fill the places up to the units when digits are too few.
            if (digits.size() <= whole)
            {
                out += digits;
                out.append(whole - digits.size(), '0');
            }
            else
            {
                // The point goes after the whole part: 12.5 has the digits "125" and the exponent
                // 1, so two digits stand before it.
                out.append(digits, 0, whole);
                out += '.';
                out.append(digits, whole, std::string::npos);
            }
        }
        else
        {
            out += "0.";
            // 0.0001 has the exponent -4, which puts three zeros between the point and its digit.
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
    // The exponent has at least two digits, as in "1E-05"; longer ones print in full, as in
    // "1E+100".
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

namespace
{
// Writes into a string without a capacity check per character: each piece makes room for the
// most it can need, and the string is cut to what was written when the writer is done.
class TextWriter
{
public:
    // Writes after what out holds; when done, out is cut to what was written.
    explicit TextWriter(std::string& out) : m_out(out), m_used(out.size()) {}
    // Writes from the start of out and leaves its size as large as it grew: the characters past
    // Written() are left over from earlier texts, and never cleared again.
    struct KeepSize
    {
    };
    TextWriter(std::string& out, KeepSize) : m_out(out), m_used(0), m_keepSize(true) {}
    ~TextWriter()
    {
        if (!m_keepSize) m_out.resize(m_used);
    }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    char* Room(size_t bytes)
    {
        if (m_out.size() - m_used < bytes) Grow(bytes);
        return m_out.data() + m_used;
    }
    void Wrote(char* end) { m_used = static_cast<size_t>(end - m_out.data()); }
    void Put(char c) { *Room(1) = c, ++m_used; }
    void Put(std::string_view text)
    {
        std::memcpy(Room(text.size()), text.data(), text.size());
        m_used += text.size();
    }
    std::string_view Written() const { return std::string_view(m_out.data(), m_used); }

private:
    // What the string already holds is used first; the characters are cleared when the room is
    // made, which is why the room grows by doubling rather than per piece.
    void Grow(size_t bytes) { m_out.resize(std::max({m_out.capacity(), m_out.size() * 2, m_used + bytes})); }

    std::string& m_out;
    size_t m_used;
    bool m_keepSize = false;
};

// How the writer spells each byte of a text: 0 as itself, a letter as a backslash and that
// letter, 'u' as a \u escape of the byte, 1 as the start of a sequence beyond ASCII (or damage).
constexpr std::array<char, 256> BuildEscapes()
{
    std::array<char, 256> escapes{};
    for (int c = 0; c < 32; ++c) escapes[c] = 'u';
    escapes[0x7F] = 'u';
    for (int c = 0x80; c < 256; ++c) escapes[c] = 1;
    escapes['"'] = '"';
    escapes['\\'] = '\\';
    escapes['\b'] = 'b';
    escapes['\t'] = 't';
    escapes['\n'] = 'n';
    escapes['\f'] = 'f';
    escapes['\r'] = 'r';
    return escapes;
}
constexpr std::array<char, 256> ESCAPES = BuildEscapes();

#if defined(__SSE2__)
// Bit i is set where byte i of the 16 needs escaping: below 32 or above 126 (as signed bytes,
// everything from 0x80 on is below 32 too), the quote or the backslash.
uint32_t SpecialBytes(__m128i bytes)
{
    const __m128i outside =
        _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
    const __m128i quoted =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(outside, quoted)));
}
#endif

char* PutUnitEscape(uint32_t unit, char* out)
{
    out[0] = '\\';
    out[1] = 'u';
    out[2] = HEX_DIGITS[(unit >> 12) & 0xF];
    out[3] = HEX_DIGITS[(unit >> 8) & 0xF];
    out[4] = HEX_DIGITS[(unit >> 4) & 0xF];
    out[5] = HEX_DIGITS[unit & 0xF];
    return out + 6;
}

// The spelling of the character at pos, which needs escaping; pos moves past it.
char* PutEscaped(std::string_view text, size_t& pos, char* out)
{
    const char escape = ESCAPES[static_cast<uint8_t>(text[pos])];
    if (escape == 'u') return PutUnitEscape(static_cast<uint8_t>(text[pos++]), out);
    if (escape != 1)
    {
        ++pos;
        out[0] = '\\';
        out[1] = escape;
        return out + 2;
    }
    uint32_t code = NextCodePoint(text, pos);
    if (code < 0x10000) return PutUnitEscape(code, out);
    code -= 0x10000;
    out = PutUnitEscape(0xD800 + (code >> 10), out);
    return PutUnitEscape(0xDC00 + (code & 0x3FF), out);
}

// A text is written a block at a time, with room for the longest spelling of the block: six
// characters a byte (a \u escape of a control character or a damaged byte; a four-byte sequence
// takes twelve), a sequence that starts in the block and ends past it, and one window of bytes
// stored whole past the end of what is written.
constexpr size_t BLOCK = 1024;
constexpr size_t MAX_ESCAPE = 12;
constexpr size_t WINDOW = 32;

#if defined(__SSE2__)
// Writes the 32 bytes at `in`, whose escapes `special` marks, and returns the end of what was
// written; `pos` moves past them. The texts the store keeps most of are JSON inside JSON, an
// escape every dozen bytes: each is found from the window's mask rather than by looking again
// from where the last one ended, which would make every escape wait for the one before it.
// A byte beyond ASCII stops the window there; its sequence may run past the window.
char* PutWindow(std::string_view text, size_t& pos, uint32_t special, char* out)
{
    alignas(16) char window[2 * WINDOW]; // the second half only pads the fixed-size copies
    std::memcpy(window, text.data() + pos, WINDOW);
    size_t done = 0;
    while (special != 0)
    {
        const size_t at = static_cast<size_t>(std::countr_zero(special));
        // The plain bytes before the escape land in place; what follows them is overwritten.
        std::memcpy(out, window + done, WINDOW);
        out += at - done;
        const uint8_t byte = static_cast<uint8_t>(window[at]);
        const char escape = ESCAPES[byte];
        if (escape == 1)
        {
            pos += at;
            return PutEscaped(text, pos, out);
        }
        if (escape == 'u')
            out = PutUnitEscape(byte, out);
        else
        {
            out[0] = '\\';
            out[1] = escape;
            out += 2;
        }
        done = at + 1;
        special &= special - 1;
    }
    std::memcpy(out, window + done, WINDOW);
    pos += WINDOW;
    return out + (WINDOW - done);
}
#endif

void EncodeString(std::string_view text, TextWriter& writer)
{
    writer.Put('"');
    const char* const in = text.data();
    size_t pos = 0;
    while (pos < text.size())
    {
        const size_t stop = pos + std::min(text.size() - pos, BLOCK);
        char* out = writer.Room((stop - pos) * 6 + MAX_ESCAPE + WINDOW);
        while (pos < stop)
        {
#if defined(__SSE2__)
            // Printable ASCII other than the quote and the backslash goes out as it is, 32 bytes
            // at a time.
            if (stop - pos >= WINDOW)
            {
                const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + pos));
                const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + pos + 16));
                const uint32_t special = SpecialBytes(low) | (SpecialBytes(high) << 16);
                if (special == 0)
                {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), high);
                    pos += WINDOW;
                    out += WINDOW;
                }
                else
                    out = PutWindow(text, pos, special, out);
                continue;
            }
#endif
            if (ESCAPES[static_cast<uint8_t>(in[pos])] == 0)
                *out++ = in[pos++];
            else
                out = PutEscaped(text, pos, out);
        }
        writer.Wrote(out);
    }
    writer.Put('"');
}

bool PutInteger(int64_t value, TextWriter& writer)
{
    constexpr size_t MAX_DIGITS = 20; // "-9223372036854775808"
    char* out = writer.Room(MAX_DIGITS);
    writer.Wrote(std::to_chars(out, out + MAX_DIGITS, value).ptr);
    return true;
}

bool PutNumber(double value, TextWriter& writer)
{
    if (!std::isfinite(value)) return false;
    // The general format's own quick way for integral values (see FormatNumber).
    if (value == 0.0 || (std::fabs(value) < 1e15 && std::trunc(value) == value))
        return PutInteger(static_cast<int64_t>(value), writer);
    writer.Put(JsonSerializer::FormatNumber(value));
    return true;
}

bool EncodeValue(const SaveValue& value, TextWriter& writer);

bool EncodeList(const SaveList& list, TextWriter& writer)
{
    writer.Put('[');
    bool first = true;
    for (const SaveValue& element : list)
    {
        if (!first) writer.Put(", ");
        first = false;
        if (!EncodeValue(element, writer)) return false;
    }
    writer.Put(']');
    return true;
}

bool EncodeTable(const SaveTable& table, TextWriter& writer)
{
    writer.Put('{');
    bool first = true;
    for (const auto& [name, member] : table)
    {
        if (!first) writer.Put(", ");
        first = false;
        EncodeString(name, writer);
        writer.Put(':');
        if (!EncodeValue(member, writer)) return false;
    }
    writer.Put('}');
    return true;
}

bool EncodeValue(const SaveValue& value, TextWriter& writer)
{
    const SaveValue::Variant& raw = value.Raw();
    switch (raw.index())
    {
    case 0: writer.Put("null"); return true;
    case 1: writer.Put(std::get<bool>(raw) ? "true" : "false"); return true;
    // Every 32-bit integer is written as its plain digits by the general format.
    case 2: return PutInteger(std::get<int32_t>(raw), writer);
    // Exact digits: through a double, ids and timestamps above 15 digits would come out
    // rounded in exponent form and read back as something else.
    case 3: return PutInteger(std::get<int64_t>(raw), writer);
    case 4: return PutNumber(std::get<float>(raw), writer);
    case 5: return PutNumber(std::get<double>(raw), writer);
    case 6: EncodeString(std::get<std::string>(raw), writer); return true;
    case 7: return EncodeList(std::get<SaveList>(raw), writer);
    case 8: return EncodeTable(std::get<SaveTable>(raw), writer);
    default: return false;
    }
}
} // namespace

bool JsonSerializer::AppendJson(const SaveValue& value, std::string& out)
{
    TextWriter writer(out);
    return EncodeValue(value, writer);
}

bool JsonSerializer::AppendJson(const SaveTable& table, std::string& out)
{
    TextWriter writer(out);
    return EncodeTable(table, writer);
}

std::optional<std::string_view> JsonSerializer::WriteJson(const SaveTable& table, std::string& room)
{
    TextWriter writer(room, TextWriter::KeepSize{});
    if (!EncodeTable(table, writer)) return std::nullopt;
    return writer.Written();
}
} // namespace VLCore
