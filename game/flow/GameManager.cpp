/*
 * Carries a level from building to result and back. Init shows the game screen and generates the
 * scenario for the stored level counter; LevelComplete and LevelFailed record the outcome,
 * announce it and start a routine that swaps the screen after a delay. CleanScenario removes the
 * level and generates again from its callback, so a rebuild picks up whatever the counter says by
 * then.
 */
#include "game/flow/GameManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameScreenManager.h"
#include "game/flow/GameplayEvents.h"
#include "level/ScenarioManager.h"
#include "progression/GameProgressManager.h"
#include "ui/ScreenManager.h"

using VLGameplay::GameProgressManager;

void GameManager::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<GameManager>("GameManager")
        .Field("m_canvas", &GameManager::m_canvas)
        .Action("GenerateScenario", &GameManager::GenerateScenario)
        .Action("CleanScenario", &GameManager::CleanScenario)
        .Action("LevelComplete", &GameManager::LevelComplete)
        .Action("LevelFailed", &GameManager::LevelFailed);
}

void GameManager::Init()
{
    // The canvas is handed over before the first push, so that the game screen already has its
    // root.
    if (auto* screens = VLUserInterface::ScreenManager::Instance()) screens->SetRootCanvas(m_canvas.Get());
    // The game screen is the first and only screen on the stack; the flow afterwards only
    // replaces it.
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    GenerateScenario();
}

void GameManager::GenerateScenario()
{
    m_lastScenarioGenerated = m_currentScenarioGenerated;
    // The callback may come after this manager is gone, so it holds a Ref and tests it instead of
    // capturing this.
    if (auto* scenarios = ScenarioManager::Instance())
        scenarios->GenerateScenario(GameProgressManager::CurrentLevel(), [self = engine::Ref<GameManager>(this)] {
            if (self) self->FinishedLoading_callback();
        }, true);
    m_currentScenarioGenerated = GameProgressManager::CurrentLevel();
}

void GameManager::FinishedLoading_callback()
{
    if (auto* progress = GameProgressManager::Instance()) progress->StartStage();
}

void GameManager::CleanScenario()
{
    // Cleaning names the level that was built, not the current counter, which a win has already
    // moved on: with level 4 built and the counter at 5, this cleans 4 and the callback generates
    // 5.
    if (auto* scenarios = ScenarioManager::Instance())
        scenarios->CleanScenario(m_currentScenarioGenerated, [self = engine::Ref<GameManager>(this)] {
            if (self) self->FinishedCleaning_callback();
        });
}

void GameManager::FinishedCleaning_callback() { GenerateScenario(); }

void GameManager::LevelComplete()
{
    // Sent before the counter advances, so handlers that read the current level still get the one
    // just won.
    GameplayEvents::SendLevelCompleteEvent();
    // Every level is one stage, so this advances the level counter.
    if (auto* progress = GameProgressManager::Instance()) progress->CompleteStage(1, -1);
    StartRoutine(DelayLevelComplete());
}

void GameManager::LevelFailed()
{
    if (auto* progress = GameProgressManager::Instance()) progress->FailStage();
    GameplayEvents::SendGameOverEvent();
    StartRoutine(DelayGameOver());
}

engine::Routine GameManager::DelayLevelComplete()
{
    co_await engine::WaitSeconds{1.0f};
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::LEVEL_COMPLETE, false);
}

engine::Routine GameManager::DelayGameOver()
{
    co_await engine::WaitSeconds{0.75f};
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_OVER, false);
}
