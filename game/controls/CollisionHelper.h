#pragma once
#include <vector>

namespace engine
{
class SceneObject;
}

// Whether a newly placed object would overlap objects placed before it.
class CollisionHelper
{
public:
    // True when target has no collider (it cannot be checked, so it is not placed), or when the
    // collider of one of the objects nearer than distance to target (other than target itself)
    // overlaps target's collider where both stand now.
    static bool DoesIntersectWithOtherSpawnedObjects(const engine::SceneObject* target,
                                                     const std::vector<const engine::SceneObject*>& objectsToCheck,
                                                     float distance);
};
