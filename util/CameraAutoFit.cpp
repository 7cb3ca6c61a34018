#include "util/CameraAutoFit.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace VLGameplay
{
engine::Rect CameraAutoFit::DesignFrame(float screenRatio)
{
    const float a = screenRatio / DESIGN_RATIO;
    if (a < 1) return engine::Rect{0, (1 - a) / 2, 1, a};
    return engine::Rect{(1 - 1 / a) / 2, 0, 1 / a, 1};
}

float CameraAutoFit::FittedFieldOfView(float designFieldOfView, float screenRatio)
{
    const engine::Rect frame = DesignFrame(screenRatio);
    // The design frame's vertical field fills the band of height frame.height; the whole screen's
    // is larger by the same factor in tangent space.
    const float halfTan = std::tan(designFieldOfView * engine::Deg2Rad * 0.5f) / frame.height;
    return std::clamp(2.0f * std::atan(halfTan) * engine::Rad2Deg, 1e-3f, 179.0f);
}

void CameraAutoFit::OnEnable()
{
    if (!m_fitted) Fit();
}

void CameraAutoFit::OnLateUpdate()
{
    if (m_fitted && (engine::Screen::Width() != m_fittedWidth || engine::Screen::Height() != m_fittedHeight)) Fit();
}

void CameraAutoFit::Fit()
{
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    if (!m_fitted)
    {
        m_designFieldOfView = camera->FieldOfView();
        m_designOrthographicSize = camera->OrthographicSize();
    }
    m_fitted = true;
    m_fittedWidth = engine::Screen::Width();
    m_fittedHeight = engine::Screen::Height();
    const float ratio = float(m_fittedWidth) / float(std::max(m_fittedHeight, 1));
    camera->SetViewportRect(engine::Rect{0, 0, 1, 1});
    camera->SetFieldOfView(FittedFieldOfView(m_designFieldOfView, ratio));
    camera->SetOrthographicSize(m_designOrthographicSize / DesignFrame(ratio).height);
}

void CameraAutoFit::RegisterType() { engine::ComponentRegistry::Instance().Register<CameraAutoFit>("VLGameplay.CameraAutoFit"); }
} // namespace VLGameplay
