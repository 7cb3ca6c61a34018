#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine
{
class Camera;
}

namespace VLGameplay
{
// Fits the camera of its object to the screen's shape. Scenes are framed for a portrait design
// ratio (width over height DESIGN_RATIO); the part of the world that frame shows stays in view
// on every screen. The camera always covers the whole screen: where the screen is narrower than
// the design, the view grows taller (more world above and below), where it is wider, the view
// grows wider (more world to the sides), so no screen shape shows bars.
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

    // Fits again for the screen's current size; done once when enabled and again whenever the
    // screen changes size (a desktop window resized, a phone turned).
    void Fit();
    bool HasFitted() const { return m_fitted; }

    void OnEnable() override;
    void OnLateUpdate() override;

    static void RegisterType();

private:
    bool m_fitted = false;
    // The camera as authored, before any fit.
    float m_designFieldOfView = 0;
    float m_designOrthographicSize = 0;
    int m_fittedWidth = 0;
    int m_fittedHeight = 0;
};
} // namespace VLGameplay
