/*
 * Measures a pointer stroke from press to release and fires the matching actions. OnUpdate stores
 * the position and game time of the press, and on release hands the difference to Classify, which
 * checks speed, then length, then angle. Classify changes no state, so it can be called with any
 * movement and duration.
 */
#include "game/controls/SwipeDetector.h"

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/loop/Time.h"

namespace
{
// Degrees between two unit vectors.
float AngleBetween(const engine::Vector2& a, const engine::Vector2& b)
{
    // Rounding can push the dot product of unit vectors slightly past 1, where acos returns NaN;
    // the clamp prevents that.
    const float dot = std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f);
    return std::acos(dot) * engine::Rad2Deg;
}
} // namespace

SwipeDetector::Direction SwipeDetector::Classify(const engine::Vector2& d, float seconds) const
{
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A release in the frame of the press has taken no time: any movement then is fast enough.
    const float speed = seconds > 0 ? length / seconds : (length > 0 ? std::numeric_limits<float>::infinity() : 0);
    if (!(speed > m_minSpeed)) return Direction::NONE;
    // With a limit of zero or more, this also rejects a zero length before the division below.
    if (!(length > m_minDist)) return Direction::NONE;
    const engine::Vector2 n(d.x / length, d.y / length);
    // One angle serves both sides, since the angle from the right is 180 minus the angle from the
    // left. A move of (100, 20) in 0.05 seconds has length about 102 and speed about 2040; h is
    // about 169, leaving 11 degrees from the right, so it is RIGHT.
    const float h = AngleBetween(n, engine::Vector2(-1, 0));
    if (h < m_maxAngleDiff) return Direction::LEFT;
    if (180 - h < m_maxAngleDiff) return Direction::RIGHT;
    // Reached only when neither horizontal test matched, so if m_maxAngleDiff is above 45 the
    // overlapping diagonals count as horizontal.
    const float v = AngleBetween(n, engine::Vector2(0, 1));
    if (v < m_maxAngleDiff) return Direction::UP;
    if (180 - v < m_maxAngleDiff) return Direction::DOWN;
    return Direction::NONE;
}

void SwipeDetector::OnUpdate()
{
    // The press is recorded before the release is tested, so a press and release in one frame are
    // measured from their own start.
    if (engine::Input::GetMouseButtonDown(0))
    {
        m_startPos = engine::Input::MousePosition();
        m_mouseDownTime = engine::Time::GameTime();
    }
    if (!engine::Input::GetMouseButtonUp(0)) return;
    switch (Classify(engine::Input::MousePosition() - m_startPos, engine::Time::GameTime() - m_mouseDownTime))
    {
    case Direction::LEFT: m_onSwipeLeft.Invoke(); break;
    case Direction::RIGHT: m_onSwipeRight.Invoke(); break;
    case Direction::UP: m_onSwipeUp.Invoke(); break;
    case Direction::DOWN: m_onSwipeDown.Invoke(); break;
    case Direction::NONE: break;
    }
}

void SwipeDetector::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<SwipeDetector>("SwipeDetector")
        .Field("m_maxAngleDiff", &SwipeDetector::m_maxAngleDiff)
        .Field("m_minDist", &SwipeDetector::m_minDist)
        .Field("m_minSpeed", &SwipeDetector::m_minSpeed)
        .Field("m_onSwipeUp", &SwipeDetector::m_onSwipeUp)
        .Field("m_onSwipeDown", &SwipeDetector::m_onSwipeDown)
        .Field("m_onSwipeLeft", &SwipeDetector::m_onSwipeLeft)
        .Field("m_onSwipeRight", &SwipeDetector::m_onSwipeRight);
}
