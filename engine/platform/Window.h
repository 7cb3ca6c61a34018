#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

struct SDL_Window;

namespace engine
{
// The game's window with its GL context. The game's screen is the whole window for every
// portrait shape, from the tallest phones to a 3:4 tablet (the camera fits itself to the shape);
// only a window wider than WIDEST_ASPECT (a landscape desktop window) shows the largest 3:4
// rectangle centred in it, with bars beside it. With SDL's offscreen video driver there is no
// window on a display but the same context (on EGL), so frames can be rendered and saved
// without one.
class Window
{
public:
    static constexpr float WIDEST_ASPECT = 3.0f / 4.0f; // width over height
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    struct Options
    {
        int width = DEFAULT_WIDTH;
        int height = DEFAULT_HEIGHT;
        std::string title = "Dartline";
        // Which GL the context may be: desktop GL 3.3 core first and OpenGL ES 3.0 where that
        // fails (Any), or only the one asked for, so a run can show the phone's path works.
        enum class Context
        {
            Any,
            DesktopOnly,
            EsOnly,
        } context = Context::Any;
    };

    // Initialises SDL's video; null with the reason in error when there is no usable display
    // or GL context.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return m_window; }
    bool IsGles() const { return m_gles; }
    // The GL version string of the context.
    std::string ContextDescription() const;
    void DrawableSize(int& width, int& height) const;
    // The game's screen inside the drawable, in pixels from its bottom left.
    Rect ScreenRect() const;
    // The game's screen inside a drawable of width x height.
    static Rect ScreenRectIn(int width, int height);
    // The largest rectangle of the aspect centred in a width x height area.
    static Rect FitAspect(int width, int height, float aspect);
    // A position in window coordinates (points, from the top left) as a pixel of the game's
    // screen (from its bottom left).
    Vector2 WindowToScreen(float x, float y) const;
    // A rectangle of the game's screen (pixels from its bottom left) in window coordinates
    // (points from the window's top left): the inverse of WindowToScreen.
    Rect ScreenToWindow(const Rect& screenRect) const;
    // The X11 window id, or 0 when the window is not on X11.
    unsigned long NativeX11Window() const;
    void Swap();

private:
    Window() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_gles = false;
    void (*m_flush)() = nullptr; // glFlush of the context
};
} // namespace engine
