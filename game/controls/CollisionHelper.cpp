/*
 * Tests one object's collider against those of its near neighbours and stops at the first overlap.
 */
#include "game/controls/CollisionHelper.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

bool CollisionHelper::DoesIntersectWithOtherSpawnedObjects(const engine::SceneObject* target,
                                                           const std::vector<const engine::SceneObject*>& objectsToCheck,
                                                           float distance)
{
    const engine::Collider* own = target ? target->GetComponent<engine::Collider>() : nullptr;
    if (!own) return true;
    const engine::Vector3 here = target->GetTransform().Position();
    for (const engine::SceneObject* other : objectsToCheck)
    {
        if (!other || other == target) continue;
        // The distance runs between object positions, not surfaces, so it must be large enough for
        // the biggest pair that could touch; an object exactly at the limit is skipped. This cheap
        // test spares far objects the shape test.
        if (!(engine::Distance(other->GetTransform().Position(), here) < distance)) continue;
        const engine::Collider* collider = other->GetComponent<engine::Collider>();
        // Every collider shape of the engine is convex, so each pair can be tested exactly.
        if (collider && engine::Physics::Overlaps(*own, *collider)) return true;
    }
    return false;
}
