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

    const std::string& Sprite() const { return m_sprite; }
    void SetSprite(const std::string& sprite) { m_sprite = sprite; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool value) { m_preserveAspect = value; }

    static void RegisterType();
};
} // namespace engine
