#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine
{
class Window;

// What a player sees the moment the window opens, while the renderer, the sound and the first
// scene get ready behind it (the launch screen a phone shows), in two frames: first the
// backdrop colour alone, drawn with a clear (no shader program, no buffer, none of the
// renderer's objects: it costs what an empty frame does); then, once the renderer is made, the
// backdrop over the game's screen, black beside it, and the window's title in block letters of
// the ink colour across the middle (GlRenderBackend::DrawStill with TitleBlocks). The title
// is not drawn with clears inside boxes: the software renderer sets up a drawing path of its
// own for the first such clear, which cost about 5 ms and 3 MB that the game never uses again.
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
};
} // namespace engine
