/*
 * Gives the screen's controls two independent actions, one that has the GameManager clean the
 * scenario and one that swaps in the game screen. Neither calls the other, so a control needing
 * both must trigger both.
 */
#include "game/screens/GameOverScreen.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameScreenManager.h"

void GameOverScreen::RegisterType()
{
    RegisterScreenType<GameOverScreen>("GameOverScreen")
        .Action("ReloadLevel", &GameOverScreen::ReloadLevel)
        .Action("ReplaceScreen", &GameOverScreen::ReplaceScreen);
}

void GameOverScreen::ReloadLevel()
{
    if (GameManager* manager = GameManager::Instance()) manager->CleanScenario();
}

void GameOverScreen::ReplaceScreen() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false); }
