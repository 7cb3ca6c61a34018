/*
 * Keeps the screen size and safe area in a service of the current App, so both start afresh with a
 * new one. With no current App the getters give the defaults and the setters do nothing.
 */
#include "engine/camera/Screen.h"

#include <algorithm>
#include <optional>

#include "engine/loop/App.h"

namespace engine
{
namespace
{
// Per run, so one run's window never leaks into the next.
struct ScreenState : AppService
{
    explicit ScreenState(App&) {}
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    std::optional<Rect> safeArea;
};

ScreenState* State() { return App::HasCurrent() ? &App::Current().Service<ScreenState>() : nullptr; }
} // namespace

int Screen::Width()
{
    const ScreenState* s = State();
    return s ? s->width : DEFAULT_WIDTH;
}

int Screen::Height()
{
    const ScreenState* s = State();
    return s ? s->height : DEFAULT_HEIGHT;
}

void Screen::SetSize(int width, int height)
{
    if (ScreenState* s = State())
    {
        s->width = std::max(1, width);
        s->height = std::max(1, height);
        // Has to follow the new width and height, since SetSafeArea clips against them.
        if (s->safeArea) SetSafeArea(*s->safeArea);
    }
}

Rect Screen::SafeArea()
{
    const ScreenState* s = State();
    if (s && s->safeArea) return *s->safeArea;
    return Rect{0, 0, float(Width()), float(Height())};
}

void Screen::SetSafeArea(const Rect& area)
{
    ScreenState* s = State();
    if (!s) return;
    // Edges are clipped, not sizes: x = -20 with width 100 gives x0 = 0 and x1 = 80, so the width
    // becomes 80.
    const float x0 = std::clamp(area.x, 0.0f, float(s->width));
    const float y0 = std::clamp(area.y, 0.0f, float(s->height));
    const float x1 = std::clamp(area.x + area.width, x0, float(s->width));
    const float y1 = std::clamp(area.y + area.height, y0, float(s->height));
    s->safeArea = Rect{x0, y0, x1 - x0, y1 - y0};
}
} // namespace engine
