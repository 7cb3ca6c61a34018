#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// A hand that shows how to play: it presses on the thrower, drags a path along the smoothed
// line through the CurvedLinePoint markers under its object, drawing that path on the object's
// line renderer as it goes, holds, and starts again. The first press of the player removes the
// whole hint for good.
class HintHand : public engine::Component
{
public:
    engine::Ref<engine::SceneObject> m_hand;
    float m_pressTime = 0.35f; // seconds on the first point before the drag
    float m_drawTime = 1.4f;   // seconds from the first point to the last
    float m_holdTime = 0.6f;   // seconds on the last point, the path drawn
    float m_segmentSize = 0.1f;

    // Where the hand is after t seconds of a round, and how much of the path it has drawn.
    float DrawnFraction(float t) const;

    void OnStart() override;
    void OnUpdate() override;

    static void RegisterType();

private:
    void Show(float fraction);
    std::vector<engine::Vector3> m_path;
    std::vector<float> m_distances; // along the path, from its start, per point
    float m_clock = 0;
};
