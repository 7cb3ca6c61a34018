/*
 * Draws a mesh as one back end call per part, each placed by the object's matrix and tinted by the
 * material's colour.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderBackend.h"

namespace engine
{
void MeshRenderer::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<MeshRenderer>("MeshRenderer");
    RegisterDrawableFields(builder);
    builder.Field("m_mesh", &MeshRenderer::m_mesh);
}

void MeshRenderer::Draw(RenderBackend& backend)
{
    Color color = MaterialColor();
    // Still one call per part, so a counting back end sees the same number of meshes.
    if (!backend.NeedsPlacement())
    {
        const Matrix4 unplaced(1.0f);
        for (const MeshPart& part : m_mesh.parts) backend.DrawMesh(part.primitive, unplaced, color);
        return;
    }
    const Matrix4& world = GetTransform().LocalToWorldMatrix();
    for (const MeshPart& part : m_mesh.parts)
        backend.DrawMesh(part.primitive, world * part.LocalMatrix(), part.color ? *part.color * color : color);
}
} // namespace engine
