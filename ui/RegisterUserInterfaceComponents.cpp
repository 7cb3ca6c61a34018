/*
 * Makes the interface components available to authored content by calling the registration routine
 * of each type in turn, from the screen stack down to the sound button. It then gives the session
 * probe a test that recognises a pop-up by its component, not by object name or path. The function
 * keeps no state of its own; the registrations go to the registry that the types share.
 */
#include "ui/RegisterUserInterfaceComponents.h"

#include "core/stats/VisibleItemProbe.h"
#include "engine/scene/SceneObject.h"
#include "ui/CoreUIInterface.h"
#include "ui/LoadingSpinnerWidget.h"
#include "ui/NonDrawingGraphic.h"
#include "ui/PopUpBase.h"
#include "ui/PopUpForceConnection.h"
#include "ui/PopUpInfo.h"
#include "ui/PopUpSettings.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"
#include "ui/SettingsButton.h"
#include "ui/SoundToggleWidget.h"
#include "ui/UIAnimator.h"
#include "ui/VelornCanvas.h"

namespace VLUserInterface
{
void RegisterUserInterfaceComponents()
{
    VLCore::UI::CoreUIInterface::RegisterType();
    ScreenManager::RegisterType();
    Screen::RegisterType();
    VLCore::UI::UIAnimator::RegisterType();
    VLCore::UI::PopUpBase::RegisterType();
    VLCore::UI::PopUpInfo::RegisterType();
    VLCore::UI::PopUpForceConnection::RegisterType();
    VLCore::UI::VelornCanvas::RegisterType();
    VLCore::UI::LoadingSpinnerWidget::RegisterType();
    VLCore::UI::NonDrawingGraphic::RegisterType();
    PopUpSettings::RegisterType();
    SettingsButton::RegisterType();
    VLGameplay::SoundToggleWidget::RegisterType();
    // The session report tells pop-ups on the core canvas from screens by this.
    VLCore::VisibleItemProbe::SetPopUpCheck(
        [](const engine::SceneObject& object) { return object.GetComponent<VLCore::UI::PopUpBase>() != nullptr; });
}
} // namespace VLUserInterface
