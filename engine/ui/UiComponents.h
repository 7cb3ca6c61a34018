#pragma once

namespace engine
{
// Registers the interface components with the content registry.
void RegisterUiComponents();
} // namespace engine
