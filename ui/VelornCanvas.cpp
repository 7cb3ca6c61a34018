#include "ui/VelornCanvas.h"

#include "engine/camera/Screen.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace VLCore::UI
{
void VelornCanvas::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<VelornCanvas>("VLCore.UI.VelornCanvas")
        .Field("m_canvas", &VelornCanvas::m_canvas)
        .Field("m_backgroundImage", &VelornCanvas::m_backgroundImage)
        .Field("m_bgSprite", &VelornCanvas::m_bgSprite)
        .Field("m_useTopSafeArea", &VelornCanvas::m_useTopSafeArea)
        .Field("m_useBottomSafeArea", &VelornCanvas::m_useBottomSafeArea);
}

void VelornCanvas::OnEnable()
{
    if (m_started) return;
    m_started = true;
    if (m_canvas) rect = m_canvas;
    if (engine::Image* background = m_backgroundImage.Get())
    {
        if (!m_bgSprite.empty()) background->SetSprite(m_bgSprite);
        else background->Owner().SetActive(false);
    }
    FitSafeArea();
}

void VelornCanvas::OnUpdate()
{
    // A phone turned round or a window resized moves the safe area: fit again.
    engine::Rect safe = engine::Screen::SafeArea();
    engine::Vector2 screen{float(engine::Screen::Width()), float(engine::Screen::Height())};
    if (safe.x != m_fittedSafeArea.x || safe.y != m_fittedSafeArea.y || safe.width != m_fittedSafeArea.width ||
        safe.height != m_fittedSafeArea.height || screen != m_fittedScreen)
        FitSafeArea();
}

void VelornCanvas::FitSafeArea()
{
    m_fittedSafeArea = engine::Screen::SafeArea();
    m_fittedScreen = engine::Vector2(float(engine::Screen::Width()), float(engine::Screen::Height()));
    engine::UiRect* r = rect.Get();
    if (!r) return;
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    // The height the rectangle has stretched over its parent without insets: a fit made earlier
    // must not shrink the height the next fit works from.
    float h = r->GetRect().height - r->SizeDelta().y;
    const engine::Rect s = m_fittedSafeArea;
    const float H = float(engine::Screen::Height());
    if (s.y <= 0 || H <= 0) return;
    if (m_useBottomSafeArea) r->SetOffsetMin({0, s.y / H * h});
    if (m_useTopSafeArea) r->SetOffsetMax({0, (s.y + s.height) / H * h - h});
}
} // namespace VLCore::UI
