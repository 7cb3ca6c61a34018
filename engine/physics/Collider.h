#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine
{
class PhysicsWorld;
class RigidBody;

// Base of the collision shapes. A collider belongs to the nearest RigidBody on its object or an
// ancestor; without one it is static. A trigger reports overlaps (OnTriggerContact) and is hit
// by rays, but nothing bounces off it.
// Authored fields common to all colliders: "center" (shape centre in the object's space) and
// "isTrigger".
class Collider : public Component
{
public:
    // Out of line: the Bullet members are incomplete here.
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);

    // The live body this collider belongs to, or null while it is static.
    RigidBody* Body() const;
    // World placement of the shape: the object's position and rotation with the centre applied.
    Vector3 WorldCenter() const;
    Quaternion WorldRotation() const;

    // Exact test of a ray against the shape where its transform is now. A ray that starts inside
    // the shape does not hit it.
    virtual bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const = 0;
    // Radius of a sphere about WorldCenter() that holds the whole shape.
    virtual float BoundingRadius() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The Bullet shape at world size (the object's scale applied).
    virtual std::unique_ptr<btCollisionShape> BuildShape() const = 0;
    // Called by setters of the shape's dimensions.
    void ShapeChanged();
    // Absolute lossy scale of the object, what every dimension is multiplied by.
    Vector3 WorldScale() const;
    // Registers the fields every collider has on a registry builder of a collider type.
    template <typename Builder> static Builder& CommonFields(Builder& builder)
    {
        return builder.Field("center", &Collider::m_center).Field("isTrigger", &Collider::m_isTrigger);
    }

    Vector3 m_center{0, 0, 0};
    bool m_isTrigger = false;

private:
    friend class PhysicsWorld;
    friend class Physics;
    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<btCollisionShape> m_shape;
    // The static object, or a body's trigger, while it is in the world (which adds and removes it).
    std::unique_ptr<btCollisionObject> m_object;
    RigidBody* m_body = nullptr;
    PhysicsHandle m_handle;
    Vector3 m_builtScale{0, 0, 0};
    uint64_t m_syncedVersion = 0;
    int m_syncedLayer = -1;
    int m_syncedMask = 0;
    bool m_shapeDirty = true;
    // Where a body's trigger stood at the last physics step: a fast kinematic trigger is swept
    // from there, so a thin collider passed between two steps is still met.
    Vector3 m_stepPosition{0, 0, 0};
    Quaternion m_stepRotation{1, 0, 0, 0};
    bool m_hasStepPose = false;
};
} // namespace engine
