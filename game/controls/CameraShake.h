#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

// A short shake of the camera it sits on, for a knock-down. The shake moves only the picture:
// it is put on after the frame's updates and taken off once the frame is drawn, so presses,
// rays and everything else the game computes see the camera where the scene put it.
class CameraShake : public engine::Component
{
public:
    float m_duration = 0.22f; // seconds of game time
    float m_amplitude = 0.18f; // world units at the start, falling to nothing

    // Shakes the main camera's shake, if it has one.
    static void ShakeMain();
    void Shake();
    bool IsShaking() const { return m_left > 0; }
    // The offset of the frame t seconds into a shake (zero at and after its end).
    engine::Vector3 OffsetAt(float t) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    static void RegisterType();

private:
    void TakeOff();
    float m_left = 0;
    bool m_applied = false;
    engine::Vector3 m_rest{0, 0, 0}; // local position under the shake
    int m_frameEndToken = -1;
};
