/*
 * Translates screen identifiers into template paths and forwards the stack operations to the
 * ScreenManager. Without an instance of it they do nothing, and those that return a screen return
 * null.
 */
#include "game/flow/GameScreenManager.h"

#include <stdexcept>

#include "ui/ScreenManager.h"

// Indexed by the value of ScreenID, so the order here must follow the enum.
const std::array<std::string, 6> GameScreenManager::ScreenDir{
    "NONE",
    "Prefabs/Screens/StartScreen",
    "Prefabs/Screens/GameScreen",
    "Prefabs/Screens/LevelCompleteScreen",
    "Prefabs/Screens/GameOverScreen",
    "Prefabs/Screens/LevelSelectScreen",
};

std::string GameScreenManager::GetScreenDir(ScreenID screen)
{
    const int index = int(screen);
    // An enum class can hold a value outside its list through a cast; 6 would throw here, while
    // NONE passes and yields its placeholder text.
    if (index < 0 || index >= int(ScreenDir.size()))
        throw std::out_of_range("no screen with identifier " + std::to_string(index));
    return ScreenDir[size_t(index)];
}

VLUserInterface::Screen* GameScreenManager::PushScreen(ScreenID screen, bool pushBehind)
{
    auto* manager = VLUserInterface::ScreenManager::Instance();
    return manager ? manager->PushScreen(GetScreenDir(screen), pushBehind) : nullptr;
}

VLUserInterface::Screen* GameScreenManager::ReplaceScreen(ScreenID screen, bool pushBehind)
{
    auto* manager = VLUserInterface::ScreenManager::Instance();
    return manager ? manager->ReplaceScreen(GetScreenDir(screen), pushBehind) : nullptr;
}

void GameScreenManager::PopScreen()
{
    if (auto* manager = VLUserInterface::ScreenManager::Instance()) manager->PopScreen();
}
