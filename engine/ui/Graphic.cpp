/*
 * Combines a graphic's own settings with the canvas and groups above it to answer how it draws and
 * whether it takes presses.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace engine
{
Color Graphic::DrawColor() const
{
    Color c = m_color * m_tint;
    c.a *= CanvasGroup::AlphaAt(Owner());
    return c;
}

Rect Graphic::ScreenRect() const { return UiRect::ScreenRectOf(GetTransform()); }

Canvas* Graphic::GetCanvas() const
{
    // The walk starts at the graphic's own object, so the nearest canvas wins, even a disabled
    // one.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Owner().GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Graphic::IsRaycastable() const
{
    return m_raycastTarget && IsActiveAndEnabled() && CanvasGroup::BlocksRaycastsAt(Owner()) && GetCanvas();
}
} // namespace engine
