#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine
{
class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint
{
    Vector3 point{0, 0, 0};
    // Points away from the other collider, towards the receiver.
    Vector3 normal{0, 0, 0};
    // Negative while the two shapes overlap.
    float separation = 0;
};

// What a receiver learns when one of its solid colliders begins touching another solid one.
struct Collision
{
    // The other side: its collider, and the body that collider belongs to (null when static).
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
    // The receiver's own collider in this contact.
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts;
    // Mean contact normal, pointing from the other collider towards the receiver.
    Vector3 normal{0, 0, 0};
    // Velocity of the other body relative to the receiver's, just before the step that made
    // the contact.
    Vector3 relativeVelocity{0, 0, 0};
    // Total impulse the solver applied to the receiver in that step (newton seconds).
    Vector3 impulse{0, 0, 0};

    SceneObject& Object() const; // the other collider's object
};
} // namespace engine
