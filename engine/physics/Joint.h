#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine
{
class PhysicsWorld;
class RigidBody;

// Ties the RigidBody on its own object to a connected body (or to the world when there is
// none) at an anchor point. The pose of the two bodies when the joint first comes to life is
// its rest pose; it is kept, so switching the object off and on does not let the joint drift.
// Authored fields common to joints: "connectedBody" (path of the other body's object),
// "anchor" (in the own object's space), "axis" (main axis, own object's space),
// "enableCollision" (whether the two bodies touch each other; off by default).
class Joint : public Component
{
public:
    // Out of line: the Bullet members are incomplete here.
    Joint();
    ~Joint() override;

    RigidBody* ConnectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(RigidBody* body);
    const Vector3& Anchor() const { return m_anchor; }
    void SetAnchor(const Vector3& anchor);
    const Vector3& Axis() const { return m_axis; }
    void SetAxis(const Vector3& axis);
    bool EnableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);

    // The anchor on the own body, and the point of the connected body (or of the world) it is
    // held to; the two stay together while the joint holds.
    Vector3 WorldAnchor() const;
    Vector3 ConnectedWorldAnchor() const;
    bool IsActiveInWorld() const { return m_constraint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Builds the constraint between the two joint frames (each in its body's space; frame X is
    // the main axis, Y the secondary one).
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody* connected,
                                                                const btTransform& ownFrame,
                                                                const btTransform& connectedFrame) const = 0;
    // Secondary axis of the frame in the own object's space (any vector not along the axis).
    virtual Vector3 SecondaryAxis() const;
    void Changed();
    // Registers the fields every joint has on a registry builder of a joint type.
    template <typename Builder> static Builder& CommonFields(Builder& builder)
    {
        return builder.Field("connectedBody", &Joint::m_connectedBody)
            .Field("anchor", &Joint::m_anchor)
            .Field("axis", &Joint::m_axis)
            .Field("enableCollision", &Joint::m_enableCollision);
    }

    Ref<RigidBody> m_connectedBody;
    Vector3 m_anchor{0, 0, 0};
    Vector3 m_axis{1, 0, 0};
    bool m_enableCollision = false;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<btTypedConstraint> m_constraint;
    // Rest frames, each in its body's space (the connected one in world space without a body).
    bool m_framesReady = false;
    Vector3 m_ownFramePos{0, 0, 0};
    Quaternion m_ownFrameRot{1, 0, 0, 0};
    Vector3 m_connectedFramePos{0, 0, 0};
    Quaternion m_connectedFrameRot{1, 0, 0, 0};
    RigidBody* m_framesFor = nullptr; // the connected body the frames were taken against
    RigidBody* m_heldBodies[2] = {};   // the bodies the built constraint holds (the second may be null)
    uint64_t m_registration = 0;       // the world's joints in the order they came
    bool m_dirty = true;
};
} // namespace engine
