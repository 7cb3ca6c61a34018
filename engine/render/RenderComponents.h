#pragma once

namespace engine
{
// Registers the render components (MeshRenderer, LineRenderer, ParticleBurst, TrailRenderer)
// with the content loader.
void RegisterRenderComponents();
} // namespace engine
