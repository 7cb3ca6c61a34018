#include "progression/GameProgressManager.h"

#include <limits>

#include "analytics/AnalyticsHandler.h"
#include "analytics/GameLevelProgressSchema.h"
#include "analytics/AnalyticsManager.h"
#include "core/ServiceSlot.h"
#include "core/save/SaveDataManager.h"
#include "engine/content/ComponentRegistry.h"

namespace VLGameplay
{
namespace
{
using ProgressState = VLAnalytics::AnalyticsHandler::ProgressState;

int ReadCounter(const char* key)
{
    auto* store = VLCore::ServiceSlot<VLCore::SaveDataManager>::Get();
    return store ? store->GetInt(key, "", 0) : 0;
}

void WriteCounter(const char* key, int value)
{
    if (auto* store = VLCore::ServiceSlot<VLCore::SaveDataManager>::Get()) store->SetInt(key, "", value);
}

// One more, stopping at the largest counter instead of wrapping to a negative one.
int Next(int counter) { return counter == std::numeric_limits<int>::max() ? counter : counter + 1; }
} // namespace

void GameProgressManager::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<GameProgressManager>("VLGameplay.GameProgressManager")
        .Action("StartStage", &GameProgressManager::StartStage)
        .Action("FailStage", &GameProgressManager::FailStage)
        .Action("OverrideLevel", &GameProgressManager::OverrideLevel)
        .Action("OverrideStage", &GameProgressManager::OverrideStage);
}

void GameProgressManager::Init()
{
    m_currentLevel = ReadCounter(PROGRESS_LEVEL_KEY);
    m_currentStage = ReadCounter(PROGRESS_STAGE_KEY);
    // Must follow the reads above, or the stored level would replace the requested one. The stage
    // is left as stored.
    if (s_startLevel) OverrideLevel(*s_startLevel);
}

int GameProgressManager::CurrentLevel()
{
    GameProgressManager* instance = Instance();
    return instance ? instance->m_currentLevel : 0;
}

int GameProgressManager::CurrentStage()
{
    GameProgressManager* instance = Instance();
    return instance ? instance->m_currentStage : 0;
}

void GameProgressManager::StartStage() { Report(m_currentLevel, m_currentStage, ReportState::START); }

bool GameProgressManager::CompleteStage(int levelSize, int score)
{
    // The completion is reported for the stage that was played, not for where the counters
    // stand afterwards.
    const int level = m_currentLevel;
    const int stage = m_currentStage;
    m_currentStage = Next(m_currentStage);
    WriteCounter(PROGRESS_STAGE_KEY, m_currentStage);
    bool completedLevel = false;
    if (levelSize >= 1 && m_currentStage >= levelSize)
    {
        LevelCompletedInternal();
        completedLevel = true;
    }
    Report(level, stage, ReportState::COMPLETE);
    // What was just won is committed now, with whatever the completion's listeners changed, so
    // a process killed at any later moment keeps it.
    if (auto* store = VLCore::ServiceSlot<VLCore::SaveDataManager>::Get()) store->CommitChangedBuckets();
    return completedLevel;
}

void GameProgressManager::FailStage() { Report(m_currentLevel, m_currentStage, ReportState::FAIL); }

void GameProgressManager::OverrideLevel(int level)
{
    m_currentLevel = level;
    WriteCounter(PROGRESS_LEVEL_KEY, m_currentLevel);
}

void GameProgressManager::OverrideStage(int stage)
{
    m_currentStage = stage;
    WriteCounter(PROGRESS_STAGE_KEY, m_currentStage);
}

void GameProgressManager::LevelCompletedInternal()
{
    OverrideStage(0);
    m_currentLevel = Next(m_currentLevel);
    WriteCounter(PROGRESS_LEVEL_KEY, m_currentLevel);
    SendLevelCompletedEvent();
}

void GameProgressManager::SendLevelCompletedEvent() { LevelCompleted.Raise(); }

GameProgressManager::Token GameProgressManager::AddLevelCompleted(BasicDelegate handler)
{
    return LevelCompleted.Subscribe(std::move(handler));
}

void GameProgressManager::RemoveLevelCompleted(Token token) { LevelCompleted.Unsubscribe(token); }

void GameProgressManager::Report(int level, int stage, ReportState state)
{
    // Without the analytics service (before start-up made it, or after it went) there is no one
    // to tell.
    auto* handler = VLCore::ServiceSlot<VLAnalytics::AnalyticsHandler>::Get();
    auto* manager = VLCore::ServiceSlot<VLAnalytics::AnalyticsManager>::Get();
    const auto progressState = static_cast<ProgressState>(int(state));
    // The score is never reported: the game's levels have none.
    if (handler)
        handler->SendProgressionEvent(level, stage, VLAnalytics::AnalyticsHandler::ProgressPhase::LEVEL_PROGRESS,
                                      progressState, 0);
    VLAnalytics::GameLevelProgressSchema schema(level, stage, progressState);
    if (manager) manager->LogEvent(schema);
}
} // namespace VLGameplay
