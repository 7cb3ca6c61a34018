#pragma once
#include "engine/scene/SceneObject.h"

namespace VLGameplay
{
struct SceneObjectExtensions
{
    // The object's own T if it has one, otherwise the nearest one on its parents, or null.
    template <typename T> static T* GetComponentInSelfOrFirstParent(const engine::SceneObject* object)
    {
        if (!object) return nullptr;
        if (T* own = object->GetComponent<T>()) return own;
        engine::Transform* parent = object->GetTransform().Parent();
        return parent ? parent->Owner().FindInSelfOrAncestors<T>(true) : nullptr;
    }
};
} // namespace VLGameplay
