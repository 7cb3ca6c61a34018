/*
 * Gives a sphere collider its world-space size, its Bullet shape and its exact ray test.
 * WorldRadius feeds both the shape and the ray test, so the two agree on the scaled size.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/FieldChecks.h"
#include "engine/physics/RayShapes.h"

namespace engine
{
void SphereCollider::SetRadius(float radius)
{
    m_radius = radius < 0 ? 0 : radius;
    ShapeChanged();
}

float SphereCollider::WorldRadius() const
{
    const Vector3 s = WorldScale();
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
    return m_radius * std::max(s.x, std::max(s.y, s.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape() const
{
    return std::make_unique<btSphereShape>(WorldRadius());
}

bool SphereCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const
{
    const Vector3 center = WorldCenter();
    float t = 0;
    // The direction is a unit vector, so t is a distance. From (0, 0, -2) along +z to a sphere of
    // radius 0.5 at the origin, t is 1.5 and the normal (0, 0, -1). On a miss both outputs stay
    // untouched.
    if (!RaySphere(ray, center, WorldRadius(), t) || t > maxDistance) return false;
    distance = t;
    normal = Normalized(ray.GetPoint(t) - center);
    return true;
}

void SphereCollider::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<SphereCollider>("SphereCollider");
    CommonFields(builder)
        .Custom("radius", NonNegativeField(&SphereCollider::m_radius, "radius"));
}
} // namespace engine
