/*
 * Gathers the registration of the render components in one call, which has to come before loading
 * content that names them.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine
{
void RegisterRenderComponents()
{
    MeshRenderer::RegisterType();
    LineRenderer::RegisterType();
    ParticleBurst::RegisterType();
    TrailRenderer::RegisterType();
    SpriteRenderer::RegisterType();
}
} // namespace engine
