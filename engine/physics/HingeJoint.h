#pragma once
#include "engine/physics/Joint.h"

namespace engine
{
// A hinge, as at a ragdoll's knees and elbows: the two bodies turn about "axis" only, within
// ["minLimit", "maxLimit"] degrees of the rest pose when "useLimits" is set.
class HingeJoint : public Joint
{
public:
    bool UseLimits() const { return m_useLimits; }
    float MinLimit() const { return m_minLimit; }
    float MaxLimit() const { return m_maxLimit; }
    void SetLimits(bool use, float minDegrees, float maxDegrees);

    static void RegisterType();

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody* connected,
                                                        const btTransform& ownFrame,
                                                        const btTransform& connectedFrame) const override;

private:
    bool m_useLimits = false;
    float m_minLimit = -90.0f;
    float m_maxLimit = 90.0f;
};
} // namespace engine
