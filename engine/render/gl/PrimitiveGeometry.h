#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine
{
// The unit primitives as flat-shaded triangle lists: every triangle carries its own face
// normal, so the low-poly facets read clearly under one light. Triangles wind counter-clockwise
// seen from outside.
class PrimitiveGeometry
{
public:
    struct Vertex
    {
        Vector3 position;
        Vector3 normal;
    };

    static std::vector<Vertex> Build(PrimitiveMesh mesh);

private:
    static std::vector<Vertex> Box();
    static std::vector<Vertex> Sphere();
    static std::vector<Vertex> Capsule();
    static std::vector<Vertex> Cylinder();
    static std::vector<Vertex> Plane();
};
} // namespace engine
