/*
 * Draws random points in a sphere collider or a box from the engine's random source.
 */
#include "game/controls/ColliderExtension.h"

#include "engine/device/Random.h"
#include "engine/physics/SphereCollider.h"

engine::Vector3 ColliderExtension::RandomPointInSphere(const engine::SphereCollider& collider)
{
    const engine::Transform& t = collider.GetTransform();
    // Only the x scale counts: a radius of 0.5 at scale 4 reaches 2 units from the object's
    // position.
    return t.Position() + engine::Random::InsideUnitSphere() * (collider.Radius() * t.LocalScale().x);
}

engine::Vector3 ColliderExtension::RandomPointInBounds(const Bounds& bounds)
{
    return engine::Vector3(engine::Random::Range(bounds.min.x, bounds.max.x),
                           engine::Random::Range(bounds.min.y, bounds.max.y),
                           engine::Random::Range(bounds.min.z, bounds.max.z));
}
