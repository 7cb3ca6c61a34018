#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"

namespace engine
{
// The unit shapes a back end knows how to draw, centred on the origin:
// Box 1 x 1 x 1; Sphere of diameter 1; Capsule and Cylinder 2 high along Y with radius 0.5;
// Plane 10 x 10 in X and Z facing +Y.
enum class PrimitiveMesh { Box, Capsule, Sphere, Cylinder, Plane };

// One primitive of a mesh, placed relative to the renderer's object. A part's colour, when
// set, tints the material's colour for that part.
struct MeshPart
{
    PrimitiveMesh primitive = PrimitiveMesh::Box;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    std::optional<Color> color;

    Matrix4 LocalMatrix() const;
};

// A primitive, or a simple model composed of several.
struct Mesh
{
    std::vector<MeshPart> parts;

    static Mesh Primitive(PrimitiveMesh primitive)
    {
        MeshPart part;
        part.primitive = primitive;
        return Mesh{{part}};
    }
    static const char* PrimitiveName(PrimitiveMesh primitive);
    static std::optional<PrimitiveMesh> ParsePrimitive(const std::string& name);
};

// Authored as a primitive's name ("Box", "Capsule", "Sphere", "Cylinder", "Plane") or
// {"parts": [{"primitive": "Sphere", "position": [0, 1.6, 0], "rotation": [0, 0, 0],
//             "scale": [0.4, 0.4, 0.4], "color": "#FFD0A0"}, ...]}.
template <> struct FieldCodec<Mesh>
{
    static void Read(const Json& j, Mesh& out, LoadContext& ctx);
};
} // namespace engine
