#pragma once
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/content/ComponentRegistry.h"

namespace VLUserInterface
{
// Base of the component on the root object of every screen template and of every instance
// made from one. Its two operations can be bound to controls of a template.
class Screen : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();

    // Both pop the screen stack of the live screen manager.
    virtual void OnBackPressed();
    virtual void OnBlackClicked();

    // Registers a screen type with the two bindable operations every screen has.
    template <typename T> static engine::ComponentRegistry::Builder<T> RegisterScreenType(const std::string& name)
    {
        auto builder = engine::ComponentRegistry::Instance().Register<T>(name);
        builder.Action("OnBackPressed", &Screen::OnBackPressed).Action("OnBlackClicked", &Screen::OnBlackClicked);
        return builder;
    }
};
} // namespace VLUserInterface
