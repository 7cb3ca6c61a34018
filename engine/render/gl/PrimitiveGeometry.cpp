/*
 * Builds each primitive as a plain list of triangles, three vertices apiece, centred on the
 * origin. Build picks the shape; the shape functions work out corner points and hand them to
 * AddTriangle, directly or through AddQuad. AddTriangle settles both winding and normal from a
 * point on the inner side of the face, so the shape functions may list a triangle's corners in
 * either direction but must pass a suitable inside point. Vertices are not shared between
 * triangles, because each facet has its own normal.
 */
#include "engine/render/gl/PrimitiveGeometry.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine
{
namespace
{
constexpr float PI = 3.14159265358979f;
constexpr int SEGMENTS = 12; // around cylinders and capsules: low-poly but still round

// Appends one triangle with its face normal, turned to face away from the shape's centre line
// (the Y axis at the triangle's height for round shapes, the origin otherwise).
void AddTriangle(std::vector<PrimitiveGeometry::Vertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 inside)
{
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // The cross product's length is twice the triangle's area. Slivers with practically no area
    // are dropped before the division, since they have no usable normal.
    if (len < 1e-9f) return;
    n /= len;
    Vector3 centroid = (a + b + c) / 3.0f;
    // A negative dot product means the normal points towards the inside. Swapping two corners
    // reverses the winding, and the normal is negated with it so that the two still agree.
    if (glm::dot(n, centroid - inside) < 0)
    {
        std::swap(b, c);
        n = -n;
    }
    out.push_back({a, n});
    out.push_back({b, n});
    out.push_back({c, n});
}

void AddQuad(std::vector<PrimitiveGeometry::Vertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside)
{
    // Split along the diagonal from a to c, so the corners must run around the outline in order; a
    // crossed order would give overlapping triangles.
    AddTriangle(out, a, b, c, inside);
    AddTriangle(out, a, c, d, inside);
}

// Angle 0 lies on +X and a quarter turn on +Z.
Vector3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }
} // namespace

std::vector<PrimitiveGeometry::Vertex> PrimitiveGeometry::Build(PrimitiveMesh mesh)
{
    switch (mesh)
    {
    case PrimitiveMesh::Box: return Box();
    case PrimitiveMesh::Sphere: return Sphere();
    case PrimitiveMesh::Capsule: return Capsule();
    case PrimitiveMesh::Cylinder: return Cylinder();
    case PrimitiveMesh::Plane: return Plane();
    }
    return {};
}

std::vector<PrimitiveGeometry::Vertex> PrimitiveGeometry::Box()
{
    std::vector<Vertex> out;
    const float h = 0.5f;
    Vector3 o(0);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f})
        {
            // The two axes that span the face: for axis 1 (Y), u is 2 (Z) and v is 0 (X). Together
            // the three indices set every component of a corner.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 corner[4];
            const float su[4] = {-h, h, h, -h}, sv[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i)
            {
                corner[i][axis] = sign * h;
                corner[i][u] = su[i];
                corner[i][v] = sv[i];
            }
            AddQuad(out, corner[0], corner[1], corner[2], corner[3], o);
        }
    return out;
}

std::vector<PrimitiveGeometry::Vertex> PrimitiveGeometry::Sphere()
{
    // An icosahedron split once: 80 even facets.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    // Pushes the corners onto a sphere of radius 0.5, the same half-width as the box.
    for (auto& p : v) p = glm::normalize(p) * 0.5f;
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Neighbouring faces share an edge, so its midpoint is stored once: 12 corners and 30 edges
    // give 42 points.
    std::map<std::pair<int, int>, int> midpoints;
    auto mid = [&](int a, int b) {
        // Ordering the pair makes edge 0-11 and edge 11-0 find the same entry.
        auto key = std::minmax(a, b);
        auto it = midpoints.find(key);
        if (it != midpoints.end()) return it->second;
        // The midpoint of a chord lies inside the sphere, so it is pushed back out to radius 0.5.
        v.push_back(glm::normalize(v[size_t(a)] + v[size_t(b)]) * 0.5f);
        midpoints[key] = int(v.size()) - 1;
        return int(v.size()) - 1;
    };
    std::vector<Vertex> out;
    for (auto& f : faces)
    {
        int a = mid(f[0], f[1]), b = mid(f[1], f[2]), c = mid(f[2], f[0]);
        // Three corner triangles and the middle one: 20 faces become 80.
        for (auto tri : {std::array<int, 3>{f[0], a, c}, {f[1], b, a}, {f[2], c, b}, {a, b, c}})
            AddTriangle(out, v[size_t(tri[0])], v[size_t(tri[1])], v[size_t(tri[2])], Vector3(0));
    }
    return out;
}

