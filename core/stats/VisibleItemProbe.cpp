/*
 * Finds the canvas sorting that applies to an object by climbing its parent chain until one level
 * yields a canvas.
 */
#include "core/stats/VisibleItemProbe.h"

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace VLCore
{
std::optional<VisibleItemProbe::CanvasSorting> VisibleItemProbe::CanvasInSelfOrParents(const engine::SceneObject& object)
{
    // An installed reader replaces the engine lookup at every level; where it returns none, the
    // climb goes on without asking the engine.
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto sorting = s_canvasReader ? s_canvasReader(t->Owner()) : EngineCanvas(t->Owner())) return sorting;
    return std::nullopt;
}

std::optional<VisibleItemProbe::CanvasSorting> VisibleItemProbe::EngineCanvas(const engine::SceneObject& object)
{
    const engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
    if (!canvas) return std::nullopt;
    return CanvasSorting{canvas->SortingLayer(), canvas->SortingOrder()};
}
} // namespace VLCore
