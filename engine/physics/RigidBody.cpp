/*
 * Holds a body's settings and motion in plain fields and mirrors them to a Bullet body while one
 * exists. Setters for mass, gravity and the kinematic switch store the field first and then tell
 * the world through Changed, while velocity setters write straight to Bullet. Pushes never touch
 * Bullet here: they add up in m_pending, which PhysicsWorld can reach as a friend. Kinematic
 * bodies turn away velocities, pushes and sleep requests.
 */
#include "engine/physics/RigidBody.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BodyMotionState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/FieldChecks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::Changed()
{
    // m_world is null while the body is not registered; the new value then simply stays in its
    // field.
    if (m_world) m_world->BodyChanged(*this);
}

void RigidBody::SetMass(float mass)
{
    // Zero and negative masses become 1e-7, and so does NaN, because its comparison is false.
    m_mass = mass > 1e-7f ? mass : 1e-7f;
    Changed();
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond)
{
    m_maxAngularVelocity = radiansPerSecond < 0 ? 0 : radiansPerSecond;
}

void RigidBody::SetIsKinematic(bool kinematic)
{
    // Setting the same value again must return here, or it would wipe the body's velocity and
    // queued pushes.
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    m_velocity = m_angularVelocity = Vector3(0);
    m_pending = {};
    if (m_rb)
    {
        m_rb->setLinearVelocity(btVector3(0, 0, 0));
        m_rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    Changed();
}

void RigidBody::SetUseGravity(bool use)
{
    if (m_useGravity == use) return;
    m_useGravity = use;
    Changed();
}

Vector3 RigidBody::Velocity() const
{
    // Bullet has the live value only for a dynamic body; otherwise the field answers.
    if (m_rb && !m_isKinematic) return FromBt(m_rb->getLinearVelocity());
    return m_velocity;
}

void RigidBody::SetVelocity(const Vector3& velocity)
{
    if (m_isKinematic) return;
    m_velocity = velocity;
    if (m_rb)
    {
        m_rb->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a sleeping Bullet body, so it would stay put without
        // this.
        m_rb->activate(true);
    }
}

Vector3 RigidBody::AngularVelocity() const
{
    if (m_rb && !m_isKinematic) return FromBt(m_rb->getAngularVelocity());
    return m_angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3& angularVelocity)
{
    if (m_isKinematic) return;
    m_angularVelocity = angularVelocity;
    if (m_rb)
    {
        m_rb->setAngularVelocity(ToBt(angularVelocity));
        m_rb->activate(true);
    }
}

void RigidBody::ApplyForce(const Vector3& force, Push mode)
{
    if (m_isKinematic) return;
    switch (mode)
    {
    case Push::Newtons: m_pending.force += force; break;
    // Mass is applied at the call: 3 m/s² on a 2 kg body adds 6 N, and a later SetMass does not
    // rescale what is already queued.
    case Push::MetresPerSecondSquared: m_pending.force += force * m_mass; break;
    case Push::NewtonSeconds: m_pending.impulse += force; break;
    case Push::MetresPerSecond: m_pending.impulse += force * m_mass; break;
    }
    m_pending.any = true;
    m_wantsSleep = false;
}

void RigidBody::ApplyLocalForce(const Vector3& force, Push mode)
{
    // The rotation is read now, so turning the object before the step does not redirect the push.
    ApplyForce(GetTransform().Rotation() * force, mode);
}

void RigidBody::ApplyTorque(const Vector3& torque, Push mode)
{
    if (m_isKinematic) return;
    switch (mode)
    {
    case Push::Newtons: m_pending.torque += torque; break;
    case Push::NewtonSeconds: m_pending.angularImpulse += torque; break;
    // Mass-free modes change the angular velocity directly, whatever the inertia.
    case Push::MetresPerSecondSquared: m_pending.angularAcceleration += torque; break;
    case Push::MetresPerSecond: m_pending.angularVelocityChange += torque; break;
    }
    m_pending.any = true;
    m_wantsSleep = false;
}

void RigidBody::ApplyLocalTorque(const Vector3& torque, Push mode)
{
    ApplyTorque(GetTransform().Rotation() * torque, mode);
}

bool RigidBody::IsSleeping() const
{
    if (!m_rb) return m_wantsSleep;
    const int state = m_rb->getActivationState();
    // A Bullet body that is merely ready to deactivate still counts as awake.
    return state == ISLAND_SLEEPING;
}

void RigidBody::WakeUp()
{
    m_wantsSleep = false;
    if (m_rb && !m_isKinematic) m_rb->activate(true);
}

void RigidBody::Sleep()
{
    if (m_isKinematic) return;
    m_wantsSleep = true;
    // Pushes queued before Sleep are dropped; one made afterwards clears m_wantsSleep again.
    m_pending = {};
    m_velocity = m_angularVelocity = Vector3(0);
    if (m_rb)
    {
        m_rb->setLinearVelocity(btVector3(0, 0, 0));
        m_rb->setAngularVelocity(btVector3(0, 0, 0));
        // The forced call sets the state even where Bullet's setActivationState would refuse, as
        // with deactivation disabled.
        m_rb->forceActivationState(ISLAND_SLEEPING);
    }
}

Vector3 RigidBody::Position() const { return GetTransform().Position(); }

Quaternion RigidBody::Rotation() const { return GetTransform().Rotation(); }

void RigidBody::OnEnable() { PhysicsWorld::Current().Register(*this); }

void RigidBody::OnDisable()
{
    // Uses the stored world, since Current() could make a new one just to leave it.
    if (m_world) m_world->Unregister(*this);
}

void RigidBody::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<RigidBody>("RigidBody")
        .Custom("mass",
                [](RigidBody& b, const Json& j, LoadContext& ctx) {
                    FieldCodec<float>::Read(j, b.m_mass, ctx);
                    // The negated test also catches NaN. Unlike SetMass, loading reports a bad
                    // mass instead of clamping it.
                    if (!(b.m_mass > 0)) ctx.Fail("mass must be above 0");
                })
        .Custom("drag", NonNegativeField(&RigidBody::m_drag, "drag"))
        .Custom("angularDrag", NonNegativeField(&RigidBody::m_angularDrag, "angularDrag"))
        .Custom("maxAngularVelocity", NonNegativeField(&RigidBody::m_maxAngularVelocity, "maxAngularVelocity"))
        .Field("isKinematic", &RigidBody::m_isKinematic)
        .Field("useGravity", &RigidBody::m_useGravity);
}
} // namespace engine
