#pragma once
#include "engine/math/Vector3.h"

namespace engine
{
class SphereCollider;
}

// Random points in colliders and boxes, for placing things at random.
class ColliderExtension
{
public:
    // An axis-aligned box given by its two extreme corners.
    struct Bounds
    {
        engine::Vector3 min{0, 0, 0};
        engine::Vector3 max{0, 0, 0};
    };

    // The collider's object position plus a uniformly random point of the unit ball scaled by
    // the radius times the object's local x scale.
    static engine::Vector3 RandomPointInSphere(const engine::SphereCollider& collider);
    // Each coordinate uniformly random between the box's minimum and maximum on that axis.
    static engine::Vector3 RandomPointInBounds(const Bounds& bounds);
};
