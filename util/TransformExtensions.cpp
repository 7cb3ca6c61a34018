/*
 * Works down an object's hierarchy, to destroy its direct children or to put it on a layer. Both
 * SetLayer forms end in the numeric one, which sets the object itself even when inactive, then
 * leaves the rest to SetDescendantLayers.
 */
#include "util/TransformExtensions.h"

#include "engine/content/Project.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/scene/SceneObject.h"

namespace VLGameplay
{
namespace
{
// Recursion also enters inactive children, but IsActiveInTree is false for everything below them,
// so without includeInactive nothing there changes. For the same reason, an inactive starting
// object then has no descendant changed.
void SetDescendantLayers(engine::SceneObject& object, int layer, bool includeInactive)
{
    for (engine::Transform* child : object.GetTransform().Children())
    {
        engine::SceneObject& o = child->Owner();
        if (includeInactive || o.IsActiveInTree()) o.SetLayer(layer);
        SetDescendantLayers(o, layer, includeInactive);
    }
}
} // namespace

void TransformExtensions::DestroyAllChildren(engine::SceneObject& object)
{
    auto children = object.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) engine::App::Current().Destroy((*it)->Owner());
}

void TransformExtensions::SetLayer(engine::SceneObject& object, int layerNumber, bool includeInactive, bool withChildren)
{
    object.SetLayer(layerNumber);
    if (withChildren) SetDescendantLayers(object, layerNumber, includeInactive);
}

void TransformExtensions::SetLayer(engine::SceneObject& object, const std::string& layerName, bool includeInactive,
                                   bool withChildren)
{
    const int layer = engine::Project::Instance().NameToLayer(layerName);
    // A negative number means the name is unknown; returning here leaves the whole tree untouched.
    if (layer < 0)
    {
        engine::Log::Warning("SetLayer: no layer is named \"" + layerName + "\"");
        return;
    }
    SetLayer(object, layer, includeInactive, withChildren);
}
} // namespace VLGameplay
