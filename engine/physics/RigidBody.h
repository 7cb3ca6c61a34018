#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace engine
{
class BodyMotionState;
class Collider;
class PhysicsWorld;
class Joint;

// How ApplyForce and ApplyTorque read their vector.
enum class Push
{
    Newtons,                // a force, spread over the next physics step (mass matters)
    NewtonSeconds,          // an impulse, at once (mass matters)
    MetresPerSecondSquared, // an acceleration over the next step (mass ignored)
    MetresPerSecond,        // a change of velocity, at once (mass ignored)
};

// A simulated body: the colliders on its object and its descendants (down to the next body)
// move with it. Dynamic bodies are moved by the simulation, which writes their pose back to the
// transform after each step; kinematic bodies follow their transform and push dynamic ones.
// The body's frame is its object's position and rotation; its centre of mass is the object's
// origin.
// Authored fields: "mass" (kg, > 0), "drag" and "angularDrag" (fraction of the velocity removed
// per second), "maxAngularVelocity" (radians per second), "isKinematic", "useGravity".
class RigidBody : public Component
{
public:
    // Out of line: the Bullet members are incomplete here.
    RigidBody();
    ~RigidBody() override;

    float Mass() const { return m_mass; }
    void SetMass(float mass);
    float Drag() const { return m_drag; }
    void SetDrag(float drag) { m_drag = drag < 0 ? 0 : drag; }
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag) { m_angularDrag = drag < 0 ? 0 : drag; }
    float MaxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    bool IsKinematic() const { return m_isKinematic; }
    // Switching to dynamic starts the body at rest; switching to kinematic stops it.
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);

    // World velocity (m/s) and angular velocity (radians/s, about world axes).
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    // Forces act at the centre of mass; they take effect in the next physics step, so the
    // velocity read back changes only after it. Kinematic bodies ignore them.
    void ApplyForce(const Vector3& force, Push mode = Push::Newtons);
    void ApplyLocalForce(const Vector3& force, Push mode = Push::Newtons);
    void ApplyTorque(const Vector3& torque, Push mode = Push::Newtons);
    void ApplyLocalTorque(const Vector3& torque, Push mode = Push::Newtons);

    // A body at rest for a while sleeps until something touches, pushes or wakes it.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    Vector3 Position() const;
    Quaternion Rotation() const;

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

private:
    friend class PhysicsWorld;
    friend class Joint;
    struct Pending
    {
        Vector3 force{0, 0, 0};
        Vector3 impulse{0, 0, 0};
        Vector3 torque{0, 0, 0};
        Vector3 angularImpulse{0, 0, 0};
        Vector3 angularVelocityChange{0, 0, 0};
        Vector3 angularAcceleration{0, 0, 0};
        bool any = false;
    };
    void Changed();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    float m_maxAngularVelocity = 7.0f;
    bool m_isKinematic = false;
    bool m_useGravity = true;

    // Velocities kept while the body is outside the world.
    Vector3 m_velocity{0, 0, 0};
    Vector3 m_angularVelocity{0, 0, 0};
    Pending m_pending;
    bool m_wantsSleep = false;

    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<BodyMotionState> m_motion;
    std::unique_ptr<btRigidBody> m_rb;
    std::unique_ptr<btCompoundShape> m_compound;
    std::vector<Collider*> m_solid;    // by child index of the body's shape
    std::vector<Collider*> m_triggers; // followers moved with the body
    std::vector<Joint*> m_heldBy;      // built joints holding this body
    std::vector<Collider*> m_parts;    // gathered for a rebuild
    Vector3 m_stepVelocity{0, 0, 0};   // linear velocity before the current step
    uint64_t m_stepVelocityOf = 0;     // the step that velocity belongs to
    PhysicsHandle m_handle;
    Vector3 m_builtScale{0, 0, 0};
    uint64_t m_syncedVersion = 0;
    int m_syncedLayer = -1;
    int m_syncedMask = 0;
    int m_depth = 0;
    bool m_inWorld = false;
    bool m_dirty = true;
};
} // namespace engine
