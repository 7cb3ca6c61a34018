#pragma once
// Physics sources only.
#include <btBulletDynamicsCommon.h>

namespace engine
{
// The pose Bullet reads for a kinematic body (so it can work out the body's velocity from its
// moves); the world sets it from the transform.
class BodyMotionState : public btMotionState
{
public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform& in) override { pose = in; }
};
} // namespace engine
