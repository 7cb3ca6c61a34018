#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "engine/render/Drawable.h"

namespace engine
{
// A flat picture in the world: a plane of m_size world units lying in the object's x-z plane,
// drawn in its material's colour tinted by its own colour (which fades and flashes animate).
// The picture is named by m_sprite; the engine's pictures are plain shapes in their colour.
class SpriteRenderer : public Drawable
{
public:
    static void RegisterType();

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    const std::string& Sprite() const { return m_sprite; }
    void SetSprite(const std::string& sprite) { m_sprite = sprite; }

    void Draw(RenderBackend& backend) override;

    std::string m_sprite;
    Color m_color = Color::White();
    Vector2 m_size{1, 1};
};
} // namespace engine
