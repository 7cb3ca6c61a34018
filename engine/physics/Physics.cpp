/*
 * Static entry points for physics queries, which pass ray casts and gravity on to the current
 * world. The overlap query instead builds temporary shapes and objects from the two colliders,
 * runs Bullet's pair test on them and keeps the deepest contact. Its answer therefore follows the
 * transforms as they are now, not as they were at the last step.
 */
#include "engine/physics/Physics.h"

#include "engine/content/Project.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
SceneObject& RayHit::Object() const { return collider->Owner(); }
RigidBody* RayHit::Body() const { return collider ? collider->Body() : nullptr; }
SceneObject& Collision::Object() const { return collider->Owner(); }

uint32_t Physics::DefaultLayers() { return Project::Instance().DefaultRaycastLayers(); }

std::optional<RayHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           uint32_t layerMask, TriggerInteraction triggers)
{
    // Too short to give a heading, so it counts as a miss.
    if (glm::length(direction) < 1e-12f) return std::nullopt;
    return Raycast(Ray(origin, direction), maxDistance, layerMask, triggers);
}

std::optional<RayHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                           TriggerInteraction triggers)
{
    return PhysicsWorld::Current().Raycast(ray, maxDistance, layerMask, triggers);
}

namespace
{
struct DeepestPoint : btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* first = nullptr;
    // Starting at zero lets only overlapping points through, since Bullet reports overlap as a
    // negative distance. After -0.01, a point at -0.03 replaces it, and one at -0.02 is then
    // ignored.
    float distance = 0;
    btVector3 normal{0, 0, 0};
    bool found = false;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        if (cp.getDistance() < distance)
        {
            distance = cp.getDistance();
            // The normal lies on the second object and points towards the first.
            normal = w0->getCollisionObject() == first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            found = true;
        }
        return 0;
    }
};
} // namespace

std::optional<Penetration> Physics::ComputePenetration(const Collider& a, const Collider& b)
{
    // A collider tested against itself gives no result.
    if (!a.IsActiveAndEnabled() || !b.IsActiveAndEnabled() || &a == &b) return std::nullopt;
    PhysicsWorld& world = PhysicsWorld::Current();
    // Fresh shapes at the colliders' current sizes, whatever the world has built so far.
    std::unique_ptr<btCollisionShape> shapeA = a.BuildShape();
    std::unique_ptr<btCollisionShape> shapeB = b.BuildShape();
    // These objects are never added to the world and only carry a shape and a placement into the
    // test. They keep plain pointers to the shapes, which must live until the test is done.
    btCollisionObject oa, ob;
    oa.setCollisionShape(shapeA.get());
    ob.setCollisionShape(shapeB.get());
    oa.setWorldTransform(ToBt(a.WorldCenter(), a.WorldRotation()));
    ob.setWorldTransform(ToBt(b.WorldCenter(), b.WorldRotation()));
    DeepestPoint result;
    // Lets the callback tell which side each contact reports first, and flip the normal so that it
    // points towards collider a.
    result.first = &oa;
    world.BulletWorld().contactPairTest(&oa, &ob, result);
    if (!result.found) return std::nullopt;
    // The sign is turned round, so a deepest distance of -0.03 becomes a move of 0.03 along the
    // normal.
    return Penetration{Normalized(FromBt(result.normal)), -result.distance};
}

Vector3 Physics::Gravity() { return PhysicsWorld::Current().Gravity(); }

void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Current().SetGravity(gravity); }
} // namespace engine
