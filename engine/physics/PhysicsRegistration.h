#pragma once

namespace engine
{
// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider, ConeTwistJoint and
// HingeJoint with the content registry.
void RegisterPhysicsComponents();
} // namespace engine
