#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

// Recognises a quick straight swipe of the primary pointer and runs the actions of its
// direction: fast enough (above m_minSpeed pixels per second), long enough (above m_minDist
// pixels) and within m_maxAngleDiff degrees of an axis. Screen y grows upwards.
class SwipeDetector : public engine::Component
{
public:
    enum class Direction
    {
        NONE,
        UP,
        DOWN,
        LEFT,
        RIGHT,
    };

    float m_maxAngleDiff = 45;
    float m_minDist = 60;
    float m_minSpeed = 1500;
    engine::BoundActions m_onSwipeUp;
    engine::BoundActions m_onSwipeDown;
    engine::BoundActions m_onSwipeLeft;
    engine::BoundActions m_onSwipeRight;

    // The direction a press-to-release movement d over seconds counts as.
    Direction Classify(const engine::Vector2& d, float seconds) const;

    void OnUpdate() override;

    static void RegisterType();

private:
    engine::Vector2 m_startPos{0, 0};
    float m_mouseDownTime = 0;
};