std::vector<PrimitiveGeometry::Vertex> PrimitiveGeometry::Cylinder()
{
    std::vector<Vertex> out;
    const float r = 0.5f;
    for (int i = 0; i < SEGMENTS; ++i)
    {
        float a0 = 2 * PI * float(i) / SEGMENTS, a1 = 2 * PI * float(i + 1) / SEGMENTS;
        // The origin serves as inside point at any height, because a side facet's normal is
        // horizontal and the vertical offset drops out of the dot product.
        AddQuad(out, Ring(a0, r, -1), Ring(a1, r, -1), Ring(a1, r, 1), Ring(a0, r, 1), Vector3(0));
        AddTriangle(out, Vector3(0, 1, 0), Ring(a0, r, 1), Ring(a1, r, 1), Vector3(0));
        AddTriangle(out, Vector3(0, -1, 0), Ring(a0, r, -1), Ring(a1, r, -1), Vector3(0));
    }
    return out;
}

std::vector<PrimitiveGeometry::Vertex> PrimitiveGeometry::Capsule()
{
    // A cylinder 1 high between two hemispheres of radius 0.5: 2 high in all.
    std::vector<Vertex> out;
    const float r = 0.5f;
    const int rings = 3;
    for (int i = 0; i < SEGMENTS; ++i)
    {
        float a0 = 2 * PI * float(i) / SEGMENTS, a1 = 2 * PI * float(i + 1) / SEGMENTS;
        AddQuad(out, Ring(a0, r, -0.5f), Ring(a1, r, -0.5f), Ring(a1, r, 0.5f), Ring(a0, r, 0.5f), Vector3(0));
        for (float sign : {1.0f, -1.0f})
        {
            // Each cap is measured from its own hemisphere's centre, at y = 0.5 or -0.5.
            Vector3 centre(0, sign * 0.5f, 0);
            for (int k = 0; k < rings; ++k)
            {
                // Latitudes from the rim to the pole: with three rings the bands are 0 to 30, 30
                // to 60 and 60 to 90 degrees.
                float p0 = PI / 2 * float(k) / rings, p1 = PI / 2 * float(k + 1) / rings;
                Vector3 a = Ring(a0, r * std::cos(p0), sign * (0.5f + r * std::sin(p0)));
                Vector3 b = Ring(a1, r * std::cos(p0), sign * (0.5f + r * std::sin(p0)));
                Vector3 c = Ring(a1, r * std::cos(p1), sign * (0.5f + r * std::sin(p1)));
                Vector3 d = Ring(a0, r * std::cos(p1), sign * (0.5f + r * std::sin(p1)));
                // In the last band c and d meet at the pole, so a single triangle closes it.
                if (k + 1 == rings)
                    AddTriangle(out, a, b, c, centre);
                else
                    AddQuad(out, a, b, c, d, centre);
            }
        }
    }
    return out;
}

std::vector<PrimitiveGeometry::Vertex> PrimitiveGeometry::Plane()
{
    std::vector<Vertex> out;
    const float h = 5.0f;
    // The inside point sits below the plane to make it face up. As listed, the corners give a
    // normal along -Y, which AddTriangle then flips; with the origin as inside point the dot
    // product would be zero and the plane would face down.
    AddQuad(out, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, Vector3(0, -1, 0));
    return out;
}
} // namespace engine
