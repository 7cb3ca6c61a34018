#pragma once
#include "engine/physics/Collider.h"

namespace engine
{
// A capsule: a cylinder with a half sphere on each end. Authored fields: "center", "radius",
// "height" (end to end, caps included; never less than two radii), "direction" (the long axis:
// 0 = X, 1 = Y, 2 = Z), "isTrigger".
class CapsuleCollider : public Collider
{
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float Height() const { return m_height; }
    void SetHeight(float height);
    int Direction() const { return m_direction; }
    void SetDirection(int axis);

    float WorldRadius() const;
    // Half the length of the straight middle part, in world units.
    float WorldHalfSegment() const;
    // Ends of the middle segment in world space.
    void WorldSegment(Vector3& a, Vector3& b) const;

    bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
    float BoundingRadius() const override { return WorldHalfSegment() + WorldRadius(); }

    static void RegisterType();

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};
} // namespace engine
