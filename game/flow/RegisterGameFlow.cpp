/*
 * Collects the RegisterType calls of this group of components in one function. The list holds
 * calls only: the name a type has in content, and the fields and actions it offers, are decided in
 * its own RegisterType, as Level does with the name "Level".
 */
#include "game/flow/RegisterGameFlow.h"

#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/screens/FUTE.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/LevelSelectScreen.h"
#include "game/screens/MetaDebugText.h"
#include "game/screens/StartScreen.h"
#include "level/Chunk.h"
#include "level/ScenarioManager.h"
#include "progression/GameProgressManager.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"

void RegisterGameFlowComponents()
{
    GameManager::RegisterType();
    Level::RegisterType();
    VLUserInterface::ScreenManager::RegisterType();
    VLUserInterface::Screen::RegisterType();
    // These five screens go through RegisterScreenType in their own RegisterType, whereas FUTE and
    // MetaDebugText use the ComponentRegistry directly.
    GameScreen::RegisterType();
    StartScreen::RegisterType();
    LevelCompleteScreen::RegisterType();
    GameOverScreen::RegisterType();
    LevelSelectScreen::RegisterType();
    FUTE::RegisterType();
    MetaDebugText::RegisterType();
    ScenarioManager::RegisterType();
    Chunk::RegisterType();
    VLGameplay::GameProgressManager::RegisterType();
}
