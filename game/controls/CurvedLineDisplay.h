#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

// A marker of a CurvedLineDisplay: the object's position is a point of the line. The gizmo
// fields are for authoring views only.
class CurvedLinePoint : public engine::Component
{
public:
    bool showGizmo = true;
    float gizmoSize = 0.1f;
    engine::Color gizmoColor{1, 0, 0, 0.5f};

    static void RegisterType();
};

// A smoothed line through the active CurvedLinePoint markers on its object and below it, in
// hierarchy order, drawn by the object's line renderer every frame.
class CurvedLineDisplay : public engine::Component
{
public:
    float lineSegmentSize = 0.15f;
    float lineWidth = 0.1f;
    bool showGizmos = true;
    float gizmoSize = 0.1f;
    engine::Color gizmoColor{1, 0, 0, 0.5f};

    void OnUpdate() override;

    static void RegisterType();
};
