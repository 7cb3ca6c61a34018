#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine
{
// One thing the pointer did. Positions are pixels from the bottom left of the screen.
struct PointerEvent
{
    enum class Kind { Press, Move, Release };
    Kind kind = Kind::Move;
    Vector2 position{0, 0};
    int button = 0; // 0 primary (left button or the first finger), 1 secondary, 2 middle
};

// Where pointer input comes from: the window's event queue, or a script (tests, the bot).
// Input polls the source once per frame, in the input phase, for what happened since the last
// poll, oldest first.
class PointerSource
{
public:
    virtual ~PointerSource() = default;
    virtual void Poll(std::vector<PointerEvent>& events) = 0;
};

// A source fed from outside: a window layer pushes its events as they arrive and Input takes
// them at the next poll.
class QueuedPointer : public PointerSource
{
public:
    void Push(const PointerEvent& event) { m_queue.push_back(event); }
    void Press(const Vector2& position, int button = 0) { Push({PointerEvent::Kind::Press, position, button}); }
    void Move(const Vector2& position) { Push({PointerEvent::Kind::Move, position, 0}); }
    void Release(const Vector2& position, int button = 0) { Push({PointerEvent::Kind::Release, position, button}); }
    void Poll(std::vector<PointerEvent>& events) override
    {
        events.insert(events.end(), m_queue.begin(), m_queue.end());
        m_queue.clear();
    }

private:
    std::vector<PointerEvent> m_queue;
};
} // namespace engine
