#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine
{
class UiFocus;

// An interface control the player can press and select. Its target graphic (the graphic on
// the same object unless another is set) is tinted by its state: normal, pressed while the
// pointer holds it, disabled while it is not interactable.
class Selectable : public Component
{
public:
    bool m_interactable = true;
    Color m_normalColor = Color::White();
    Color m_pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color m_disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    Ref<Graphic> m_targetGraphic;

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // Interactable itself, live, and not under a canvas group that disables interaction.
    bool IsInteractable() const;
    // Held down by the pointer, with the pointer over it.
    bool IsPressed() const { return m_pressed && m_pointerInside; }
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    // The tint its state gives the target graphic now.
    Color CurrentColor() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    static void RegisterType();

protected:
    // A press that began on this control ended over it.
    virtual void OnPointerClick() {}
    // Registers the fields every control shares under a type's name.
    template <typename B> static B& RegisterSelectableFields(B& builder)
    {
        return builder.Field("m_interactable", &Selectable::m_interactable)
            .Field("m_normalColor", &Selectable::m_normalColor)
            .Field("m_pressedColor", &Selectable::m_pressedColor)
            .Field("m_disabledColor", &Selectable::m_disabledColor)
            .Field("m_targetGraphic", &Selectable::m_targetGraphic);
    }

private:
    friend class UiFocus;
    void SetPointerState(bool pressed, bool inside);
    void ApplyTint();
    bool m_pressed = false;
    bool m_pointerInside = false;
};
} // namespace engine
