/*
 * Gives the title page a single action, which swaps in the game screen and leaves the GameManager
 * alone.
 */
#include "game/screens/StartScreen.h"

#include "game/flow/GameScreenManager.h"

void StartScreen::RegisterType()
{
    RegisterScreenType<StartScreen>("StartScreen").Action("StartGame", &StartScreen::StartGame);
}

void StartScreen::StartGame() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false); }
