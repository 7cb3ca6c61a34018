#pragma once

namespace dartline
{
// Registers every component type of the engine, the framework and the game with the content
// loader, so that every scene and template can be built.
void RegisterAllComponents();
} // namespace dartline
