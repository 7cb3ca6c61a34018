#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/camera/Camera.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"

// Drag to steer a body: while the primary pointer is held, the direction from the press point
// to the pointer (in viewport units, screen up becoming world forward) pushes the body every
// physics step and, when asked, turns it to face that way.
class InfinityControls : public engine::Component
{
public:
    enum class Direction
    {
        NON_INVERT = 1,
        INVERT = -1,
    };

    float m_speed = 10;
    float m_rotationLerp = 0.5f;
    Direction m_direction = Direction::NON_INVERT;
    bool m_setLookAt = false;
    engine::Ref<engine::RigidBody> m_body;
    engine::Ref<engine::Camera> m_camera;

    engine::Vector3 GetMoveDirecrtion() const { return m_directionVec; }
    float GetSpeed() const { return m_speed; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

    static void RegisterType();

private:
    // Viewport point of the press.
    engine::Vector3 m_initialMousePress{0, 0, 0};
    engine::Vector3 m_directionVec{0, 0, 0};
};
