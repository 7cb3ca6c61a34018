/*
 * Draws a sprite as a single plane whose colour is its own colour multiplied by the material's, so
 * fading either one fades the picture.
 */
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderBackend.h"

namespace engine
{
void SpriteRenderer::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<SpriteRenderer>("SpriteRenderer");
    RegisterDrawableFields(builder);
    builder.Field("m_sprite", &SpriteRenderer::m_sprite).Field("m_color", &SpriteRenderer::m_color).Field("m_size", &SpriteRenderer::m_size);
}

void SpriteRenderer::Draw(RenderBackend& backend)
{
    const Color color = m_color * MaterialColor();
    // Leaving before any back end call means a fully faded sprite is not counted by a counting
    // back end either.
    if (color.a <= 0) return;
    if (!backend.NeedsPlacement())
    {
        backend.DrawMesh(PrimitiveMesh::Plane, Matrix4(1.0f), color);
        return;
    }
    const Matrix4 size = glm::scale(Matrix4(1.0f), glm::vec3(m_size.x, 1.0f, m_size.y));
    backend.DrawMesh(PrimitiveMesh::Plane, GetTransform().LocalToWorldMatrix() * size, color);
}
} // namespace engine
