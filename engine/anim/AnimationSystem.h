#pragma once
#include "engine/loop/App.h"
#include "engine/scene/RefList.h"

namespace engine
{
class Animator;

// Advances the run's enabled animators once per frame, in the Animation phase.
class AnimationSystem : public AppService
{
public:
    explicit AnimationSystem(App& app);

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    void Tick();
    RefList<Animator> m_animators;
};
} // namespace engine
