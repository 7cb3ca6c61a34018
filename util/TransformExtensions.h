#pragma once
#include <string>

namespace engine
{
class SceneObject;
}

namespace VLGameplay
{
struct TransformExtensions
{
    // Destroys every child object, last child first (deferred to the end of the frame).
    static void DestroyAllChildren(engine::SceneObject& object);
    // The object's layer and, with withChildren, every descendant's (inactive ones only with
    // includeInactive; an inactive branch is skipped whole without it).
    static void SetLayer(engine::SceneObject& object, int layerNumber, bool includeInactive, bool withChildren);
    // The same by layer name; an unknown name changes nothing and says so.
    static void SetLayer(engine::SceneObject& object, const std::string& layerName, bool includeInactive,
                         bool withChildren);
};
} // namespace VLGameplay
