#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine
{
class Window;

// What a player sees the moment the window opens, while the renderer, the sound and the first
// scene get ready behind it (the launch screen a phone shows), in two frames: first the
// backdrop colour alone, then the backdrop over the game's screen, black beside it, and the
// window's title in block letters of the ink colour across the middle. Both are drawn with
// clears alone: no shader program, no buffer, none of the renderer's objects. The backdrop
// frame costs what an empty frame does; the title's frame costs the software renderer a few
// milliseconds more (its first clear inside a box sets up a drawing path of its own), which the
// player spends already looking at the backdrop.
class LaunchScreen
{
public:
    // The title's letters as filled rectangles, in pixels from the bottom left of a screen of
    // width x height: each letter is a 5 x 7 grid of square blocks, one block's gap between
    // letters, as large as fits 70 % of the width and a tenth of the height, centred and cut
    // to the screen. Letters are read without case; a character outside A-Z, 0-9 and '-'
    // leaves a gap.
    static std::vector<Rect> TitleBlocks(const std::string& title, int width, int height);

    // The first frame: the whole drawable in the backdrop colour, shown.
    static void ShowBackdrop(Window& window, const Color& backdrop);
    // The second: the title over the backdrop on the game's screen, shown.
    static void ShowTitle(Window& window, const std::string& title, const Color& backdrop, const Color& ink);
};
} // namespace engine
