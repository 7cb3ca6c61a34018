#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace VLCore::UI
{
// Fits an interface rectangle to the screen's safe area (its bottom edge, its top edge or both)
// and sets the background picture of a canvas. The fit runs when the object is first enabled
// and again whenever the screen's size or safe area changes.
class VelornCanvas : public engine::Component
{
public:
    void OnEnable() override;
    void OnUpdate() override;
    // Stretches the rectangle over its parent and insets the chosen edges by the safe area.
    // Nothing changes when the safe area starts at the screen's bottom edge.
    void FitSafeArea();

    static void RegisterType();

    // Authored.
    engine::Ref<engine::UiRect> m_canvas;
    engine::Ref<engine::Image> m_backgroundImage;
    std::string m_bgSprite;
    bool m_useTopSafeArea = false;
    bool m_useBottomSafeArea = false;

private:
    engine::Ref<engine::UiRect> rect;
    bool m_started = false;
    engine::Rect m_fittedSafeArea{};
    engine::Vector2 m_fittedScreen{0, 0};
};
} // namespace VLCore::UI
