#pragma once

namespace engine
{
// Registers every component type of the engine (physics, camera, animation, rendering,
// interface, audio) with the content loader. Safe to call more than once.
void RegisterEngineComponents();
} // namespace engine
