/*
 * Blends colours channel by channel, alpha included; the clamped form limits t and leaves the
 * arithmetic to the other.
 */
#include "engine/math/Color.h"

namespace engine
{
Color Color::LerpPastEnds(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Color::Lerp(const Color& a, const Color& b, float t)
{
    return LerpPastEnds(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
}
} // namespace engine
