/*
 * Rebuilds a line from its marker objects on every update: the world positions of the active
 * markers go through LineSmoother, and the result replaces the points of the line renderer on the
 * same object. Nothing is kept between frames, so moving, adding or disabling a marker shows at
 * the next update.
 */
#include "game/controls/CurvedLineDisplay.h"

#include "engine/anim/Curve.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/LineRenderer.h"
#include "game/throw/LineSmoother.h"

void CurvedLinePoint::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<CurvedLinePoint>("CurvedLinePoint")
        .Field("showGizmo", &CurvedLinePoint::showGizmo)
        .Field("gizmoSize", &CurvedLinePoint::gizmoSize)
        .Field("gizmoColor", &CurvedLinePoint::gizmoColor);
}

void CurvedLineDisplay::OnUpdate()
{
    std::vector<engine::Vector3> points;
    for (CurvedLinePoint* p : Owner().FindAllInSelfOrDescendants<CurvedLinePoint>())
        if (p->IsActiveAndEnabled()) points.push_back(p->GetTransform().Position());
    engine::LineRenderer* line = GetComponent<engine::LineRenderer>();
    // The renderer must sit on this very object; without one the update ends here.
    if (!line) return;
    const std::vector<engine::Vector3> smoothed = LineSmoother::SmoothLine(points, lineSegmentSize);
    line->SetPositionCount(int(smoothed.size()));
    line->SetPositions(smoothed);
    // The multiplier is set to 1 so that the constant curve below gives lineWidth itself as the
    // width along the whole line.
    line->SetWidthMultiplier(1);
    line->SetWidthCurve(engine::Curve::Constant(0, 1, lineWidth));
}

void CurvedLineDisplay::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<CurvedLineDisplay>("CurvedLineDisplay")
        .Field("lineSegmentSize", &CurvedLineDisplay::lineSegmentSize)
        .Field("lineWidth", &CurvedLineDisplay::lineWidth)
        .Field("showGizmos", &CurvedLineDisplay::showGizmos)
        .Field("gizmoSize", &CurvedLineDisplay::gizmoSize)
        .Field("gizmoColor", &CurvedLineDisplay::gizmoColor);
}
