#include "util/CameraAutoFit.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/UiScaler.h"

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

CameraAutoFit::SafeAreaSqueeze CameraAutoFit::SqueezeIntoSafeArea(float width, float height, const engine::Rect& safe,
                                                                  float hudTop, float hudBottom)
{
    // Compared exactly: a screen without insets must keep the very same projection.
    if (width <= 0 || height <= 0 || safe == engine::Rect{0, 0, width, height}) return {};
    if (safe.width <= 0 || safe.height <= 0) return {};
    // A HUD that leaves no room between its rows on either screen cannot be kept clear of; keep
    // the picture inside the safe area at least.
    if (height - hudTop - hudBottom <= 0 || safe.height - hudTop - hudBottom <= 0) hudTop = hudBottom = 0;
    // The clear bands as viewport fractions: on the full screen and inside the safe area.
    const float fullLow = hudBottom / height, fullHigh = 1 - hudTop / height;
    const float safeLow = (safe.y + hudBottom) / height, safeHigh = (safe.yMax() - hudTop) / height;
    SafeAreaSqueeze s;
    // One scale for both directions, so nothing is stretched; the narrower fit wins.
    s.scale = std::min({1.0f, (safeHigh - safeLow) / (fullHigh - fullLow), safe.width / width});
    // Shrinking about the middle moves a viewport point v to 0.5 + scale (v - 0.5); the offset
    // then carries the middle of the full band onto the middle of the safe one.
    const float fullMiddleY = (fullLow + fullHigh) / 2, safeMiddleY = (safeLow + safeHigh) / 2;
    const float safeMiddleX = (safe.x + safe.width / 2) / width;
    s.offset = engine::Vector2(safeMiddleX - 0.5f, safeMiddleY - 0.5f - s.scale * (fullMiddleY - 0.5f));
    return s;
}

void CameraAutoFit::SetHud(engine::UiScaler* canvas, float topHeight, float bottomHeight)
{
    m_hudCanvas.Reset(canvas);
    m_hudTopHeight = topHeight;
    m_hudBottomHeight = bottomHeight;
    if (m_fitted) Fit();
}

void CameraAutoFit::OnEnable()
{
    if (!m_fitted) Fit();
}

void CameraAutoFit::OnLateUpdate()
{
    if (m_fitted && (engine::Screen::Width() != m_fittedWidth || engine::Screen::Height() != m_fittedHeight ||
                     !(engine::Screen::SafeArea() == m_fittedSafeArea)))
        Fit();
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
    m_fittedSafeArea = engine::Screen::SafeArea();
    const float ratio = float(m_fittedWidth) / float(std::max(m_fittedHeight, 1));
    camera->SetViewportRect(engine::Rect{0, 0, 1, 1});
    float fieldOfView = FittedFieldOfView(m_designFieldOfView, ratio);
    float orthographicSize = m_designOrthographicSize / DesignFrame(ratio).height;

    const engine::Vector2 screen{float(m_fittedWidth), float(m_fittedHeight)};
    const float unit = m_hudCanvas ? m_hudCanvas->ScaleFactor(screen) : 0.0f;
    const SafeAreaSqueeze squeeze =
        SqueezeIntoSafeArea(screen.x, screen.y, m_fittedSafeArea, m_hudTopHeight * unit, m_hudBottomHeight * unit);
    if (squeeze.scale != 1)
    {
        const float halfTan = std::tan(fieldOfView * engine::Deg2Rad * 0.5f) / squeeze.scale;
        fieldOfView = std::clamp(2.0f * std::atan(halfTan) * engine::Rad2Deg, 1e-3f, 179.0f);
        orthographicSize /= squeeze.scale;
    }
    camera->SetFieldOfView(fieldOfView);
    camera->SetOrthographicSize(orthographicSize);
    camera->SetImageOffset(squeeze.offset);
}

void CameraAutoFit::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<CameraAutoFit>("VLGameplay.CameraAutoFit")
        .Field("m_hudCanvas", &CameraAutoFit::m_hudCanvas)
        .Field("m_hudTopHeight", &CameraAutoFit::m_hudTopHeight)
        .Field("m_hudBottomHeight", &CameraAutoFit::m_hudBottomHeight);
}
} // namespace VLGameplay
