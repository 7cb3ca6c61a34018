#pragma once
#include <array>
#include <string>

namespace VLUserInterface
{
class Screen;
}

// The game's screens by identifier, with the resource paths of their templates, and the screen
// stack operations by identifier.
class GameScreenManager
{
public:
    enum class ScreenID : int
    {
        NONE = 0,
        START_SCREEN = 1,
        GAME_SCREEN = 2,
        LEVEL_COMPLETE = 3,
        GAME_OVER = 4,
        LEVEL_SELECT = 5,
    };

    static std::string GetScreenDir(ScreenID screen);
    static VLUserInterface::Screen* PushScreen(ScreenID screen, bool pushBehind);
    static VLUserInterface::Screen* ReplaceScreen(ScreenID screen, bool pushBehind);
    static void PopScreen();

private:
    static const std::array<std::string, 6> ScreenDir;
};
