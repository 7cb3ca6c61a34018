#pragma once
// Exact ray tests against the primitive shapes, shared by the colliders.
#include <cmath>

#include "engine/physics/Ray.h"

namespace engine
{
// Ray against a sphere; a ray that starts inside it does not hit.
inline bool RaySphere(const Ray& ray, const Vector3& center, float radius, float& t)
{
    const Vector3 m = ray.origin - center;
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - radius * radius;
    if (c < 0) return false;
    const float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}
} // namespace engine
