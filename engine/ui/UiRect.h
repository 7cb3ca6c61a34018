#pragma once
#include <array>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{
class Canvas;

// The layout rectangle of an interface element, placed in its parent's rectangle.
// The anchors are fractions of the parent rectangle (min = bottom-left corner, max = top-right);
// the anchored position moves the pivot from its place between the anchors, and the size delta
// is what the rectangle adds to the distance between the anchors. The offsets are the same
// placement seen as distances of the corners from the anchors.
//
// On top of the layout, the object's transform moves the rectangle by its local position (x, y)
// and scales it about the pivot by its local scale (x, y); animations use that. Rotation is not
// applied to interface rectangles. An object without a UiRect between a canvas and an element
// counts as a rectangle stretched over its parent.
//
// Rectangles are measured in canvas units with the origin at the bottom-left of the canvas;
// screen rectangles are in pixels with the origin at the bottom-left of the screen.
class UiRect : public Component
{
public:
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0, 0};
    Vector2 m_sizeDelta{100, 100};

    const Vector2& AnchorMin() const { return m_anchorMin; }
    const Vector2& AnchorMax() const { return m_anchorMax; }
    const Vector2& Pivot() const { return m_pivot; }
    const Vector2& AnchoredPosition() const { return m_anchoredPosition; }
    const Vector2& SizeDelta() const { return m_sizeDelta; }
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetAnchorMin(const Vector2& v) { m_anchorMin = v; }
    void SetAnchorMax(const Vector2& v) { m_anchorMax = v; }
    // Moves the pivot; the anchored position and size delta stay, so the rectangle moves.
    void SetPivot(const Vector2& v) { m_pivot = v; }
    void SetAnchoredPosition(const Vector2& v) { m_anchoredPosition = v; }
    void SetSizeDelta(const Vector2& v) { m_sizeDelta = v; }
    // Moves one corner, keeping the other where it is.
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Stretches the rectangle over the whole parent with no offsets.
    void Stretch();

    // The rectangle relative to its own pivot, in canvas units, before the transform's scale:
    // x and y are the negative distances of the left and bottom edges from the pivot.
    Rect GetRect() const;
    // Where the element is drawn, in canvas units (layout plus the transforms' offsets and scales).
    Rect CanvasRect() const;
    // Where the element is drawn on the screen, in pixels.
    Rect ScreenRect() const;
    // The drawn corners in screen pixels (z = 0): bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    // The canvas this element belongs to (its nearest canvas), or null.
    Canvas* GetCanvas() const;

    // The drawn rectangle of any object on a canvas, in canvas units, by the rules above.
    static Rect CanvasRectOf(const Transform& transform);
    // The same in screen pixels; an empty rectangle when the object is on no canvas.
    static Rect ScreenRectOf(const Transform& transform);

    static void RegisterType();
};
} // namespace engine
