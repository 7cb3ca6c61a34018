/*
 * Builds a Bullet hinge about the joint's main axis, with an optional range kept in degrees and
 * handed over in radians.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/RigidBody.h"

namespace engine
{
// The two ends may come in either order: (30, -45) is kept as -45 to 30. Bullet takes a low limit
// above the high one as no limit at all. Changed also drops the stored rest pose.
void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees)
{
    m_useLimits = use;
    m_minLimit = std::min(minDegrees, maxDegrees);
    m_maxLimit = std::max(minDegrees, maxDegrees);
    Changed();
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& own, btRigidBody* connected,
                                                                const btTransform& ownFrame,
                                                                const btTransform& connectedFrame) const
{
    // Bullet hinges turn about the frame's Z axis; ours about X, so turn the frames a quarter.
    const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // Multiplying on the right turns a frame about its own origin, so the anchor stays put while
    // the new Z lies along the old X.
    std::unique_ptr<btHingeConstraint> c;
    if (connected) c = std::make_unique<btHingeConstraint>(own, *connected, ownFrame * toZ, connectedFrame * toZ);
    else c = std::make_unique<btHingeConstraint>(own, ownFrame * toZ);
    // Without this call a Bullet hinge turns freely. A range of -90 to 90 degrees becomes about
    // -1.571 to 1.571.
    if (m_useLimits) c->setLimit(m_minLimit * Deg2Rad, m_maxLimit * Deg2Rad);
    return c;
}

void HingeJoint::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<HingeJoint>("HingeJoint");
    CommonFields(builder)
        .Field("useLimits", &HingeJoint::m_useLimits)
        .Field("minLimit", &HingeJoint::m_minLimit)
        .Field("maxLimit", &HingeJoint::m_maxLimit);
}
} // namespace engine
