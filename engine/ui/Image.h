#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine
{
// A picture (by sprite name) or, without a sprite, a plain rectangle of its colour.
class Image : public Graphic
{
public:
    std::string m_sprite;
    bool m_preserveAspect = false;
    // How much of the rectangle is drawn, from its left edge: 1 is all of it, 0 nothing (bars
    // and covers that fill over time).
    float m_fillAmount = 1.0f;

    const std::string& Sprite() const { return m_sprite; }
    void SetSprite(const std::string& sprite) { m_sprite = sprite; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool value) { m_preserveAspect = value; }
    float FillAmount() const { return m_fillAmount; }
    // Kept within [0, 1].
    void SetFillAmount(float amount) { m_fillAmount = amount < 0 ? 0 : amount > 1 ? 1 : amount; }

    static void RegisterType();
};
} // namespace engine
