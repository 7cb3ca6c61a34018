/*
 * Converts primitive names to enum values and back, and reads mesh fields from JSON. A string
 * gives a mesh of one part, an object one part for each entry of a non-empty "parts" array, in
 * file order. The parts form is built in a local mesh and moved into place at the end.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine
{
namespace
{
// Both lookups use this table, so a new PrimitiveMesh value needs a row here; without one
// PrimitiveName returns "?" and content cannot name it. Matching is case-sensitive: "box" is
// rejected.
constexpr std::pair<const char*, PrimitiveMesh> PRIMITIVES[] = {
    {"Box", PrimitiveMesh::Box},           {"Capsule", PrimitiveMesh::Capsule}, {"Sphere", PrimitiveMesh::Sphere},
    {"Cylinder", PrimitiveMesh::Cylinder}, {"Plane", PrimitiveMesh::Plane},
};

PrimitiveMesh ReadPrimitive(const Json& j, LoadContext& ctx)
{
    auto p = j.is_string() ? Mesh::ParsePrimitive(j.get<std::string>()) : std::nullopt;
    // The dereference below relies on ctx.Fail not returning, since p is empty in that case.
    if (!p) ctx.Fail("expected a primitive: \"Box\", \"Capsule\", \"Sphere\", \"Cylinder\" or \"Plane\"");
    return *p;
}
} // namespace

// Acts on a point from right to left: scale, rotation, translation. Unrotated, with scale 2 and
// position (0, 1, 0), the point (0, 0.5, 0) becomes (0, 1, 0) and then (0, 2, 0).
Matrix4 MeshPart::LocalMatrix() const
{
    Matrix4 m = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

const char* Mesh::PrimitiveName(PrimitiveMesh primitive)
{
    for (auto& [name, p] : PRIMITIVES)
        if (p == primitive) return name;
    return "?";
}

std::optional<PrimitiveMesh> Mesh::ParsePrimitive(const std::string& name)
{
    for (auto& [n, p] : PRIMITIVES)
        if (name == n) return p;
    return std::nullopt;
}

void FieldCodec<Mesh>::Read(const Json& j, Mesh& out, LoadContext& ctx)
{
    if (j.is_string())
    {
        out = Mesh::Primitive(ReadPrimitive(j, ctx));
        return;
    }
    if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array() || j["parts"].empty())
        ctx.Fail("expected a primitive's name or {\"parts\": [{\"primitive\": ..., \"position\": ...}, ...]}");
    Mesh mesh;
    for (const Json& p : j["parts"])
    {
        if (!p.is_object() || !p.contains("primitive")) ctx.Fail("a mesh part needs a \"primitive\"");
        // Entries left out keep the defaults of MeshPart.
        MeshPart part;
        for (auto it = p.begin(); it != p.end(); ++it)
        {
            if (it.key() == "primitive") part.primitive = ReadPrimitive(*it, ctx);
            else if (it.key() == "position") FieldCodec<Vector3>::Read(*it, part.position, ctx);
            else if (it.key() == "rotation") FieldCodec<Quaternion>::Read(*it, part.rotation, ctx);
            else if (it.key() == "scale") FieldCodec<Vector3>::Read(*it, part.scale, ctx);
            else if (it.key() == "color")
            {
                Color c;
                FieldCodec<Color>::Read(*it, c, ctx);
                part.color = c;
            }
            else ctx.Fail("unknown mesh part entry \"" + it.key() + "\" (primitive, position, rotation, scale, color)");
        }
        mesh.parts.push_back(part);
    }
    out = std::move(mesh);
}
} // namespace engine
