#include "core/stats/VisibleItemProbe.h"

#include "engine/scene/Component.h"

namespace VLCore
{
std::optional<VisibleItemProbe::CanvasSorting> VisibleItemProbe::CanvasInSelfOrParents(const engine::SceneObject& object)
{
    if (!s_canvasReader) return std::nullopt;
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto sorting = s_canvasReader(t->Owner())) return sorting;
    return std::nullopt;
}
} // namespace VLCore
