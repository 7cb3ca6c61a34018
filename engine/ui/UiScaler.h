#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{
// Scales a canvas so that its layout, authored for a reference resolution, fits the screen.
// The match weight blends, in log space, between fitting the width (0) and the height (1), so
// a screen twice as tall as the reference at the same width scales by 1 at 0, by 2 at 1 and
// by about 1.41 at 0.5.
class UiScaler : public Component
{
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    Vector2 m_referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float m_matchWidthOrHeight = 0.0f;

    const Vector2& ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution) { m_referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { m_matchWidthOrHeight = match; }

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactor(const Vector2& screenSize) const;

    static void RegisterType();
};
} // namespace engine
