#pragma once
#include "core/SceneSingleton.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Canvas;
}

// The game controller: at start-up shows the game screen and builds the first level; turns the
// fall of the last enemy into a won level and a collision of darts into a lost one, each with
// its timed change of screen; rebuilds the level when a result screen asks for it.
class GameManager : public VLCore::SceneSingleton<GameManager>
{
public:
    static void RegisterType();

    void Init() override;
    void GenerateScenario();
    void FinishedLoading_callback();
    void CleanScenario();
    void FinishedCleaning_callback();
    void LevelComplete();
    void LevelFailed();
    engine::Routine DelayLevelComplete();
    engine::Routine DelayGameOver();

    int LastScenarioGenerated() const { return m_lastScenarioGenerated; }
    int CurrentScenarioGenerated() const { return m_currentScenarioGenerated; }

    // The root canvas of every screen; set on the scene object.
    engine::Ref<engine::Canvas> m_canvas;

private:
    int m_lastScenarioGenerated = -1;
    int m_currentScenarioGenerated = -1;
};
