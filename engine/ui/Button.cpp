/*
 * Runs a button's click actions behind one interactable check, whether the click comes from the
 * pointer, code or content.
 */
#include "engine/ui/Button.h"

namespace engine
{
void Button::Click()
{
    if (IsInteractable()) m_onClick.Invoke();
}

void Button::OnPointerClick() { Click(); }

void Button::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<Button>("Button");
    RegisterSelectableFields(builder).Field("m_onClick", &Button::m_onClick).Action("Click", &Button::Click);
}
} // namespace engine
