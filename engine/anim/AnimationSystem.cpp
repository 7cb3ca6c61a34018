#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"

namespace engine
{
AnimationSystem::AnimationSystem(App& app)
{
    app.AddPhaseHandler(App::Phase::Animation, [this] { Tick(); });
}

void AnimationSystem::Add(Animator& animator)
{
    for (auto& a : m_animators)
        if (a.Get() == &animator) return;
    m_animators.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator)
{
    std::erase_if(m_animators, [&](const Ref<Animator>& a) { return !a || a.Get() == &animator; });
}

void AnimationSystem::Tick()
{
    // A handler may add or remove animators; walk the list as it was when the phase began.
    std::vector<Ref<Animator>> animators = m_animators;
    for (auto& ref : animators)
    {
        Animator* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        float dt = a->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        App::Guard("Animator", [&] { a->Update(dt); });
    }
    std::erase_if(m_animators, [](const Ref<Animator>& a) { return !a; });
}
} // namespace engine
