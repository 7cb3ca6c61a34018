#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
// Checks a TrueType file before the rasteriser reads it. The rasteriser trusts every offset and
// count in the file; a font cut short or damaged would make it read far outside the file, or
// recurse for ever through a composite glyph that contains itself. The check refuses what the
// file's 32-bit offsets and counts could send anywhere (tables, glyph locations, character-map
// groups, pair-kerning class tables) and composite glyphs that nest in a cycle or too deep;
// what 16-bit offsets can reach past a table is bounded, and the reader keeps READ_MARGIN zero
// bytes after the file so that such reads stay inside its buffer.
class TrueTypeCheck
{
public:
    static constexpr size_t READ_MARGIN = size_t(2) << 20;
    static constexpr int MAX_COMPOSITE_DEPTH = 16;

    // Empty when the rasteriser can use the font; otherwise the first problem found.
    static std::string Problem(const std::vector<uint8_t>& font);
};
} // namespace engine
