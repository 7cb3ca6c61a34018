/*
 * Both handlers ask the live ScreenManager to pop its top screen, and do nothing when there is no
 * manager.
 */
#include "ui/Screen.h"

#include "ui/ScreenManager.h"

namespace VLUserInterface
{
void Screen::RegisterType() { RegisterScreenType<Screen>("VLUserInterface.Screen"); }

void Screen::OnBackPressed()
{
    if (auto* manager = ScreenManager::Instance()) manager->PopScreen();
}

void Screen::OnBlackClicked()
{
    if (auto* manager = ScreenManager::Instance()) manager->PopScreen();
}
} // namespace VLUserInterface
