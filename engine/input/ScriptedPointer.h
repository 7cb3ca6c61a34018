#pragma once
#include <deque>

#include "engine/input/PointerSource.h"

namespace engine
{
// A pointer that follows a queued script, one step after another, for tests and the bot. Each
// step takes one frame, except Wait (n frames) and a MoveTo over several frames, which moves
// the pointer in even steps and arrives in the step's last frame. Steps may be queued at any
// time; they run from the next poll.
class ScriptedPointer : public PointerSource
{
public:
    ScriptedPointer& PressAt(const Vector2& position, int button = 0);
    ScriptedPointer& MoveTo(const Vector2& position, int frames = 1);
    ScriptedPointer& Release(int button = 0);
    ScriptedPointer& Wait(int frames);
    // Press, then release in the next frame.
    ScriptedPointer& Click(const Vector2& position);

    bool Finished() const { return m_steps.empty(); }
    void Clear() { m_steps.clear(); }
    const Vector2& Position() const { return m_position; }

    void Poll(std::vector<PointerEvent>& events) override;

private:
    struct Step
    {
        enum class Kind { Press, Move, Release, Wait } kind;
        Vector2 target{0, 0};
        int button = 0;
        int frames = 1;
        int done = 0;
        Vector2 from{0, 0};
    };
    std::deque<Step> m_steps;
    Vector2 m_position{0, 0};
};
} // namespace engine
