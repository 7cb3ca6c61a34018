#pragma once
#include "engine/physics/Joint.h"

namespace engine
{
// A ball joint with limits, the usual joint of a ragdoll's shoulders, hips and neck: it twists
// about "axis" by up to ±"twistLimit" degrees and swings by up to "swing1Limit" degrees about
// "swingAxis" and "swing2Limit" degrees about the third axis.
class ConeTwistJoint : public Joint
{
public:
    const Vector3& SwingAxis() const { return m_swingAxis; }
    void SetSwingAxis(const Vector3& axis);
    float TwistLimit() const { return m_twistLimit; }
    float Swing1Limit() const { return m_swing1Limit; }
    float Swing2Limit() const { return m_swing2Limit; }
    void SetLimits(float twist, float swing1, float swing2);

    static void RegisterType();

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody* connected,
                                                        const btTransform& ownFrame,
                                                        const btTransform& connectedFrame) const override;
    Vector3 SecondaryAxis() const override { return m_swingAxis; }

private:
    Vector3 m_swingAxis{0, 1, 0};
    float m_twistLimit = 20.0f;
    float m_swing1Limit = 45.0f;
    float m_swing2Limit = 45.0f;
};
} // namespace engine
