#include "engine/ui/FitIntoGap.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine
{
namespace
{
// How many canvas units one unit of this object's own layout space is: the scales of the
// transforms between it and its root canvas, as the interface draws them.
Vector2 LayoutToCanvas(const Transform* t)
{
    Vector2 s{1, 1};
    for (; t; t = t->Parent())
    {
        if (Canvas* canvas = t->Owner().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
        s *= Vector2(t->LocalScale().x, t->LocalScale().y);
    }
    return s;
}

Vector2 PivotOf(const Transform& t, const Rect& r)
{
    Vector2 pivot{0.5f, 0.5f};
    if (const UiRect* rect = t.Owner().GetComponent<UiRect>()) pivot = rect->Pivot();
    return Vector2(r.x + pivot.x * r.width, r.y + pivot.y * r.height);
}
} // namespace

void FitIntoGap::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<FitIntoGap>("FitIntoGap")
        .Field("m_frame", &FitIntoGap::m_frame)
        .Field("m_members", &FitIntoGap::m_members)
        .Field("m_above", &FitIntoGap::m_above)
        .Field("m_below", &FitIntoGap::m_below)
        .Field("m_gap", &FitIntoGap::m_gap);
}

void FitIntoGap::Fit()
{
    SceneObject* frame = m_frame.Get();
    if (!frame) return;
    if (m_authored.empty())
    {
        for (const Ref<SceneObject>& member : m_members)
            if (SceneObject* object = member.Get())
                m_authored.push_back({member, object->GetTransform().LocalPosition(), object->GetTransform().LocalScale()});
    }

    // Measure everything where it was authored: the last fit's moves are not part of the layout.
    for (const Authored& a : m_authored)
        if (SceneObject* object = a.object.Get())
        {
            object->GetTransform().SetLocalPosition(a.position);
            object->GetTransform().SetLocalScale(a.scale);
        }
    const Rect box = UiRect::CanvasRectOf(frame->GetTransform());
    if (box.height <= 0) return;
    // A side with no neighbour keeps to the canvas's edge.
    float top = box.yMax(), bottom = box.y;
    if (const UiRect* rect = frame->GetComponent<UiRect>(); rect && rect->GetCanvas())
    {
        const Rect area = rect->GetCanvas()->RootCanvas()->RootRect();
        top = area.yMax();
        bottom = area.y;
    }
    if (SceneObject* above = m_above.Get(); above && above->IsActiveInTree())
        top = UiRect::CanvasRectOf(above->GetTransform()).y - m_gap;
    if (SceneObject* below = m_below.Get(); below && below->IsActiveInTree())
        bottom = UiRect::CanvasRectOf(below->GetTransform()).yMax() + m_gap;

    // Shrink to the room (a room with no height at all still leaves something to see and press),
    // then slide the least distance that brings the group inside it.
    const float room = top - bottom;
    m_scale = std::clamp(room / box.height, 0.25f, 1.0f);
    const Vector2 centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
    const float half = box.height * m_scale * 0.5f;
    float y = centre.y;
    if (y + half > top) y = top - half;
    if (y - half < bottom) y = bottom + half;
    const Vector2 shift{0, y - centre.y};
    if (m_scale == 1.0f && shift.y == 0.0f) return;

    for (const Authored& a : m_authored)
    {
        SceneObject* object = a.object.Get();
        if (!object) continue;
        Transform& t = object->GetTransform();
        const Vector2 pivot = PivotOf(t, UiRect::CanvasRectOf(t));
        // Where the pivot lands when the whole group is scaled about the frame's centre and
        // shifted; the member then scales about its own pivot, which keeps its content in place.
        const Vector2 target = centre + (pivot - centre) * m_scale + shift;
        const Vector2 move = (target - pivot) / LayoutToCanvas(t.Parent());
        t.SetLocalPosition(a.position + Vector3(move.x, move.y, 0));
        t.SetLocalScale(Vector3(a.scale.x * m_scale, a.scale.y * m_scale, a.scale.z));
    }
}

void FitIntoGap::OnLateUpdate() { Fit(); }
} // namespace engine
