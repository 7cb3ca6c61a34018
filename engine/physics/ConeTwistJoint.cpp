/*
 * Turns swing and twist limits kept in degrees into a Bullet cone-twist constraint.
 * CreateConstraint reads the limits itself, while the swing axis is offered to the base class as
 * the frame's secondary axis. Both setters end in Changed, so new limits also make the joint take
 * a new rest pose.
 */
#include "engine/physics/ConeTwistJoint.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/FieldChecks.h"

namespace engine
{
void ConeTwistJoint::SetSwingAxis(const Vector3& axis)
{
    m_swingAxis = axis;
    Changed();
}

// A negative limit becomes 0, so (-10, 45, 30) is kept as 0, 45 and 30.
void ConeTwistJoint::SetLimits(float twist, float swing1, float swing2)
{
    m_twistLimit = std::max(0.0f, twist);
    m_swing1Limit = std::max(0.0f, swing1);
    m_swing2Limit = std::max(0.0f, swing2);
    Changed();
}

// The limits become radians and the swings trade places on the way: swing1 60 and swing2 30 reach
// setLimit as about 0.524 first and 1.047 second.
std::unique_ptr<btTypedConstraint> ConeTwistJoint::CreateConstraint(btRigidBody& own, btRigidBody* connected,
                                                                    const btTransform& ownFrame,
                                                                    const btTransform& connectedFrame) const
{
    std::unique_ptr<btConeTwistConstraint> c;
    if (connected) c = std::make_unique<btConeTwistConstraint>(own, *connected, ownFrame, connectedFrame);
    else c = std::make_unique<btConeTwistConstraint>(own, ownFrame);
    // Bullet's first swing span turns about the frame's Z axis, the second about its Y axis
    // (the swing axis); the twist is about X, the main axis.
    c->setLimit(m_swing2Limit * Deg2Rad, m_swing1Limit * Deg2Rad, m_twistLimit * Deg2Rad);
    return c;
}

// Loading reports a negative limit instead of raising it to zero.
void ConeTwistJoint::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<ConeTwistJoint>("ConeTwistJoint");
    CommonFields(builder)
        .Field("swingAxis", &ConeTwistJoint::m_swingAxis)
        .Custom("twistLimit", NonNegativeField(&ConeTwistJoint::m_twistLimit, "twistLimit"))
        .Custom("swing1Limit", NonNegativeField(&ConeTwistJoint::m_swing1Limit, "swing1Limit"))
        .Custom("swing2Limit", NonNegativeField(&ConeTwistJoint::m_swing2Limit, "swing2Limit"));
}
} // namespace engine
