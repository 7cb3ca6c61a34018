#include "engine/ui/UiScaler.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"

namespace engine
{
float UiScaler::ScaleFactor(const Vector2& screenSize) const
{
    // A degenerate reference or screen would give an infinite or zero scale; one pixel per unit
    // keeps the layout usable instead.
    if (m_referenceResolution.x <= 0 || m_referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1.0f;
    float match = Clamp01(m_matchWidthOrHeight);
    float logWidth = std::log2(screenSize.x / m_referenceResolution.x);
    float logHeight = std::log2(screenSize.y / m_referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void UiScaler::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<UiScaler>("UiScaler")
        .Field("m_referenceResolution", &UiScaler::m_referenceResolution)
        .Field("m_matchWidthOrHeight", &UiScaler::m_matchWidthOrHeight);
}
} // namespace engine
