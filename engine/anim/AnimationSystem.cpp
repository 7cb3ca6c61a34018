#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"

namespace engine
{
AnimationSystem::AnimationSystem(App& app)
{
    app.AddPhaseHandler(App::Phase::Animation, [this] { Tick(); });
}

void AnimationSystem::Add(Animator& animator) { m_animators.Add(animator); }

void AnimationSystem::Remove(Animator& animator) { m_animators.Remove(animator); }

void AnimationSystem::Tick()
{
    // A handler may add or remove animators; the pass walks the list as it was when it began.
    const RefList<Animator>::Pass pass(m_animators);
    pass.ForEach([](Animator& a) {
        if (!a.IsActiveAndEnabled()) return;
        float dt = a.TimeSource() == AnimatorClock::RealTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        App::GuardCall("Animator", [&] { a.Update(dt); });
    });
}
} // namespace engine
