/*
 * Turns a radius, an end-to-end height and a long axis into a world radius and a middle segment.
 * The Bullet shape, the bounding radius and the ray test build on those two values, so a change to
 * how scale is applied reaches all of them. Setters clamp their input and then call ShapeChanged,
 * while loading writes the fields directly and reports values out of range.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/FieldChecks.h"
#include "engine/physics/RayShapes.h"

namespace engine
{
namespace
{
Vector3 AxisVector(int axis)
{
    Vector3 v(0);
    v[axis] = 1;
    return v;
}
} // namespace

void CapsuleCollider::SetRadius(float radius)
{
    m_radius = radius < 0 ? 0 : radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_height = height < 0 ? 0 : height;
    ShapeChanged();
}

// The axis is used as an index into vectors, so it is held within 0 to 2: -1 becomes 0 and 5
// becomes 2.
void CapsuleCollider::SetDirection(int axis)
{
    m_direction = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    ShapeChanged();
}

float CapsuleCollider::WorldRadius() const
{
    const Vector3 s = WorldScale();
    // The two axes across the capsule. It has to stay round, so the larger scale wins: along Y
    // with scale (2, 1, 3), a radius of 0.5 becomes 1.5.
    const int a = (m_direction + 1) % 3, b = (m_direction + 2) % 3;
    return m_radius * std::max(s[a], s[b]);
}

float CapsuleCollider::WorldHalfSegment() const
{
    // Height includes both caps, so one radius comes off each half: height 2 and radius 0.5 leave
    // 0.5. A height under two radii leaves 0, which makes a sphere.
    const float half = m_height * WorldScale()[m_direction] * 0.5f - WorldRadius();
    return half > 0 ? half : 0;
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b) const
{
    const Vector3 c = WorldCenter();
    const Vector3 axis = WorldRotation() * AxisVector(m_direction) * WorldHalfSegment();
    a = c - axis;
    b = c + axis;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape() const
{
    // Bullet's capsule height leaves out the caps, so it gets the segment length, not the full
    // height.
    const float r = WorldRadius(), h = 2 * WorldHalfSegment();
    if (m_direction == 0) return std::make_unique<btCapsuleShapeX>(r, h);
    if (m_direction == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
    return std::make_unique<btCapsuleShape>(r, h);
}

bool CapsuleCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const
{
    Vector3 a, b;
    WorldSegment(a, b);
    const float r = WorldRadius();
    const Vector3 ab = b - a;
    const float len = glm::length(ab);
    // A zero-length segment has no direction. Any unit vector will do, since along is then clamped
    // to 0 and the cylinder part is skipped.
    const Vector3 u = len > 0 ? ab / len : Vector3(0, 1, 0);
    // A ray from inside the capsule does not hit it.
    const Vector3 m = ray.origin - a;
    const float along = glm::clamp(glm::dot(m, u), 0.0f, len);
    if (glm::length(ray.origin - (a + u * along)) < r) return false;

    float best = maxDistance;
    bool hit = false;
    Vector3 bestNormal(0);
    if (len > 0)
    {
        // The straight middle part: an infinite cylinder clipped to the segment.
        const Vector3 dPerp = ray.direction - u * glm::dot(ray.direction, u);
        const Vector3 mPerp = m - u * glm::dot(m, u);
        const float qa = glm::dot(dPerp, dPerp);
        const float qb = glm::dot(mPerp, dPerp);
        const float qc = glm::dot(mPerp, mPerp) - r * r;
        const float disc = qb * qb - qa * qc;
        // The smaller root of qa*t*t + 2*qb*t + qc = 0 is the entry. A ray parallel to the axis
        // has qa near 0 and can enter only through a cap. With r = 0.5 and a unit direction aimed
        // squarely at the axis from 3 away, qb = -3, qc = 8.75, disc = 0.25 and t = 2.5.
        if (qa > 1e-12f && disc >= 0)
        {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float s = glm::dot(m + ray.direction * t, u);
            if (t >= 0 && t <= best && s >= 0 && s <= len)
            {
                best = t;
                hit = true;
                bestNormal = Normalized(mPerp + dPerp * t);
            }
        }
    }
    // Whole spheres are tested, not halves: the hidden part of each lies inside the capsule, so a
    // ray from outside meets the real surface first and the smallest t wins.
    for (const Vector3& end : {a, b})
    {
        float t = 0;
        if (RaySphere(ray, end, r, t) && t <= best)
        {
            best = t;
            hit = true;
            bestNormal = Normalized(ray.GetPoint(t) - end);
        }
    }
    if (!hit) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

void CapsuleCollider::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<CapsuleCollider>("CapsuleCollider");
    CommonFields(builder)
        .Custom("radius", NonNegativeField(&CapsuleCollider::m_radius, "radius"))
        .Custom("height", NonNegativeField(&CapsuleCollider::m_height, "height"))
        .Custom("direction", [](CapsuleCollider& c, const Json& j, LoadContext& ctx) {
            FieldCodec<int>::Read(j, c.m_direction, ctx);
            if (c.m_direction < 0 || c.m_direction > 2) ctx.Fail("direction is 0 (X), 1 (Y) or 2 (Z)");
        });
}
} // namespace engine
