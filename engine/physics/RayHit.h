#pragma once
#include "engine/math/Vector3.h"

namespace engine
{
class Collider;
class RigidBody;
class SceneObject;

// The nearest surface a ray met: where, facing which way, how far along the ray, and whose.
struct RayHit
{
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;

    SceneObject& Object() const;
    // The body the collider belongs to, or null for a static collider.
    RigidBody* Body() const;
};
} // namespace engine
