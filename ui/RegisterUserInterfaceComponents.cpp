#include "ui/RegisterUserInterfaceComponents.h"

#include "ui/CoreUIInterface.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"

namespace VLUserInterface
{
void RegisterUserInterfaceComponents()
{
    VLCore::UI::CoreUIInterface::RegisterType();
    ScreenManager::RegisterType();
    Screen::RegisterType();
}
} // namespace VLUserInterface
