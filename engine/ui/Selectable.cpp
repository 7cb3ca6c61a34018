/*
 * Keeps a control's target graphic tinted to match its state. Setters, pointer changes and
 * enabling or disabling all end in ApplyTint, which recomputes the colour from scratch, and the
 * late update repeats it every time it runs.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine
{
void Selectable::SetInteractable(bool value)
{
    m_interactable = value;
    ApplyTint();
}

bool Selectable::IsInteractable() const
{
    return m_interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Owner());
}

Graphic* Selectable::TargetGraphic() const
{
    // An explicitly set graphic wins; otherwise the first lookup on the control's own object
    // decides, which may give null.
    if (Graphic* g = m_targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    // The outgoing graphic goes back to white first, or it would keep this control's last state
    // colour.
    if (Graphic* old = TargetGraphic()) old->SetTint(Color::White());
    m_targetGraphic.Reset(graphic);
    ApplyTint();
}

Color Selectable::CurrentColor() const
{
    // Disabled is tested first, so a control switched off in mid-press shows the disabled colour.
    if (!IsInteractable()) return m_disabledColor;
    return IsPressed() ? m_pressedColor : m_normalColor;
}

void Selectable::SetPointerState(bool pressed, bool inside)
{
    m_pressed = pressed;
    m_pointerInside = inside;
    ApplyTint();
}

void Selectable::ApplyTint()
{
    if (Graphic* g = TargetGraphic()) g->SetTint(CurrentColor());
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable()
{
    m_pressed = m_pointerInside = false;
    ApplyTint();
}

// Interactability can change through canvas groups above, which do not tell the control.
void Selectable::OnLateUpdate() { ApplyTint(); }

void Selectable::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<Selectable>("Selectable");
    RegisterSelectableFields(builder);
}
} // namespace engine
