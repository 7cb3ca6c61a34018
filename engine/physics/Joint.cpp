/*
 * Stores a joint's settings and reports changes to the world it is registered with. Setters that
 * affect the rest pose go through Changed, which also marks the stored frames as out of date,
 * while enabling and disabling register and unregister the joint.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::Changed()
{
    // New settings mean a new rest pose, taken from where the bodies are now.
    m_framesReady = false;
    if (m_world) m_world->JointChanged(*this);
}

void Joint::SetConnectedBody(RigidBody* body)
{
    m_connectedBody.Reset(body);
    Changed();
}

void Joint::SetAnchor(const Vector3& anchor)
{
    m_anchor = anchor;
    Changed();
}

void Joint::SetAxis(const Vector3& axis)
{
    m_axis = axis;
    Changed();
}

void Joint::SetEnableCollision(bool enable)
{
    // Whether the bodies touch does not affect the rest pose, so the frames are kept.
    m_enableCollision = enable;
    if (m_world) m_world->JointChanged(*this);
}

Vector3 Joint::SecondaryAxis() const { return Vector3(0, 1, 0); }

Vector3 Joint::WorldAnchor() const { return GetTransform().LocalToWorldPoint(m_anchor); }

Vector3 Joint::ConnectedWorldAnchor() const
{
    if (!m_framesReady) return WorldAnchor();
    // Without a connected body the stored position is already in world space; otherwise the body's
    // rotation and position are applied, but not its scale.
    if (!m_framesFor) return m_connectedFramePos;
    const Transform& t = m_framesFor->GetTransform();
    return t.Position() + t.Rotation() * m_connectedFramePos;
}

void Joint::OnEnable() { PhysicsWorld::Current().Register(*this); }

void Joint::OnDisable()
{
    if (m_world) m_world->Unregister(*this);
}
} // namespace engine
