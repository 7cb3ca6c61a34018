/*
 * Places rows from the top down and remembers what that placement was based on. Arrange records
 * each row's id and size along with the spacing, padding and screen values it used; the late
 * update compares those records with the present state and arranges again only on a difference.
 * Both walks go through ForEachRow, so they agree on which children count as rows and in what
 * order.
 */
#include "engine/ui/ColumnLayout.h"

#include "engine/camera/Screen.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine
{
void ColumnLayout::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<ColumnLayout>("ColumnLayout")
        .Field("m_spacing", &ColumnLayout::m_spacing)
        .Field("m_paddingTop", &ColumnLayout::m_paddingTop);
}

template <typename F> void ColumnLayout::ForEachRow(F&& f) const
{
    for (Transform* child : Owner().GetTransform().Children())
    {
        SceneObject& object = child->Owner();
        if (!object.ActiveSelf()) continue;
        if (UiRect* rect = object.GetComponent<UiRect>()) f(*rect);
    }
}

void ColumnLayout::Arrange()
{
    m_rows.clear();
    float top = m_paddingTop;
    ForEachRow([&](UiRect& rect) {
        const float height = rect.SizeDelta().y;
        rect.SetAnchorMin(Vector2(0, 1));
        rect.SetAnchorMax(Vector2(1, 1));
        rect.SetPivot(Vector2(0.5f, 1));
        // With padding 10, spacing 5 and heights 40 and 30, the rows land at -10 and -55.
        rect.SetAnchoredPosition(Vector2(0, -top));
        rect.SetSizeDelta(Vector2(0, height));
        top += height + m_spacing;
        m_rows.push_back({rect.InstanceId(), rect.SizeDelta()});
    });
    m_arranged = true;
    m_arrangedSpacing = m_spacing;
    m_arrangedPaddingTop = m_paddingTop;
    m_arrangedSafeArea = Screen::SafeArea();
    m_arrangedWidth = Screen::Width();
    m_arrangedHeight = Screen::Height();
}

bool ColumnLayout::ChangedSinceArranged() const
{
    if (!m_arranged || m_spacing != m_arrangedSpacing || m_paddingTop != m_arrangedPaddingTop) return true;
    if (Screen::Width() != m_arrangedWidth || Screen::Height() != m_arrangedHeight ||
        !(Screen::SafeArea() == m_arrangedSafeArea))
        return true;
    bool changed = false;
    size_t i = 0;
    ForEachRow([&](const UiRect& rect) {
        if (changed) return;
        changed = i >= m_rows.size() || m_rows[i].rect != rect.InstanceId() || m_rows[i].size != rect.SizeDelta();
        ++i;
    });
    // Rows missing from the end cause no mismatch during the walk; only the count shows them.
    return changed || i != m_rows.size();
}

void ColumnLayout::OnLateUpdate()
{
    if (ChangedSinceArranged()) Arrange();
}
} // namespace engine
