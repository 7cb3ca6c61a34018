#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{
class Graphic;
class UiScaler;

// The root of a tree of interface elements. Canvases draw over the world in screen space:
// the root rectangle is the whole screen, measured in canvas units (screen pixels divided by
// the scale factor of the UiScaler on the same object). Canvases draw in order of sorting
// layer, then sorting order (higher over lower); within a canvas, children draw over their
// parent and later siblings over earlier ones. A canvas inside another one belongs to it
// unless it overrides the sorting, in which case it is placed by its own layer and order.
class Canvas : public Component
{
public:
    enum class RenderMode { ScreenSpaceOverlay = 0 };

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    int m_sortingLayer = 0;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;

    RenderMode GetRenderMode() const { return m_renderMode; }
    int SortingLayer() const { return m_sortingLayer; }
    void SetSortingLayer(int layer) { m_sortingLayer = layer; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }

    // True for a canvas with no canvas above it.
    bool IsRootCanvas() const;
    // The outermost canvas this one belongs to (itself for a root canvas).
    Canvas* RootCanvas() const;
    // The scaler on the root canvas's object, if any.
    UiScaler* Scaler() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The root rectangle in canvas units: origin at the bottom-left of the screen.
    Rect RootRect() const;

    // Screen size in pixels, as the platform reports it.
    static Vector2 ScreenSize();

    // Every live graphic on every canvas, in the order they draw (last drawn on top).
    static std::vector<Graphic*> GraphicsInDrawOrder();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();
};
} // namespace engine
