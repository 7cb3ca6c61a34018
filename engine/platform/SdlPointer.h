#pragma once
#include <cstdint>
#include <deque>

#include "engine/input/PointerSource.h"

union SDL_Event;

namespace engine
{
class Window;

// The window's pointer: the mouse buttons and the first finger on a touch screen both drive
// the primary pointer, in pixels of the game's screen from its bottom left (so through the
// letterbox). Input takes at most one press or release of each button per frame, so a click
// faster than a frame still shows as a press in one frame and a release in the next.
class SdlPointer : public PointerSource
{
public:
    explicit SdlPointer(const Window& window) : m_window(window) {}

    // Takes the pointer events of one SDL event; others are ignored. Returns whether it was one.
    bool HandleEvent(const SDL_Event& event);
    void Poll(std::vector<PointerEvent>& events) override;

private:
    void Push(PointerEvent::Kind kind, float windowX, float windowY, int button);
    const Window& m_window;
    std::deque<PointerEvent> m_queue;
    bool m_fingerDown = false;
    int64_t m_finger = 0;
};
} // namespace engine
