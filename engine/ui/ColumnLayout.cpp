#include "engine/ui/ColumnLayout.h"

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

void ColumnLayout::Arrange()
{
    float top = m_paddingTop;
    for (Transform* child : Owner().GetTransform().Children())
    {
        SceneObject& object = child->Owner();
        if (!object.ActiveSelf()) continue;
        UiRect* rect = object.GetComponent<UiRect>();
        if (!rect) continue;
        const float height = rect->SizeDelta().y;
        rect->SetAnchorMin(Vector2(0, 1));
        rect->SetAnchorMax(Vector2(1, 1));
        rect->SetPivot(Vector2(0.5f, 1));
        rect->SetAnchoredPosition(Vector2(0, -top));
        rect->SetSizeDelta(Vector2(0, height));
        top += height + m_spacing;
    }
}
} // namespace engine
