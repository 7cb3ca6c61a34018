#pragma once
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RayHit.h"

namespace engine
{
class Collider;

// How far and which way one collider must move to stop overlapping another.
struct Penetration
{
    Vector3 direction{0, 0, 0}; // unit, moves the first collider out of the second
    float distance = 0;
};

// Queries on the current App's physics world.
class Physics
{
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    // Every layer.
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

    // The nearest hit along the ray. The direction need not be unit length; a zero direction
    // hits nothing. Triggers are hit unless told otherwise.
    static std::optional<RayHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = INFINITE_DISTANCE,
                                             uint32_t layerMask = DefaultLayers(),
                                             TriggerInteraction triggers = TriggerInteraction::Collide);
    static std::optional<RayHit> Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                             uint32_t layerMask = DefaultLayers(),
                                             TriggerInteraction triggers = TriggerInteraction::Collide);

    // Overlap of two colliders where their transforms are now (triggers included); nothing
    // when they do not overlap or either is not live.
    static std::optional<Penetration> ComputePenetration(const Collider& a, const Collider& b);
    static bool Overlaps(const Collider& a, const Collider& b) { return ComputePenetration(a, b).has_value(); }

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);

    // The project's default raycast layers (everything but "Ignore Raycast").
    static uint32_t DefaultLayers();
};
} // namespace engine
