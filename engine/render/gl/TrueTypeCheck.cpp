#include "engine/render/gl/TrueTypeCheck.h"

#include <algorithm>
#include <functional>
#include <map>

namespace engine
{
namespace
{
struct Table
{
    uint64_t offset = 0;
    uint64_t length = 0;
    bool present = false;
};

// Big-endian reads that give 0 past the end, like the zero margin the reader keeps.
class Bytes
{
public:
    explicit Bytes(const std::vector<uint8_t>& data) : m_data(data) {}
    uint64_t Size() const { return m_data.size(); }
    bool Has(uint64_t offset, uint64_t length) const { return offset <= Size() && length <= Size() - offset; }
    uint32_t U8(uint64_t at) const { return at < Size() ? m_data[size_t(at)] : 0; }
    uint32_t U16(uint64_t at) const { return (U8(at) << 8) | U8(at + 1); }
    int32_t I16(uint64_t at) const { return int16_t(uint16_t(U16(at))); }
    uint32_t U32(uint64_t at) const { return (U16(at) << 16) | U16(at + 2); }

private:
    const std::vector<uint8_t>& m_data;
};

constexpr uint32_t Tag(const char (&t)[5])
{
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
           uint32_t(uint8_t(t[3]));
}

std::string TagText(uint32_t tag)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        char c = char((tag >> shift) & 0xFF);
        text += c >= 32 && c < 127 ? c : '?';
    }
    return text;
}

// The character map the rasteriser picks (the last Unicode one), checked where its counts are
// 32-bit; 0 when there is none.
std::string CheckCharacterMap(const Bytes& b, const Table& cmap)
{
    const uint64_t count = b.U16(cmap.offset + 2);
    if (4 + 8 * count > cmap.length) return "its character map lists more encodings than it holds";
    uint64_t chosen = 0;
    for (uint64_t i = 0; i < count; ++i)
    {
        const uint64_t record = cmap.offset + 4 + 8 * i;
        const uint32_t platform = b.U16(record), encoding = b.U16(record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
        {
            const uint64_t at = b.U32(record + 4);
            if (at + 8 > cmap.length) return "a character map table lies outside its table";
            chosen = cmap.offset + at;
        }
    }
    if (chosen == 0) return "it has no Unicode character map";
    const uint64_t room = cmap.offset + cmap.length - chosen;
    switch (b.U16(chosen))
    {
    case 0:
    case 4:
    case 6:
        return {}; // 16-bit counts and offsets only
    case 12:
    case 13:
        if (room < 16 || 16 + 12 * uint64_t(b.U32(chosen + 12)) > room)
            return "its character map lists more groups than it holds";
        return {};
    default:
        return "its character map has format " + std::to_string(b.U16(chosen)) + ", which is not supported";
    }
}

// Pair kerning by classes reads a class1 x class2 table: both counts are the file's.
std::string CheckPairPositioning(const Bytes& b, const Table& gpos)
{
    const uint64_t base = gpos.offset;
    if (b.U16(base) != 1 || b.U16(base + 2) != 0) return {}; // a version the rasteriser ignores
    const uint64_t lookupList = base + b.U16(base + 8);
    const uint32_t lookups = b.U16(lookupList);
    for (uint32_t i = 0; i < lookups; ++i)
    {
        const uint64_t lookup = lookupList + b.U16(lookupList + 2 + 2 * uint64_t(i));
        if (b.U16(lookup) != 2) continue;
        const uint32_t subtables = b.U16(lookup + 4);
        for (uint32_t s = 0; s < subtables; ++s)
        {
            const uint64_t table = lookup + b.U16(lookup + 6 + 2 * uint64_t(s));
            if (b.U16(table) != 2 || b.U16(table + 4) != 4 || b.U16(table + 6) != 0) continue;
            const uint64_t classes = uint64_t(b.U16(table + 12)) * b.U16(table + 14);
            if (!b.Has(table, 16 + 2 * classes)) return "its pair-kerning class table runs past the end of the file";
        }
    }
    return {};
}
// A simple outline: contour ends, instructions, flags and coordinates all inside the glyph's
// bytes, contour ends rising, and no last contour of one point off the curve (the rasteriser
// looks one point ahead of a contour that starts off the curve).
std::string CheckOutline(const Bytes& b, uint64_t start, uint64_t end, int32_t contours)
{
    if (contours == 0) return {};
    uint64_t at = start + 10 + 2 * uint64_t(contours);
    if (at + 2 > end) return "has more contours than bytes";
    int64_t previous = -1, last = 0;
    for (int32_t c = 0; c < contours; ++c)
    {
        const int64_t endPoint = b.U16(start + 10 + 2 * uint64_t(c));
        if (endPoint <= previous) return "has contour ends that do not rise";
        last = endPoint - previous;
        previous = endPoint;
    }
    at += 2 + b.U16(at); // the instructions
    const int64_t points = previous + 1;
    uint64_t coordinateBytes = 0;
    for (int64_t i = 0; i < points;)
    {
        if (at >= end) return "has fewer flags than points";
        const uint32_t flags = b.U8(at++);
        int64_t repeat = 1;
        if (flags & 8)
        {
            if (at >= end) return "has fewer flags than points";
            repeat += b.U8(at++);
        }
        const uint64_t each = ((flags & 2) ? 1 : (flags & 16) ? 0 : 2) + ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
        const int64_t used = std::min(repeat, points - i);
        coordinateBytes += each * uint64_t(used);
        i += used;
        if (i == points && last == 1 && !(flags & 1)) return "ends with a contour of one point off the curve";
    }
    if (at + coordinateBytes > end) return "has coordinates past its end";
    return {};
}
} // namespace

