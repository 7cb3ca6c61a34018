#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace engine
{
class SceneObject;
}

namespace VLCore
{
// What the session-length report asks of the interface layer about an object on the core
// canvas: the sorting of the canvas component the object itself carries (none when it carries
// none), and whether the object is a pop-up. Canvases are the engine's own unless another reader
// is installed; the pop-up layer installs its check (until then no object counts as a pop-up).
class VisibleItemProbe
{
public:
    struct CanvasSorting
    {
        int32_t layerValue = 0; // ordinal value of the canvas's sorting layer
        int32_t sortOrder = 0;
    };
    using CanvasReader = std::function<std::optional<CanvasSorting>(const engine::SceneObject&)>;
    using PopUpCheck = std::function<bool(const engine::SceneObject&)>;

    static void SetCanvasReader(CanvasReader reader) { s_canvasReader = std::move(reader); }
    static void SetPopUpCheck(PopUpCheck check) { s_popUpCheck = std::move(check); }

    // The sorting of the object's own canvas, else of the first canvas among its parents.
    static std::optional<CanvasSorting> CanvasInSelfOrParents(const engine::SceneObject& object);
    static bool IsPopUp(const engine::SceneObject& object) { return s_popUpCheck && s_popUpCheck(object); }

private:
    static std::optional<CanvasSorting> EngineCanvas(const engine::SceneObject& object);

    static inline CanvasReader s_canvasReader;
    static inline PopUpCheck s_popUpCheck;
};
} // namespace VLCore
