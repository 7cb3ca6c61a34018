#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{
class Canvas;

// Something drawn on a canvas: an image or a text. Its rectangle is its object's UiRect. A
// raycast target takes presses over it, so they reach neither what lies beneath nor the world.
class Graphic : public Component
{
public:
    Color m_color = Color::White();
    bool m_raycastTarget = true;

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    // The state colour of the control that uses this graphic (white when none does).
    const Color& Tint() const { return m_tint; }
    void SetTint(const Color& tint) { m_tint = tint; }
    // What the renderer draws: the colour times the tint, its alpha faded by the canvas groups above.
    Color DrawColor() const;
    // Where it is drawn, in screen pixels.
    Rect ScreenRect() const;
    Canvas* GetCanvas() const;
    // Live, a raycast target, not under a group that lets presses through, and on a canvas.
    bool IsRaycastable() const;

private:
    Color m_tint = Color::White();
};
} // namespace engine
