/*
 * Turns SDL mouse and touch events into pointer events and hands them out frame by frame.
 * HandleEvent converts each position to the game's screen and appends it to m_queue. Poll moves
 * the queue to the caller, oldest first, and may stop early; what is left waits for the next Poll
 * in the same order.
 */
#include "engine/platform/SdlPointer.h"

#include <SDL.h>
#include <array>

#include "engine/platform/Window.h"

namespace engine
{
namespace
{
int ButtonIndex(uint8_t sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}
} // namespace

void SdlPointer::Push(PointerEvent::Kind kind, float windowX, float windowY, int button)
{
    m_queue.push_back({kind, m_window.WindowToScreen(windowX, windowY), button});
}

bool SdlPointer::HandleEvent(const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        int button = ButtonIndex(e.button.button);
        // Other buttons produce nothing but still count as handled.
        if (button < 0) return true;
        Push(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Press : PointerEvent::Kind::Release, float(e.button.x),
             float(e.button.y), button);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Push(PointerEvent::Kind::Move, float(e.motion.x), float(e.motion.y), 0);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // Touch positions come as fractions of the window.
        int w = 1, h = 1;
        SDL_GetWindowSize(m_window.Handle(), &w, &h);
        float x = e.tfinger.x * float(w), y = e.tfinger.y * float(h);
        if (e.type == SDL_FINGERDOWN)
        {
            if (m_fingerDown) return true; // only the first finger steers
            // m_finger means something only while this is set. Other fingers fail the id test
            // below, and once this one lifts, the next to touch takes over.
            m_fingerDown = true;
            m_finger = e.tfinger.fingerId;
            Push(PointerEvent::Kind::Press, x, y, 0);
        }
        else if (m_fingerDown && e.tfinger.fingerId == m_finger)
        {
            if (e.type == SDL_FINGERUP) m_fingerDown = false;
            Push(e.type == SDL_FINGERUP ? PointerEvent::Kind::Release : PointerEvent::Kind::Move, x, y, 0);
        }
        return true;
    }
    default: return false;
    }
}

void SdlPointer::Poll(std::vector<PointerEvent>& events)
{
    std::array<bool, 3> changed{};
    while (!m_queue.empty())
    {
        const PointerEvent& e = m_queue.front();
        if (e.kind != PointerEvent::Kind::Move && e.button >= 0 && e.button < 3)
        {
            // A double click that arrives at once takes four polls: press, release, press,
            // release. Moves queued behind a waiting change wait with it, so the order holds.
            if (changed[size_t(e.button)]) break; // the next change of this button waits a frame
            changed[size_t(e.button)] = true;
        }
        events.push_back(e);
        m_queue.pop_front();
    }
}
} // namespace engine
