#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine
{
// A TrueType font rendered as signed-distance glyphs into one greyscale atlas, glyph by glyph
// as text first needs them, so any size and any scale animation stays sharp from one bitmap.
// Lays out text blocks into glyph quads. Knows nothing of GL: the back end uploads the atlas
// whenever it has changed.
class Font
{
public:
    static constexpr int ATLAS_SIZE = 1024;
    // Glyphs are rendered at this em size; the distance field covers SDF_PADDING pixels around.
    static constexpr float BASE_PIXEL_SIZE = 48.0f;
    static constexpr int SDF_PADDING = 6;
    // The largest glyph bitmap side at the base size; an em is about BASE_PIXEL_SIZE.
    static constexpr int MAX_GLYPH_PIXELS = 8 * int(BASE_PIXEL_SIZE);

    struct Quad
    {
        float x0, y0, x1, y1; // screen pixels, y up
        float u0, v0, u1, v1; // atlas coordinates; v0 at the glyph's top
        Color color;
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;

    // Reads a .ttf file; false (with the reason logged, and no text drawn) when it cannot be used.
    bool Load(const std::filesystem::path& path);
    // The same for a font already in memory; `name` is for the log line.
    bool LoadFromMemory(const uint8_t* data, size_t size, const std::string& name);
    bool IsLoaded() const { return m_info != nullptr; }

    // The glyph quads of a text block, wrapped at word boundaries to the block's width.
    std::vector<Quad> Layout(const TextBlock& block);
    // Width in pixels of one line of text at a size (no wrapping).
    float MeasureLine(const std::string& utf8, float pixelSize);
    // Height of one line at a size: ascent plus descent plus gap.
    float LineHeight(float pixelSize) const;

    const std::vector<uint8_t>& Atlas() const { return m_atlas; }
    // True once glyphs were added since the last call.
    bool TakeAtlasChanged();

    static std::vector<uint32_t> DecodeUtf8(const std::string& text);

private:
    struct Glyph
    {
        bool hasBitmap = false;
        float advance = 0;              // at the base size
        float xoff = 0, yoff = 0;       // bitmap offset from the pen at the base size, y down
        float width = 0, height = 0;    // bitmap size in pixels
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    bool Use(const std::string& name);
    const Glyph& GetGlyph(uint32_t codepoint);
    bool Place(int w, int h, int& x, int& y);
    float Kern(uint32_t a, uint32_t b) const;

    std::vector<uint8_t> m_fontData;
    struct Info;
    std::unique_ptr<Info> m_info;
    float m_baseScale = 1;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0; // font units
    float m_unitsPerEm = 1;
    std::unordered_map<uint32_t, Glyph> m_glyphs;
    std::vector<uint8_t> m_atlas;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    bool m_atlasChanged = false;
};
} // namespace engine
