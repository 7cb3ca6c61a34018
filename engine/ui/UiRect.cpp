/*
 * Lays out interface elements by climbing from a transform to its root canvas and applying
 * anchors, pivot and size delta on the way back down. ComputeFrame does this recursion and returns
 * a rectangle together with the map that takes it to canvas units; MapToCanvas applies that map,
 * and screen queries then multiply by the canvas's scale factor. No result is stored, so a query
 * walks the whole chain again and sees the current fields and transforms.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine
{
namespace
{
// An element's layout rectangle in its parent's layout space, and the map from that space to
// canvas units (offset + scale * point) that the transforms above it make.
struct Frame
{
    Rect rect;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    Canvas* canvas = nullptr;
};

// The search begins at the transform itself, so an object that carries a canvas finds its own. The
// result may be a nested canvas, unlike Frame::canvas, which is the root one that ended the
// recursion.
Canvas* NearestCanvas(const Transform& transform)
{
    for (const Transform* t = &transform; t; t = t->Parent())
        if (Canvas* c = t->Owner().GetComponent<Canvas>()) return c;
    return nullptr;
}

// Recursion stops at a root canvas, whose rectangle starts the layout with an identity map, or at
// an object without a parent, where the canvas stays null. A nested canvas gets no special case
// and is laid out like any other element.
Frame ComputeFrame(const Transform& t)
{
    const SceneObject& object = t.Owner();
    if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return Frame{canvas->RootRect(), {1, 1}, {0, 0}, canvas};

    Frame parent = t.Parent() ? ComputeFrame(*t.Parent()) : Frame{};
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, position{0, 0}, sizeDelta{0, 0};
    if (const UiRect* r = object.GetComponent<UiRect>())
    {
        anchorMin = r->AnchorMin();
        anchorMax = r->AnchorMax();
        pivot = r->Pivot();
        position = r->AnchoredPosition();
        sizeDelta = r->SizeDelta();
    }
    Vector2 parentMin{parent.rect.x, parent.rect.y};
    Vector2 parentSize{parent.rect.width, parent.rect.height};
    Vector2 anchorMinPoint = parentMin + anchorMin * parentSize;
    Vector2 anchorMaxPoint = parentMin + anchorMax * parentSize;
    Vector2 size = anchorMaxPoint - anchorMinPoint + sizeDelta;
    // Along x, a parent from 0 to 200 with both anchors and the pivot at 0.5, position 10 and size
    // delta 100 gives size 0 + 100 = 100 and pivot point 100 + 0 + 10 = 110, so the rectangle runs
    // from 60 to 160.
    Vector2 pivotPoint = anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * pivot + position;

    Frame f;
    f.rect = Rect{pivotPoint.x - pivot.x * size.x, pivotPoint.y - pivot.y * size.y, size.x, size.y};
    Vector2 localPosition{t.LocalPosition().x, t.LocalPosition().y};
    Vector2 localScale{t.LocalScale().x, t.LocalScale().y};
    // The transform moves the element and scales it about its pivot, and the same applies to
    // everything laid out inside it.
    f.scale = parent.scale * localScale;
    // Subtracting the scaled pivot point keeps the pivot still under scaling. With pivot point
    // 110, local scale 2, no local position and an identity parent, the offset is 110 - 220 =
    // -110: 110 maps back to 110, while a left edge at 60 goes to 10.
    f.offset = parent.offset + parent.scale * (pivotPoint + localPosition - pivotPoint * localScale);
    f.canvas = parent.canvas;
    return f;
}

Rect MapToCanvas(const Frame& f)
{
    Vector2 a = f.offset + f.scale * Vector2(f.rect.x, f.rect.y);
    Vector2 b = f.offset + f.scale * Vector2(f.rect.x + f.rect.width, f.rect.y + f.rect.height);
    // A negative scale swaps the two corners, so they are sorted again to keep width and height
    // from going negative.
    Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
} // namespace

// Both offsets are derived from position, size delta and pivot, not stored. Position 10, size
// delta 100 and pivot 0.5 give -40 and 60.
Vector2 UiRect::OffsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
Vector2 UiRect::OffsetMax() const { return m_anchoredPosition + m_sizeDelta * (Vector2(1, 1) - m_pivot); }

// Size and position change together so that OffsetMax stays put. Going from offsets -40 and 60 at
// pivot 0.5 to a minimum of -20, delta is 20, the size delta drops from 100 to 80 and the position
// rises from 10 to 20, which gives -20 and 60.
void UiRect::SetOffsetMin(const Vector2& v)
{
    Vector2 delta = v - OffsetMin();
    m_sizeDelta -= delta;
    m_anchoredPosition += delta * (Vector2(1, 1) - m_pivot);
}

void UiRect::SetOffsetMax(const Vector2& v)
{
    Vector2 delta = v - OffsetMax();
    m_sizeDelta += delta;
    m_anchoredPosition += delta * m_pivot;
}

void UiRect::Stretch()
{
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_anchoredPosition = {0, 0};
    m_sizeDelta = {0, 0};
}

// Only the size comes from the computed frame; the position is rebuilt from the pivot, so a width
// of 100 with pivot 0.5 gives x = -50 wherever the element stands.
Rect UiRect::GetRect() const
{
    Frame f = ComputeFrame(GetTransform());
    return Rect{-m_pivot.x * f.rect.width, -m_pivot.y * f.rect.height, f.rect.width, f.rect.height};
}

Rect UiRect::CanvasRect() const { return CanvasRectOf(GetTransform()); }
Rect UiRect::ScreenRect() const { return ScreenRectOf(GetTransform()); }

void UiRect::GetWorldCorners(std::array<Vector3, 4>& corners) const
{
    Rect r = ScreenRect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

bool UiRect::ContainsScreenPoint(const Vector2& p) const { return ScreenRect().Contains(p.x, p.y); }

Canvas* UiRect::GetCanvas() const { return NearestCanvas(GetTransform()); }

Rect UiRect::CanvasRectOf(const Transform& transform) { return MapToCanvas(ComputeFrame(transform)); }

Rect UiRect::ScreenRectOf(const Transform& transform)
{
    Frame f = ComputeFrame(transform);
    if (!f.canvas) return Rect{};
    Rect r = MapToCanvas(f);
    float s = f.canvas->ScaleFactor();
    return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

void UiRect::RegisterType()
{
    // Offsets are placed once every field of the file has been read, because what they mean
    // depends on the pivot and the size, wherever those stand among the fields.
    auto offset = [](void (UiRect::*set)(const Vector2&)) {
        // The fixup runs after this reader has returned, so it takes the value by copy and reaches
        // the rectangle through a Ref that it tests first. The two offsets may be applied in
        // either order, as each setter leaves the other corner alone.
        return [set](UiRect& r, const Json& j, LoadContext& ctx) {
            Vector2 v;
            FieldCodec<Vector2>::Read(j, v, ctx);
            Ref<UiRect> target(&r);
            ctx.fixups.push_back([target, set, v] {
                if (UiRect* t = target.Get()) (t->*set)(v);
            });
        };
    };
    ComponentRegistry::Instance()
        .Register<UiRect>("UiRect")
        .Field("m_anchorMin", &UiRect::m_anchorMin)
        .Field("m_anchorMax", &UiRect::m_anchorMax)
        .Field("m_pivot", &UiRect::m_pivot)
        .Field("m_anchoredPosition", &UiRect::m_anchoredPosition)
        .Field("m_sizeDelta", &UiRect::m_sizeDelta)
        .Custom("m_offsetMin", offset(&UiRect::SetOffsetMin))
        .Custom("m_offsetMax", offset(&UiRect::SetOffsetMax));
}
} // namespace engine
