/*
 * Makes the Animator component type known by registering it with the component registry.
 */
#include "engine/anim/AnimationComponents.h"

#include "engine/anim/Animator.h"

namespace engine
{
void RegisterAnimationComponents() { Animator::RegisterType(); }
} // namespace engine
