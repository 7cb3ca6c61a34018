/*
 * Value types for a float RGBA colour and an axis-aligned rectangle. Nothing here clamps colour
 * channels, so sums and products can leave 0..1, and equality on both types is exact.
 */
#pragma once
#include <cstdint>

namespace engine
{
struct Color
{
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // From 0xRRGGBB.
    static constexpr Color FromHex(uint32_t rgb, float alpha = 1.0f)
    {
        // Bits above the low 24 are ignored, so alpha comes only from the parameter: 0xFF8000
        // gives r 1, g 128/255 (about 0.502), b 0.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }

    static Color Lerp(const Color& a, const Color& b, float t); // t clamped
    static Color LerpPastEnds(const Color& a, const Color& b, float t);

    bool operator==(const Color&) const = default;
    // Scales alpha too, so multiplying by 0.5 also halves the opacity.
    Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};

struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // The far edges are excluded: x 0 with width 10 contains 0 but not 10. A zero or negative size
    // contains nothing.
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const Rect&) const = default;
};
} // namespace engine
