#pragma once
#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

namespace engine
{
// Draws a primitive or a composed mesh at its object's placement, in its material's colour.
class MeshRenderer : public Drawable
{
public:
    static void RegisterType();

    const Mesh& GetMesh() const { return m_mesh; }
    void SetMesh(Mesh mesh) { m_mesh = std::move(mesh); }

    void Draw(RenderBackend& backend) override;

    Mesh m_mesh = Mesh::Primitive(PrimitiveMesh::Box);
};
} // namespace engine
