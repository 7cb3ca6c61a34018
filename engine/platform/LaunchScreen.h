#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine
{
class Window;

// The frame a player sees the moment the window opens, while the renderer, the sound and the
// first scene get ready behind it (the launch screen a phone shows): a backdrop colour over the
// game's screen, black beside it, and the window's title in block letters of the ink colour
// across the middle. It is drawn with clears alone, so it needs no shader program, no buffer
// and none of the renderer's objects, and costs the same few milliseconds as an empty frame.
class LaunchScreen
{
public:
    // The title's letters as filled rectangles, in pixels from the bottom left of a screen of
    // width x height: each letter is a 5 x 7 grid of square blocks, one block's gap between
    // letters, as large as fits 70 % of the width and a tenth of the height, centred and cut
    // to the screen. Letters are read without case; a character outside A-Z, 0-9 and '-'
    // leaves a gap.
    static std::vector<Rect> TitleBlocks(const std::string& title, int width, int height);

    // Draws the launch screen into the window's drawable and shows it.
    static void Show(Window& window, const std::string& title, const Color& backdrop, const Color& ink);
};
} // namespace engine
