/*
 * Holds a collider's settings and passes changes on to the physics world it is registered with.
 * Enabling registers it with the current world, and setters store the new value first, then report
 * it if m_world is set. The placement getters read the transform at the time of the call.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/loop/App.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger)
{
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    if (m_world) m_world->ColliderChanged(*this);
}

void Collider::SetCenter(const Vector3& center)
{
    m_center = center;
    ShapeChanged();
}

void Collider::ShapeChanged()
{
    m_shapeDirty = true;
    if (m_world) m_world->ColliderChanged(*this);
}

RigidBody* Collider::Body() const
{
    if (m_body) return m_body;
    // Not assigned yet (the world assigns at its next sync): the body it is about to join.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (RigidBody* body = t->Owner().GetComponent<RigidBody>(); body && body->IsActiveAndEnabled()) return body;
    // No live body from the collider's own object up to the root, so it counts as static.
    return nullptr;
}

Vector3 Collider::WorldScale() const { return glm::abs(GetTransform().WorldScale()); }

Vector3 Collider::WorldCenter() const { return GetTransform().LocalToWorldPoint(m_center); }

Quaternion Collider::WorldRotation() const { return GetTransform().Rotation(); }

void Collider::OnEnable() { PhysicsWorld::Current().Register(*this); }

void Collider::OnDisable()
{
    // Leaves through the stored world, so a collider without one does nothing here.
    if (m_world) m_world->Unregister(*this);
}
} // namespace engine
