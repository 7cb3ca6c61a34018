/*
 * Titles the page shown after a win and gives its controls two separate actions: one has the game
 * manager clean the scenario, the other asks for the game screen. Neither action calls the other.
 */
#include "game/screens/LevelCompleteScreen.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameScreenManager.h"
#include "progression/GameProgressManager.h"

void LevelCompleteScreen::RegisterType()
{
    RegisterScreenType<LevelCompleteScreen>("LevelCompleteScreen")
        .Action("ReloadLevel", &LevelCompleteScreen::ReloadLevel)
        .Action("ReplaceScreen", &LevelCompleteScreen::ReplaceScreen)
        .Field("m_levelNumber", &LevelCompleteScreen::m_levelNumber);
}

void LevelCompleteScreen::OnCreate()
{
    // The counter has already moved past the level won, so its index is the won level's number.
    if (engine::Text* title = m_levelNumber.Get())
        title->SetText("Level " + std::to_string(VLGameplay::GameProgressManager::CurrentLevel()) + " Complete!");
}

void LevelCompleteScreen::ReloadLevel()
{
    // Without a live game manager the control does nothing.
    if (GameManager* manager = GameManager::Instance()) manager->CleanScenario();
}

void LevelCompleteScreen::ReplaceScreen() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false); }
