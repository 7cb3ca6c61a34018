/*
 * Turns TrueType data into an atlas of signed distance field glyphs, and text blocks into textured
 * quads. Loading checks and parses the bytes and empties the atlas; glyphs are then rasterised on
 * first use at BASE_PIXEL_SIZE and scaled to the size of each run. Layout and MeasureLine both
 * fetch glyphs through GetGlyph, so either can change the atlas. The user of the quads has to ask
 * TakeAtlasChanged after laying text out, or its copy of the atlas may lack the newest glyphs.
 */
#include "engine/render/gl/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/device/Log.h"
#include "engine/render/gl/TrueTypeCheck.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
// The rasteriser's outline walk reads one point past a damaged contour that starts off the
// curve on the glyph's last point. Every block it allocates gets zeroed room after it, so such a
// read stays inside memory we own (a damaged font then draws a wrong glyph, never reads beyond).
#include <cstdlib>
#define STBTT_malloc(size, user) ((void)(user), std::calloc(1, size_t(size) + 256))
#define STBTT_free(block, user) ((void)(user), std::free(block))
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine
{
// The parsed font keeps a pointer into m_fontData, so that buffer must not be resized or replaced
// while this is in use.
struct Font::Info
{
    stbtt_fontinfo font;
};

Font::Font() : m_atlas(size_t(ATLAS_SIZE) * ATLAS_SIZE, 0) {}
Font::~Font() = default;
// The font data moves with its buffer, so what the parsed font points into stays put.
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

// A file that cannot be opened leaves the font loaded before in place, while data that Use rejects
// leaves no font at all.
bool Font::Load(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        Log::Error("Font: cannot open " + path.string());
        return false;
    }
    m_fontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return Use(path.string());
}

bool Font::LoadFromMemory(const uint8_t* data, size_t size, const std::string& name)
{
    m_fontData.assign(data, data + size);
    return Use(name);
}

bool Font::Use(const std::string& name)
{
    m_info.reset();
    if (std::string problem = TrueTypeCheck::Problem(m_fontData); !problem.empty())
    {
        Log::Error("Font: " + name + " cannot be used: " + problem + "; text is not drawn");
        m_fontData.clear();
        return false;
    }
    // What the file's 16-bit offsets can reach past a table stays inside this buffer.
    m_fontData.resize(m_fontData.size() + TrueTypeCheck::READ_MARGIN, 0);
    // Parsing comes after the resize above, which may move the buffer the parsed font points into.
    auto info = std::make_unique<Info>();
    int offset = m_fontData.empty() ? -1 : stbtt_GetFontOffsetForIndex(m_fontData.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info->font, m_fontData.data(), offset))
    {
        Log::Error("Font: " + name + " is not a TrueType font; text is not drawn");
        m_fontData.clear();
        return false;
    }
    m_info = std::move(info);
    m_baseScale = stbtt_ScaleForMappingEmToPixels(&m_info->font, BASE_PIXEL_SIZE);
    // The scale for an em of one pixel is 1 / unitsPerEm, so its inverse gives the font's units
    // per em, such as 1000 from 0.001.
    m_unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&m_info->font, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_info->font, &ascent, &descent, &gap);
    // stb_truetype gives the descent as a negative number below the baseline; flipped, it can be
    // added to the ascent in LineHeight.
    m_ascent = float(ascent);
    m_descent = float(-descent);
    m_lineGap = float(gap);
    // Cached glyphs and atlas pixels belong to the previous font, so they go together with the
    // shelf position.
    m_glyphs.clear();
    std::fill(m_atlas.begin(), m_atlas.end(), uint8_t(0));
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    m_atlasChanged = true;
    return true;
}

