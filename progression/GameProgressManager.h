#pragma once
#include <optional>
#include "core/SceneSingleton.h"
#include "engine/loop/Event.h"

namespace VLGameplay
{
// The player's place in the game: the level and the stage within it, both kept in the save
// store, with every start, completion and failure of a stage reported to analytics.
class GameProgressManager : public VLCore::SceneSingleton<GameProgressManager>
{
public:
    using BasicDelegate = std::function<void()>;
    using Token = engine::Event<>::Token;

    static constexpr const char* PROGRESS_LEVEL_KEY = "progress_manager_level";
    static constexpr const char* PROGRESS_STAGE_KEY = "progress_manager_stage";

    static void RegisterType();

    void Init() override;

    // The counters of the live instance (created when there is none yet); 0 while quitting.
    // A level index the next Init starts at instead of the stored one (the executable's --level);
    // it is written to the store as OverrideLevel does.
    static void SetStartLevel(std::optional<int> level) { s_startLevel = level; }
    static int CurrentLevel();
    static int CurrentStage();

    void StartStage();
    // Advances the stage; completes the level when the stage count reaches levelSize (at least 1).
    // True exactly when this call completed the level. The score is not used.
    bool CompleteStage(int levelSize, int score);
    void FailStage();
    void OverrideLevel(int level);
    void OverrideStage(int stage);

    static void SendLevelCompletedEvent();
    static Token AddLevelCompleted(BasicDelegate handler);
    static void RemoveLevelCompleted(Token token);

private:
    enum class ReportState { START = 0, COMPLETE = 1, FAIL = 2 };
    void LevelCompletedInternal();
    void Report(int level, int stage, ReportState state);

    int m_currentLevel = 0;
    int m_currentStage = 0;
    static inline engine::Event<> LevelCompleted;
    static inline std::optional<int> s_startLevel;
};
} // namespace VLGameplay
