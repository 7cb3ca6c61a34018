/*
 * Queues pointer steps through chained calls and plays the front one on each Poll, carrying
 * m_position from step to step.
 */
#include "engine/input/ScriptedPointer.h"

#include <algorithm>

namespace engine
{
ScriptedPointer& ScriptedPointer::PressAt(const Vector2& position, int button)
{
    m_steps.push_back({Step::Kind::Press, position, button});
    return *this;
}

ScriptedPointer& ScriptedPointer::MoveTo(const Vector2& position, int frames)
{
    m_steps.push_back({Step::Kind::Move, position, 0, std::max(1, frames)});
    return *this;
}

ScriptedPointer& ScriptedPointer::Release(int button)
{
    m_steps.push_back({Step::Kind::Release, {}, button});
    return *this;
}

ScriptedPointer& ScriptedPointer::Wait(int frames)
{
    // Dropped when frames is zero or less, since a queued step takes at least one poll.
    if (frames > 0) m_steps.push_back({Step::Kind::Wait, {}, 0, frames});
    return *this;
}

ScriptedPointer& ScriptedPointer::Click(const Vector2& position) { return PressAt(position).Release(); }

void ScriptedPointer::Poll(std::vector<PointerEvent>& events)
{
    if (m_steps.empty()) return;
    Step& s = m_steps.front();
    switch (s.kind)
    {
    case Step::Kind::Press:
        m_position = s.target;
        events.push_back({PointerEvent::Kind::Press, m_position, s.button});
        break;
    case Step::Kind::Release: events.push_back({PointerEvent::Kind::Release, m_position, s.button}); break;
    case Step::Kind::Move:
        // The start is read when the move begins, because earlier steps may still shift the
        // pointer after MoveTo was queued.
        if (s.done == 0) s.from = m_position;
        // From (0,0) to (100,0) over 4 frames gives x = 25, 50, 75, then the target itself, free
        // of rounding.
        m_position = s.done + 1 >= s.frames ? s.target
                                            : s.from + (s.target - s.from) * (float(s.done + 1) / float(s.frames));
        events.push_back({PointerEvent::Kind::Move, m_position, 0});
        break;
    case Step::Kind::Wait: break;
    }
    if (++s.done >= s.frames) m_steps.pop_front();
}
} // namespace engine
