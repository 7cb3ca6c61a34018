#pragma once
#include "engine/physics/Collider.h"

namespace engine
{
// A sphere. Authored fields: "center", "radius" (scaled by the largest axis of the object's
// scale), "isTrigger".
class SphereCollider : public Collider
{
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float WorldRadius() const;

    bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
    float BoundingRadius() const override { return WorldRadius(); }

    static void RegisterType();

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

private:
    float m_radius = 0.5f;
};
} // namespace engine
