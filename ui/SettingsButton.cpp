/*
 * Opens the settings pop-up on a press by passing its template path to the shared pop-up opener,
 * and registers that press as a bindable action.
 */
#include "ui/SettingsButton.h"

#include "engine/content/ComponentRegistry.h"
#include "ui/PopUpSettings.h"

namespace VLUserInterface
{
void SettingsButton::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<SettingsButton>("VLUserInterface.SettingsButton")
        .Action("OnPress", &SettingsButton::OnPress);
}

void SettingsButton::OnPress() { VLCore::UI::PopUpBase::ShowPopup<PopUpSettings>(PopUpSettings::TEMPLATE_PATH); }
} // namespace VLUserInterface
