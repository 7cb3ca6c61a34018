#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

// An interface element kept over a world object: its local position is the object's place on
// the canvas (from the canvas's centre) plus an offset. Place it in a rectangle centred on the
// canvas so that the canvas's centre is its origin.
class UIFollowWorldSpaceObject : public engine::Component
{
public:
    engine::Ref<engine::SceneObject> m_followTarget;
    engine::Ref<engine::Canvas> m_canvas;
    bool m_follow = true;
    engine::Vector2 m_offset{0, 0};

    void SetTarget(engine::SceneObject* target) { m_followTarget.Reset(target); }
    void SetCanvas(engine::Canvas* canvas) { m_canvas.Reset(canvas); }
    // Moves the element over the target now.
    void Place();

    void OnEnable() override;
    void OnLateUpdate() override;

    static void RegisterType();

private:
    bool m_placedOnce = false;
};