std::string TrueTypeCheck::Problem(const std::vector<uint8_t>& font)
{
    const Bytes b(font);
    if (b.Size() < 12) return "it is too short to be a font";
    const uint32_t version = b.U32(0);
    if (version == Tag("ttcf")) return "it is a font collection, which is not supported";
    if (version == Tag("OTTO")) return "it has PostScript outlines, which are not supported";
    if (version != 0x00010000 && version != Tag("true")) return "it is not a TrueType font";

    const uint64_t tableCount = b.U16(4);
    if (!b.Has(12, 16 * tableCount)) return "its table directory runs past the end of the file";
    std::map<uint32_t, Table> tables;
    for (uint64_t i = 0; i < tableCount; ++i)
    {
        const uint64_t entry = 12 + 16 * i;
        const uint32_t tag = b.U32(entry);
        Table t{b.U32(entry + 8), b.U32(entry + 12), true};
        if (!b.Has(t.offset, t.length)) return "its table '" + TagText(tag) + "' runs past the end of the file";
        tables.try_emplace(tag, t); // the rasteriser uses the first of a repeated tag
    }
    auto table = [&](const char (&tag)[5]) { return tables[Tag(tag)]; };
    for (const char* required : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
    {
        char tag[5] = {required[0], required[1], required[2], required[3], 0};
        if (!tables[Tag(tag)].present) return std::string("it has no '") + required + "' table";
    }
    const Table head = table("head"), hhea = table("hhea"), maxp = table("maxp"), loca = table("loca"),
                glyf = table("glyf"), hmtx = table("hmtx");
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return "its header tables are too short";
    const uint32_t unitsPerEm = b.U16(head.offset + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return "its em size of " + std::to_string(unitsPerEm) + " units is out of range";

    const uint64_t glyphs = b.U16(maxp.offset + 4);
    if (glyphs == 0) return "it has no glyphs";
    const int32_t locaFormat = b.I16(head.offset + 50);
    if (locaFormat != 0 && locaFormat != 1) return "its glyph location format is unknown";
    const uint64_t entry = locaFormat == 0 ? 2 : 4;
    if (loca.length < (glyphs + 1) * entry) return "its glyph locations are cut short";
    auto glyphAt = [&](uint64_t g) {
        return locaFormat == 0 ? 2 * uint64_t(b.U16(loca.offset + 2 * g)) : uint64_t(b.U32(loca.offset + 4 * g));
    };
    for (uint64_t g = 0; g <= glyphs; ++g)
        if (glyphAt(g) > glyf.length) return "glyph " + std::to_string(g) + " lies outside the glyph table";

    const uint64_t metrics = b.U16(hhea.offset + 34);
    if (metrics == 0 || metrics > glyphs || hmtx.length < 4 * metrics + 2 * (glyphs - metrics))
        return "its horizontal metrics do not cover its glyphs";

    if (std::string problem = CheckCharacterMap(b, table("cmap")); !problem.empty()) return problem;
    if (const Table gpos = table("GPOS"); gpos.present)
        if (std::string problem = CheckPairPositioning(b, gpos); !problem.empty()) return problem;

    // Composite glyphs name other glyphs; the rasteriser follows them recursively.
    std::vector<std::vector<uint32_t>> parts(glyphs);
    for (uint64_t g = 0; g < glyphs; ++g)
    {
        const uint64_t start = glyphAt(g), end = glyphAt(g + 1);
        // The rasteriser reads a glyph whose end comes before its start as one without an end.
        if (end < start) return "glyph " + std::to_string(g) + " ends before it starts";
        if (end == start) continue; // no outline
        if (const int32_t contours = b.I16(glyf.offset + start); contours >= 0)
        {
            if (std::string problem = CheckOutline(b, glyf.offset + start, glyf.offset + end, contours); !problem.empty())
                return "glyph " + std::to_string(g) + " " + problem;
            continue;
        }
        uint64_t at = start + 10;
        for (bool more = true; more;)
        {
            if (at + 4 > end) return "composite glyph " + std::to_string(g) + " runs past its end";
            const uint32_t flags = b.U16(glyf.offset + at);
            const uint32_t part = b.U16(glyf.offset + at + 2);
            // A part placed by matching points (no x/y offset flag) is not read by the rasteriser
            // at all: it skips the part's arguments, so it takes them for the next part's flags
            // and index and follows glyphs this walk never sees (a cycle it cannot stop).
            if (!(flags & 2))
                return "composite glyph " + std::to_string(g) + " places a part by matching points, which is not supported";
            at += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
            // The rasteriser reads the part's index as signed: a "negative" one reads before the
            // glyph locations. A part past the last glyph is skipped by it.
            if (part >= 0x8000) return "composite glyph " + std::to_string(g) + " names a glyph that cannot exist";
            if (part < glyphs) parts[g].push_back(part);
            more = (flags & 0x20) != 0;
        }
    }
    // Depth-first, keeping each finished glyph's height (how deep its parts go), so that the walk
    // itself never goes deeper than the limit: -1 not seen, -2 on the current path, else height.
    std::vector<int> height(glyphs, -1);
    std::function<bool(uint32_t, int)> nestsWell = [&](uint32_t g, int depth) {
        if (height[g] == -2) return false; // met again on its own path: a cycle
        if (height[g] >= 0) return depth + height[g] <= MAX_COMPOSITE_DEPTH;
        if (depth > MAX_COMPOSITE_DEPTH) return false;
        height[g] = -2;
        int tallest = 0;
        for (uint32_t part : parts[g])
        {
            if (!nestsWell(part, depth + 1)) return false;
            tallest = std::max(tallest, height[part] + 1);
        }
        height[g] = tallest;
        return true;
    };
    for (uint32_t g = 0; g < glyphs; ++g)
        if (!nestsWell(g, 0)) return "composite glyph " + std::to_string(g) + " contains itself or nests too deep";
    return {};
}
} // namespace engine
