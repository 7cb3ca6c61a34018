/*
 * Folds the canvas groups on and above an object into a single alpha or yes/no answer. The three
 * queries share one upward walk and start from 1 or true, so an object under no live group is
 * unaffected. Nothing is cached, so a changed group shows in the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace engine
{
namespace
{
// Calls visit for each live group from the object upwards until one ignores its parents.
template <typename F> void ForEachGroup(const SceneObject& object, F&& visit)
{
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    {
        // Tested only after the whole object is visited, so other groups beside an ignoring one
        // still count.
        bool stop = false;
        t->Owner().ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (!g.IsActiveAndEnabled()) return;
            visit(g);
            stop = stop || g.IgnoreParentGroups();
        });
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::AlphaAt(const SceneObject& object)
{
    float alpha = 1.0f;
    // Each alpha is clamped before multiplying: groups of 0.5 and 0.4 give 0.2, and one set to 3
    // counts as 1.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= Clamp01(g.Alpha()); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.Interactable(); });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object)
{
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.BlocksRaycasts(); });
    return blocks;
}

void CanvasGroup::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<CanvasGroup>("CanvasGroup")
        .Field("m_alpha", &CanvasGroup::m_alpha)
        .Field("m_interactable", &CanvasGroup::m_interactable)
        .Field("m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts)
        .Field("m_ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}
} // namespace engine
