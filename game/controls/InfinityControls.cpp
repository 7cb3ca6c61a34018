/*
 * Turns a held drag into a force on a body. OnUpdate reads the pointer each frame and leaves a
 * unit direction on the ground plane in m_directionVec, or zero once the pointer is up.
 * OnPhysicsStep reads that vector at its own rate, so one direction may serve several steps or be
 * replaced before a step sees it.
 */
#include "game/controls/InfinityControls.h"

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/physics/RigidBody.h"

namespace
{
engine::Vector3 PointerViewport(const engine::Camera* camera)
{
    const engine::Vector2 p = engine::Input::MousePosition();
    // Without a camera the point stays in pixels; the direction is still normalised later, but its
    // angle can differ because viewport units scale each axis separately.
    return camera ? camera->ScreenToViewportPoint(engine::Vector3(p, 0)) : engine::Vector3(p, 0);
}
} // namespace

void InfinityControls::OnCreate()
{
    // References that are already set are kept; only empty ones fall back to this object's own
    // body and the main camera.
    if (!m_body) m_body.Reset(GetComponent<engine::RigidBody>());
    if (!m_camera) m_camera.Reset(engine::Camera::Main());
}

void InfinityControls::OnUpdate()
{
    if (engine::Input::GetMouseButtonDown(0)) m_initialMousePress = PointerViewport(m_camera.Get());
    if (engine::Input::GetMouseButton(0))
    {
        const engine::Vector3 v = PointerViewport(m_camera.Get()) - m_initialMousePress;
        engine::Vector2 d(v.x, v.y);
        // Only the direction counts, not how far the pointer went: a drag of (0.3, 0.4) has length
        // 0.5 and becomes (0.6, 0, 0.8).
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A pointer that has not moved gives no direction.
        if (length > 0) d /= length;
        m_directionVec = engine::Vector3(d.x, 0, d.y);
    }
    else
        m_directionVec = engine::Vector3(0);
}

void InfinityControls::OnPhysicsStep()
{
    // Besides skipping the push, this keeps a zero vector, which has no heading, out of
    // LookRotation below.
    if (m_directionVec == engine::Vector3(0)) return;
    // The enum's values are 1 and -1, so the cast gives the factor that flips both the push and
    // the facing.
    const float sign = float(int(m_direction));
    if (engine::RigidBody* body = m_body.Get())
        body->ApplyForce(m_directionVec * m_speed * sign * engine::Time::FixedDeltaTime(), engine::Push::Newtons);
    if (!m_setLookAt) return;
    engine::Vector3 look = m_directionVec * sign;
    look.y = 0;
    engine::Transform& t = GetTransform();
    // Turns by a share of the remaining angle each step: at 0.5, a heading 90 degrees off is 45
    // off after one step and 22.5 after two.
    t.SetRotation(engine::Slerp(t.Rotation(), engine::LookRotation(look), m_rotationLerp));
}

void InfinityControls::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<InfinityControls>("InfinityControls")
        .Field("m_speed", &InfinityControls::m_speed)
        .Field("m_rotationLerp", &InfinityControls::m_rotationLerp)
        .Custom("m_direction",
                [](InfinityControls& c, const engine::Json& j, engine::LoadContext& ctx) {
                    // Content may give the name or the number; any other value is reported as a
                    // load failure.
                    if (j == "NON_INVERT" || j == 1) c.m_direction = Direction::NON_INVERT;
                    else if (j == "INVERT" || j == -1) c.m_direction = Direction::INVERT;
                    else ctx.Fail("m_direction is \"NON_INVERT\" or \"INVERT\"");
                })
        .Field("m_setLookAt", &InfinityControls::m_setLookAt)
        .Field("m_body", &InfinityControls::m_body)
        .Field("m_camera", &InfinityControls::m_camera);
}
