#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cmath>

namespace engine
{
std::unique_ptr<Window> Window::Open(const Options& options, std::string& error)
{
    // The platform layer reports pause and quit itself; SDL's own signal handlers would turn a
    // SIGTERM into a window event we might never poll.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A touch must not arrive twice (as a finger and as a synthesised mouse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options.width, 1), std::max(options.height, 1),
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->m_window)
    {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Desktop GL 3.3 core first; phones (and desktops without it) take OpenGL ES 3.0.
    struct Attempt
    {
        int profile, major, minor;
        bool gles;
    };
    for (Attempt a : {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}})
    {
        if ((a.gles && options.context == Options::Context::DesktopOnly) ||
            (!a.gles && options.context == Options::Context::EsOnly))
            continue;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        w->m_context = SDL_GL_CreateContext(w->m_window);
        if (w->m_context)
        {
            w->m_gles = a.gles;
            break;
        }
    }
    if (!w->m_context)
    {
        error = std::string("cannot make an OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    w->m_flush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    // Vertical sync where the display offers it; the frame loop paces itself where it does not.
    SDL_GL_SetSwapInterval(1);
    return w;
}

Window::~Window()
{
    // Undone in reverse order of opening. The checks cover a Window that Open gave up on before it
    // had a window or a context.
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::ContextDescription() const
{
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so no GL library has to be linked for it. The context must be current
    // when the function is called.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned GL_VERSION_ENUM = 0x1F02, GL_RENDERER_ENUM = 0x1F01;
    if (!getString) return "unknown";
    auto text = [&](unsigned e) {
        const unsigned char* s = getString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION_ENUM) + " on " + text(GL_RENDERER_ENUM);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(m_window, &width, &height); }

// With aspect 9:16, a 1000 x 960 area is too wide: the result is 540 x 960 at x 230. A 540 x 1200
// area is too tall: the result is 540 x 960 at y 120.
Rect Window::FitAspect(int width, int height, float aspect)
{
    // A size of 0 would otherwise lead to a division by zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    float w = float(width), h = float(height);
    if (w / h > aspect) w = std::round(h * aspect);
    else h = std::round(w / aspect);
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    return Rect{std::floor((float(width) - w) / 2), std::floor((float(height) - h) / 2), w, h};
}

Rect Window::ScreenRectIn(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (float(width) / float(height) <= WIDEST_ASPECT) return Rect{0, 0, float(width), float(height)};
    return FitAspect(width, height, WIDEST_ASPECT);
}

Rect Window::ScreenRect() const
{
    int w = 0, h = 0;
    DrawableSize(w, h);
    return ScreenRectIn(w, h);
}

Vector2 Window::WindowToScreen(float x, float y) const
{
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    DrawableSize(dw, dh);
    float sx = float(dw) / float(std::max(ww, 1)), sy = float(dh) / float(std::max(wh, 1));
    Rect screen = ScreenRectIn(dw, dh);
    float px = x * sx, py = float(dh) - y * sy; // drawable pixels from the bottom left
    return Vector2(px - screen.x, py - screen.y);
}

Rect Window::ScreenToWindow(const Rect& r) const
{
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    DrawableSize(dw, dh);
    float sx = float(std::max(ww, 1)) / float(std::max(dw, 1)), sy = float(std::max(wh, 1)) / float(std::max(dh, 1));
    Rect screen = ScreenRectIn(dw, dh);
    float left = (r.x + screen.x) * sx;
    float top = (float(dh) - (r.y + r.height + screen.y)) * sy;
    return Rect{left, top, r.width * sx, r.height * sy};
}

unsigned long Window::NativeX11Window() const
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version to know the layout of the struct, so it must be filled in before the
    // call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_window, &info) && info.subsystem == SDL_SYSWM_X11)
        return static_cast<unsigned long>(info.info.x11.window);
#endif
    return 0;
}

void Window::Swap()
{
    SDL_GL_SwapWindow(m_window);
    // Swapping an offscreen surface presents nothing and so flushes nothing: the software
    // renderer would keep queueing frames (and the memory of every buffer they read) until
    // something forced them out. A flush after every swap sends each frame on its way.
    if (m_flush) m_flush();
}
} // namespace engine
