#pragma once
#include "engine/math/Color.h"

namespace engine
{
// The size of the drawing surface in pixels and the part of it not covered by notches and
// rounded corners. Each App starts with a portrait 1080 x 1920 screen, all of it safe; the
// window layer sets the real figures.
class Screen
{
public:
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;

    static int Width();
    static int Height();
    // Sizes below one pixel are taken as one.
    static void SetSize(int width, int height);
    // In pixels, origin bottom left. Follows the screen size until it is set.
    static Rect SafeArea();
    // Clipped to the screen.
    static void SetSafeArea(const Rect& area);
};
} // namespace engine