std::vector<uint32_t> Font::DecodeUtf8(const std::string& text)
{
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        uint8_t c = uint8_t(text[i]);
        // The lead byte tells how many continuation bytes follow, -1 marking a byte that cannot
        // lead. For C3 A9, extra is 1 and cp starts as 3; the second byte adds its low six bits,
        // giving (3 << 6) | 0x29 = 0xE9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k)
        {
            size_t at = i + size_t(k);
            if (at >= text.size() || (uint8_t(text[at]) & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (uint8_t(text[at]) & 0x3Fu);
        }
        if (!ok)
        {
            // A broken sequence shows as the replacement mark rather than swallowing text.
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a valid character right after the broken byte is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Packs boxes left to right on shelves, each as tall as its tallest box, with one empty pixel
// between neighbours. A failed call may already have moved on to a new shelf; GetGlyph resets the
// shelves before it tries again.
bool Font::Place(int w, int h, int& x, int& y)
{
    if (w > ATLAS_SIZE || h > ATLAS_SIZE) return false;
    if (m_shelfX + w > ATLAS_SIZE)
    {
        m_shelfY += m_shelfHeight + 1;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h > ATLAS_SIZE) return false;
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += w + 1;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

// Returns the cached glyph, or rasterises and caches it. The reference holds only until the next
// call, since a full atlas clears the whole table.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint)
{
    auto it = m_glyphs.find(codepoint);
    if (it != m_glyphs.end()) return it->second;
    Glyph g;
    if (m_info)
    {
        int index = stbtt_FindGlyphIndex(&m_info->font, int(codepoint));
        // A character the font lacks is cached as a copy of the question mark's glyph. The
        // question mark itself is excluded, which ends the recursion, and so are the space and
        // control characters, which should not show a mark.
        if (index == 0 && codepoint != '?' && codepoint > ' ') return m_glyphs[codepoint] = GetGlyph('?');
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&m_info->font, index, &advance, &lsb);
        g.advance = float(advance) * m_baseScale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // A glyph box far larger than the em (a damaged font's) would ask for a huge bitmap that
        // no atlas place fits: such a glyph keeps its advance and shows nothing.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&m_info->font, index, m_baseScale, m_baseScale, &x0, &y0, &x1, &y1);
        // Widened to 64 bits, because the corners of a damaged glyph could overflow an int when
        // subtracted.
        const int64_t boxWidth = int64_t(x1) - x0, boxHeight = int64_t(y1) - y0;
        const bool sane = boxWidth >= 0 && boxHeight >= 0 && boxWidth <= MAX_GLYPH_PIXELS && boxHeight <= MAX_GLYPH_PIXELS;
        // The outline lies at value 128, and the field falls by 128 / SDF_PADDING per pixel,
        // reaching 0 at SDF_PADDING pixels outside. A glyph without an outline, such as a space,
        // gives null and keeps just its advance.
        unsigned char* sdf = sane ? stbtt_GetGlyphSDF(&m_info->font, m_baseScale, index, SDF_PADDING, 128,
                                                      128.0f / float(SDF_PADDING), &w, &h, &xoff, &yoff)
                                  : nullptr;
        int x = 0, y = 0;
        if (sdf && !Place(w, h, x, y))
        {
            // The atlas is full: start it afresh; glyphs still needed come back next frame.
            Log::Warning("Font: glyph atlas full, rebuilding it");
            m_glyphs.clear();
            std::fill(m_atlas.begin(), m_atlas.end(), uint8_t(0));
            m_shelfX = m_shelfY = m_shelfHeight = 0;
            if (!Place(w, h, x, y))
            {
                stbtt_FreeSDF(sdf, nullptr);
                sdf = nullptr;
            }
        }
        if (sdf)
        {
            for (int row = 0; row < h; ++row)
                std::memcpy(&m_atlas[size_t(y + row) * ATLAS_SIZE + size_t(x)], sdf + size_t(row) * size_t(w), size_t(w));
            stbtt_FreeSDF(sdf, nullptr);
            g.hasBitmap = true;
            g.xoff = float(xoff);
            g.yoff = float(yoff);
            g.width = float(w);
            g.height = float(h);
            g.u0 = float(x) / ATLAS_SIZE;
            g.v0 = float(y) / ATLAS_SIZE;
            g.u1 = float(x + w) / ATLAS_SIZE;
            g.v1 = float(y + h) / ATLAS_SIZE;
            m_atlasChanged = true;
        }
    }
    return m_glyphs[codepoint] = g;
}

float Font::Kern(uint32_t a, uint32_t b) const
{
    // Zero stands for no previous character, as at the start of a line.
    if (!m_info || !a) return 0;
    return float(stbtt_GetCodepointKernAdvance(&m_info->font, int(a), int(b))) * m_baseScale;
}

float Font::LineHeight(float pixelSize) const { return (m_ascent + m_descent + m_lineGap) * pixelSize / m_unitsPerEm; }

// Measures the text as a single line without wrapping, and may add glyphs to the atlas on the way.
float Font::MeasureLine(const std::string& utf8, float pixelSize)
{
    float k = pixelSize / BASE_PIXEL_SIZE, x = 0;
    uint32_t prev = 0;
    for (uint32_t cp : DecodeUtf8(utf8))
    {
        x += (GetGlyph(cp).advance + Kern(prev, cp)) * k;
        prev = cp;
    }
    return x;
}

// Reading the flag clears it, so a caller that gets true has to take up the atlas then.
bool Font::TakeAtlasChanged()
{
    bool changed = m_atlasChanged;
    m_atlasChanged = false;
    return changed;
}

// Works in three steps: flatten the runs into items with advances, split the items into lines,
// then place each line from the top down. Y points up, so the pen moves to smaller y from line to
// line.
std::vector<Font::Quad> Font::Layout(const TextBlock& block)
{
    struct Item
    {
        uint32_t cp;
        size_t run;
        float advance;
    };
    std::vector<Item> items;
    uint32_t prev = 0;
    for (size_t r = 0; r < block.runs.size(); ++r)
    {
        float k = block.runs[r].pixelSize / BASE_PIXEL_SIZE;
        for (uint32_t cp : DecodeUtf8(block.runs[r].text))
        {
            if (cp == '\r') continue;
            float advance = cp == '\n' ? 0 : (GetGlyph(cp).advance + Kern(prev, cp)) * k;
            items.push_back({cp, r, advance});
            // No kerning pair reaches across a line feed, though one may span two runs.
            prev = cp == '\n' ? 0 : cp;
        }
    }

    struct Line
    {
        size_t begin, end;
    };
    std::vector<Line> lines;
    const float width = block.rect.width;
    size_t start = 0;
    long lastBreak = -1;
    float x = 0;
    for (size_t i = 0; i < items.size(); ++i)
    {
        uint32_t cp = items[i].cp;
        if (cp == '\n')
        {
            lines.push_back({start, i});
            start = i + 1;
            x = 0;
            lastBreak = -1;
            continue;
        }
        if (cp == ' ') lastBreak = long(i);
        // A width of zero or less turns wrapping off. Requiring i > start keeps at least one item
        // on each wrapped line, so a character wider than the rectangle cannot loop. Spaces never
        // cause a wrap, and half a pixel absorbs rounding.
        if (width > 0 && x + items[i].advance > width + 0.5f && i > start && cp != ' ')
        {
            if (lastBreak >= long(start))
            {
                // The line ends before the space and the next starts after it. With advances of 10
                // and a width of 35, "ab cd" overflows at c (40 > 35.5) and splits into items 0 to
                // 1 and 3 to 4.
                lines.push_back({start, size_t(lastBreak)});
                start = size_t(lastBreak) + 1;
            }
            else
            {
                lines.push_back({start, i});
                start = i;
            }
            lastBreak = -1;
            x = 0;
            // The items carried over from the broken word already take up room on the new line.
            for (size_t j = start; j < i; ++j) x += items[j].advance;
        }
        x += items[i].advance;
    }
    lines.push_back({start, items.size()});

    // Each line is as tall as its largest run; an empty line takes the size of the run it is in.
    auto lineSize = [&](const Line& line) {
        float size = 0;
        for (size_t i = line.begin; i < line.end; ++i) size = std::max(size, block.runs[items[i].run].pixelSize);
        if (size == 0)
        {
            // An empty line begins at its own line feed item; after a final line feed there is
            // none, so the last item stands in.
            size_t at = std::min(line.begin, items.empty() ? 0 : items.size() - 1);
            size = items.empty() ? (block.runs.empty() ? 14.0f : block.runs[0].pixelSize)
                                 : block.runs[items[at].run].pixelSize;
        }
        return size;
    };
    float total = 0;
    for (auto& line : lines) total += LineHeight(lineSize(line));

    // Alignment 5, for example, gives vertical 1 and horizontal 2: middle right.
    int vertical = std::clamp(block.alignment, 0, 8) / 3, horizontal = std::clamp(block.alignment, 0, 8) % 3;
    const Rect& rc = block.rect;
    float top = vertical == 0 ? rc.yMax() : vertical == 1 ? rc.y + rc.height / 2 + total / 2 : rc.y + total;

    std::vector<Quad> quads;
    for (auto& line : lines)
    {
        float size = lineSize(line);
        float baseline = top - m_ascent * size / m_unitsPerEm;
        size_t end = line.end;
        while (end > line.begin && items[end - 1].cp == ' ') --end;
        // Trailing spaces are left out of the width, so they do not push centred or right-aligned
        // text to the left.
        float lineWidth = 0;
        for (size_t i = line.begin; i < end; ++i) lineWidth += items[i].advance;
        float pen = horizontal == 0 ? rc.x : horizontal == 1 ? rc.x + (rc.width - lineWidth) / 2 : rc.xMax() - lineWidth;
        for (size_t i = line.begin; i < end; ++i)
        {
            const TextRun& run = block.runs[items[i].run];
            float k = run.pixelSize / BASE_PIXEL_SIZE;
            const Glyph& g = GetGlyph(items[i].cp);
            if (g.hasBitmap)
            {
                // The kerning already sits in this item's advance, ahead of the glyph.
                float kern = i > line.begin ? items[i].advance - g.advance * k : 0;
                float x0 = pen + kern + g.xoff * k;
                // The glyph's yoff counts downwards from the baseline, so it is subtracted: with
                // baseline 100, yoff -20 and k 0.5 the upper edge lies at 110.
                float y1 = baseline - g.yoff * k;
                quads.push_back({x0, y1 - g.height * k, x0 + g.width * k, y1, g.u0, g.v0, g.u1, g.v1, run.color});
            }
            pen += items[i].advance;
        }
        top -= LineHeight(size);
    }
    return quads;
}
} // namespace engine
