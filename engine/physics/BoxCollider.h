#pragma once
#include "engine/physics/Collider.h"

namespace engine
{
// A box. Authored fields: "center", "size" (edge lengths in the object's space), "isTrigger".
class BoxCollider : public Collider
{
public:
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size);
    // Half edge lengths in world units.
    Vector3 WorldHalfExtents() const;

    bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
    float BoundingRadius() const override;

    static void RegisterType();

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

private:
    Vector3 m_size{1, 1, 1};
};
} // namespace engine
