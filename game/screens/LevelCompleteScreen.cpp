/*
 * Offers a won level's controls one action for the scenario and a separate one for the screen.
 */
#include "game/screens/LevelCompleteScreen.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameScreenManager.h"

void LevelCompleteScreen::RegisterType()
{
    RegisterScreenType<LevelCompleteScreen>("LevelCompleteScreen")
        .Action("ReloadLevel", &LevelCompleteScreen::ReloadLevel)
        .Action("ReplaceScreen", &LevelCompleteScreen::ReplaceScreen);
}

void LevelCompleteScreen::ReloadLevel()
{
    if (GameManager* manager = GameManager::Instance()) manager->CleanScenario();
}

// GameScreen reads CurrentLevel once, in OnCreate, so the index must have advanced by now: index 4
// gives "Level 5".
void LevelCompleteScreen::ReplaceScreen() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false); }
