#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Camera;
class UiScaler;
} // namespace engine

namespace VLGameplay
{
// Fits the camera of its object to the screen's shape. Scenes are framed for a portrait design
// ratio (width over height DESIGN_RATIO); the part of the world that frame shows stays in view
// on every screen. The camera always covers the whole screen: where the screen is narrower than
// the design, the view grows taller (more world above and below), where it is wider, the view
// grows wider (more world to the sides), so no screen shape shows bars.
//
// On a screen with a safe area (a notch, a home bar) the HUD moves inward with it, so the
// picture shrinks and slides until the band that lies clear of the HUD on the full screen lies
// clear of it inside the safe area: everything that showed between the top and the bottom HUD
// without insets still does, by the same margins or wider. Without insets nothing changes.
class CameraAutoFit : public engine::Component
{
public:
    static constexpr float DESIGN_RATIO = 0.56097174f;

    // The design frame's place in a screen of this width over height, as viewport fractions:
    // full width and a centred band of height a on a narrower screen, full height and a centred
    // band of width 1/a on a wider one, a being the ratio over DESIGN_RATIO.
    static engine::Rect DesignFrame(float screenRatio);
    // The camera's vertical field of view (degrees) that shows the design frame of a camera
    // authored with designFieldOfView across the frame's band on this screen.
    static float FittedFieldOfView(float designFieldOfView, float screenRatio);

    // How the full screen's picture is shrunk (scale, about the middle of the screen) and then
    // slid (offset, viewport fractions) so that the band hudBottom..height - hudTop of a screen
    // of this size lands on the same band inside the safe area (pixels, from the bottom left).
    // Scale 1 and offset 0 for a safe area that is the whole screen.
    struct SafeAreaSqueeze
    {
        float scale = 1;
        engine::Vector2 offset{0, 0};
    };
    static SafeAreaSqueeze SqueezeIntoSafeArea(float width, float height, const engine::Rect& safe, float hudTop,
                                               float hudBottom);

    // Fits again for the screen's current size; done once when enabled and again whenever the
    // screen or its safe area changes (a desktop window resized, a phone turned).
    void Fit();
    bool HasFitted() const { return m_fitted; }

    // The canvas the HUD is drawn on and the canvas units its top row takes below the safe
    // area's top edge and its bottom row above the safe area's bottom edge.
    void SetHud(engine::UiScaler* canvas, float topHeight, float bottomHeight);

    void OnEnable() override;
    void OnLateUpdate() override;

    static void RegisterType();

private:
    engine::Ref<engine::UiScaler> m_hudCanvas;
    float m_hudTopHeight = 0;
    float m_hudBottomHeight = 0;

    bool m_fitted = false;
    // The camera as authored, before any fit.
    float m_designFieldOfView = 0;
    float m_designOrthographicSize = 0;
    int m_fittedWidth = 0;
    int m_fittedHeight = 0;
    engine::Rect m_fittedSafeArea{};
};
} // namespace VLGameplay
