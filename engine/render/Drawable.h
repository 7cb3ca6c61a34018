#pragma once
#include <memory>

#include "engine/anim/ColorAnimationTarget.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine
{
class RenderBackend;

// Base of the components the Renderer draws: a material (shared, or this renderer's own
// instance) and a visible flag. Drawn while visible, enabled and on an active object.
class Drawable : public Component, public ColorAnimationTarget
{
public:
    // The material in use (this renderer's instance once it has one); never makes an instance.
    const std::shared_ptr<Material>& GetSharedMaterial() const { return m_material; }
    // Uses a shared material from now on, dropping any instance.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // This renderer's own material: made on first call as a copy of the shared one (or of a
    // white default), so changing it changes no other renderer.
    const std::shared_ptr<Material>& GetMaterial();
    bool HasMaterialInstance() const { return m_material && m_material == m_instance; }

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsDrawn() const { return m_visible && IsActiveAndEnabled(); }

    // The material's main colour (white without a material).
    Color MaterialColor() const { return m_material ? m_material->MainColor() : Color::White(); }
    // Animated colour goes to this renderer's own instance, never to a shared material.
    Color AnimatedColor() const override { return MaterialColor(); }
    void SetAnimatedColor(const Color& color) override { GetMaterial()->SetMainColor(color); }

    // Once per frame before the draws (trails take their points, particles move).
    virtual void PrepareFrame() {}
    virtual void Draw(RenderBackend& backend) = 0;

    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<Material> m_material;
    bool m_visible = true;

protected:
    template <typename T> static void RegisterDrawableFields(ComponentRegistry::Builder<T>& builder)
    {
        builder.Field("m_material", &Drawable::m_material).Field("m_visible", &Drawable::m_visible);
    }

private:
    // The instance this renderer made; it is in use while m_material still points at it.
    std::shared_ptr<Material> m_instance;
};
} // namespace engine
