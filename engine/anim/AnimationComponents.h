#pragma once

namespace engine
{
// Registers the animation components (Animator) with the content loader.
void RegisterAnimationComponents();
} // namespace engine
