#include "engine/platform/LaunchScreen.h"

#include <GL/glcorearb.h>
#include <SDL.h>
#include <algorithm>
#include <array>
#include <cctype>

#include "engine/platform/Window.h"

namespace engine
{
namespace
{
constexpr int GLYPH_COLUMNS = 5, GLYPH_ROWS = 7;

// Each row of a letter, top first; bit 4 is the leftmost column.
using Glyph = std::array<unsigned char, GLYPH_ROWS>;

const Glyph* GlyphOf(char c)
{
    static const Glyph LETTERS[26] = {
        {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // A
        {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}, // B
        {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, // C
        {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}, // D
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, // E
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}, // F
        {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, // G
        {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // H
        {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, // I
        {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}, // J
        {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, // K
        {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, // L
        {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, // M
        {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}, // N
        {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // O
        {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, // P
        {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, // Q
        {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, // R
        {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, // S
        {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // T
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // U
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}, // V
        {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, // W
        {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, // X
        {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, // Y
        {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}, // Z
    };
    static const Glyph DIGITS[10] = {
        {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // 0
        {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, // 1
        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 2
        {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, // 3
        {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 4
        {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, // 5
        {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 6
        {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, // 7
        {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 8
        {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, // 9
    };
    static const Glyph DASH = {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00};
    const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'Z') return &LETTERS[u - 'A'];
    if (u >= '0' && u <= '9') return &DIGITS[u - '0'];
    if (u == '-') return &DASH;
    return nullptr;
}
} // namespace

std::vector<Rect> LaunchScreen::TitleBlocks(const std::string& title, int width, int height)
{
    std::vector<Rect> blocks;
    if (title.empty() || width <= 0 || height <= 0) return blocks;
    // Letters are GLYPH_COLUMNS blocks wide with one block between them.
    const int columns = int(title.size()) * (GLYPH_COLUMNS + 1) - 1;
    const int block = std::max(1, std::min(int(float(width) * 0.7f) / columns, height / 10 / GLYPH_ROWS));
    const int left = (width - columns * block) / 2;
    const int top = (height + GLYPH_ROWS * block) / 2; // from the bottom: the title's upper edge
    for (size_t i = 0; i < title.size(); ++i)
    {
        const Glyph* glyph = GlyphOf(title[i]);
        if (!glyph) continue;
        const int x0 = left + int(i) * (GLYPH_COLUMNS + 1) * block;
        for (int row = 0; row < GLYPH_ROWS; ++row)
        {
            const unsigned bits = (*glyph)[size_t(row)];
            // One rectangle per run of filled blocks in the row.
            for (int col = 0; col < GLYPH_COLUMNS;)
            {
                if (!(bits & (0x10u >> col)))
                {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < GLYPH_COLUMNS && (bits & (0x10u >> end))) ++end;
                // Cut to the screen: a title too long for it runs off both sides.
                const int x = std::max(x0 + col * block, 0), xEnd = std::min(x0 + end * block, width);
                const int y = std::max(top - (row + 1) * block, 0), yEnd = std::min(top - row * block, height);
                if (x < xEnd && y < yEnd) blocks.push_back(Rect{float(x), float(y), float(xEnd - x), float(yEnd - y)});
                col = end;
            }
        }
    }
    return blocks;
}

void LaunchScreen::ShowBackdrop(Window& window, const Color& backdrop)
{
    // Looked up through SDL like the window's own GL calls: the context is the only thing that
    // exists at this point.
    using ClearColorFn = void (*)(GLfloat, GLfloat, GLfloat, GLfloat);
    using ClearFn = void (*)(GLbitfield);
    using CapabilityFn = void (*)(GLenum);
    using ViewportFn = void (*)(GLint, GLint, GLsizei, GLsizei);
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    auto disable = reinterpret_cast<CapabilityFn>(SDL_GL_GetProcAddress("glDisable"));
    auto viewport = reinterpret_cast<ViewportFn>(SDL_GL_GetProcAddress("glViewport"));
    if (!clearColor || !clear || !disable || !viewport) return;
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    viewport(0, 0, w, h);
    disable(GL_SCISSOR_TEST);
    clearColor(backdrop.r, backdrop.g, backdrop.b, 1);
    clear(GL_COLOR_BUFFER_BIT);
    window.Swap();
}
} // namespace engine
