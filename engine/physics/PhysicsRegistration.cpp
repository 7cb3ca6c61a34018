/*
 * Makes the six physics component types known to the content registry by calling the static
 * RegisterType of each, so one call at start-up covers them all.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine
{
void RegisterPhysicsComponents()
{
    RigidBody::RegisterType();
    BoxCollider::RegisterType();
    SphereCollider::RegisterType();
    CapsuleCollider::RegisterType();
    ConeTwistJoint::RegisterType();
    HingeJoint::RegisterType();
}
} // namespace engine
