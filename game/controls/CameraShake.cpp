#include "game/controls/CameraShake.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"

void CameraShake::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<CameraShake>("CameraShake")
        .Field("m_duration", &CameraShake::m_duration)
        .Field("m_amplitude", &CameraShake::m_amplitude)
        .Action("Shake", &CameraShake::Shake);
}

void CameraShake::ShakeMain()
{
    if (engine::Camera* camera = engine::Camera::Main())
        if (CameraShake* shake = camera->GetComponent<CameraShake>()) shake->Shake();
}

void CameraShake::Shake() { m_left = m_duration; }

engine::Vector3 CameraShake::OffsetAt(float t) const
{
    if (m_duration <= 0 || t >= m_duration || t < 0) return engine::Vector3(0);
    const float fade = 1 - t / m_duration;
    // Two unrelated quick wobbles, so the shake does not run along one line.
    const float a = m_amplitude * fade * fade;
    return engine::Vector3(a * std::sin(t * 97.0f), a * std::sin(t * 131.0f + 1.7f), 0);
}

void CameraShake::OnEnable()
{
    m_frameEndToken = engine::App::Current().AddPhaseHandler(engine::App::Phase::FrameEnd, [this] { TakeOff(); });
}

void CameraShake::OnDisable()
{
    TakeOff();
    if (m_frameEndToken >= 0) engine::App::Current().RemovePhaseHandler(m_frameEndToken);
    m_frameEndToken = -1;
}

void CameraShake::OnLateUpdate()
{
    if (m_left <= 0) return;
    const float t = m_duration - m_left;
    m_left -= engine::Time::DeltaTime();
    // Across the camera's own right and up, so it never moves nearer or further.
    const engine::Vector3 o = OffsetAt(t);
    engine::Transform& transform = GetTransform();
    m_rest = transform.LocalPosition();
    transform.SetPosition(transform.Position() + transform.Right() * o.x + transform.Up() * o.y);
    m_applied = true;
}

void CameraShake::TakeOff()
{
    if (!m_applied) return;
    // Back exactly where it was: taking the offset off again would drift by rounding.
    GetTransform().SetLocalPosition(m_rest);
    m_applied = false;
}
