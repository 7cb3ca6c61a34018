#include "engine/loop/Routine.h"

#include "engine/loop/Time.h"

namespace engine
{
void WaitSeconds::await_suspend(Routine::Handle h) noexcept
{
    h.promise().wait = Routine::WaitKind::GameSeconds;
    h.promise().resumeAt = Time::TimeAsDouble() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) noexcept
{
    h.promise().wait = Routine::WaitKind::RealSeconds;
    h.promise().resumeAt = Time::RealtimeAsDouble() + seconds;
}

bool Routine::await_suspend(Handle parent)
{
    // The awaited routine now belongs to the parent's chain; it starts at once, like a call.
    Handle child = Release();
    child.promise().parent = parent;
    parent.promise().child = child;
    parent.promise().wait = WaitKind::None;
    child.resume();
    if (child.promise().error) std::rethrow_exception(child.promise().error);
    if (child.done())
    {
        parent.promise().child = {};
        child.destroy();
        return false; // finished without waiting: carry on in the parent straight away
    }
    return true;
}

// Frame times add up in binary fractions: 60 frames of 1/60 s must count as one second.
constexpr double TIME_EPSILON = 1e-9;

static bool WaitIsOver(Routine::promise_type& p)
{
    switch (p.wait)
    {
    case Routine::WaitKind::None:
    case Routine::WaitKind::NextFrame:
        return true;
    case Routine::WaitKind::GameSeconds:
        return Time::TimeAsDouble() >= p.resumeAt - TIME_EPSILON;
    case Routine::WaitKind::RealSeconds:
        return Time::RealtimeAsDouble() >= p.resumeAt - TIME_EPSILON;
    case Routine::WaitKind::Until:
        return p.condition && p.condition();
    }
    return true;
}

bool Routine::Step(Handle root)
{
    if (!root || root.done()) return true;
    Handle leaf = root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!WaitIsOver(leaf.promise())) return false;
    for (;;)
    {
        leaf.promise().wait = WaitKind::None;
        leaf.promise().condition = nullptr;
        leaf.resume();
        if (leaf.promise().error)
        {
            auto error = leaf.promise().error;
            leaf.promise().error = nullptr;
            std::rethrow_exception(error);
        }
        if (!leaf.done()) return false;
        if (leaf == root) return true;
        // A finished inner routine hands control back to the one awaiting it in the same frame.
        Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        leaf.destroy();
        leaf = parent;
    }
}
} // namespace engine
