#pragma once
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine
{
// A control that runs its click actions (those bound in content, then the listeners added in
// code) when a press that began on it is released over it while it is interactable.
class Button : public Selectable
{
public:
    BoundActions m_onClick;

    BoundActions& OnClick() { return m_onClick; }
    void AddClickListener(std::function<void()> listener) { m_onClick.AddListener(std::move(listener)); }
    // Clicks the button as the player would; nothing happens while it is not interactable.
    void Click();

    static void RegisterType();

protected:
    void OnPointerClick() override;
};
} // namespace engine
