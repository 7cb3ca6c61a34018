/*
 * Derives world half extents on demand from the stored edge lengths. The ray test, the bounding
 * radius and the Bullet shape all use them, so the three agree on size. A size set through SetSize
 * ends in ShapeChanged, while loading writes the field directly.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"

namespace engine
{
void BoxCollider::SetSize(const Vector3& size)
{
    m_size = glm::max(size, Vector3(0));
    ShapeChanged();
}

Vector3 BoxCollider::WorldHalfExtents() const { return m_size * WorldScale() * 0.5f; }

float BoxCollider::BoundingRadius() const { return glm::length(WorldHalfExtents()); }

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape() const
{
    return std::make_unique<btBoxShape>(ToBt(WorldHalfExtents()));
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const
{
    // Slabs in the box's own frame.
    const Quaternion rot = WorldRotation();
    const Quaternion inv = glm::conjugate(rot);
    // Undoing the rotation keeps lengths, so a distance found in the box's frame also holds in the
    // world.
    const Vector3 o = inv * (ray.origin - WorldCenter());
    const Vector3 d = inv * ray.direction;
    const Vector3 h = WorldHalfExtents();
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to a slab would divide by almost zero. It misses if it starts outside
        // that slab; otherwise the slab sets no bound.
        if (std::fabs(d[axis]) < 1e-12f)
        {
            if (std::fabs(o[axis]) > h[axis]) return false;
            continue;
        }
        float t1 = (-h[axis] - o[axis]) / d[axis];
        float t2 = (h[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered gives the hit. With half extents of 1, a ray from (-3, 0, 0) along
        // +X gets t1 = 2 and t2 = 4 on X, so it hits at 2 with normal (-1, 0, 0).
        if (t1 > tMin)
        {
            tMin = t1;
            entryAxis = axis;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    // Starting inside (or behind) the box is no hit.
    if (entryAxis < 0 || tMin < 0 || tMin > maxDistance) return false;
    Vector3 n(0);
    n[entryAxis] = d[entryAxis] > 0 ? -1.0f : 1.0f;
    distance = tMin;
    normal = rot * n;
    return true;
}

void BoxCollider::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<BoxCollider>("BoxCollider");
    CommonFields(builder)
        .Custom("size", [](BoxCollider& c, const Json& j, LoadContext& ctx) {
            // Loading reports a negative size, where SetSize raises it to zero.
            FieldCodec<Vector3>::Read(j, c.m_size, ctx);
            if (c.m_size.x < 0 || c.m_size.y < 0 || c.m_size.z < 0) ctx.Fail("a box size cannot be negative");
        });
}
} // namespace engine
