/*
 * Collects the result of a play piece by piece: the constructor only names the event, and each
 * setter writes its own parameters into the record. No two setters share a parameter, so they can
 * be called in any order. A part whose setter is not called is not written here.
 */
#include "analytics/GameOverStatsSchema.h"

namespace VLAnalytics
{
using namespace AnalyticParameterTypes;

GameOverStatsSchema::GameOverStatsSchema() : OpenSchema("game_over_stats") {}

void GameOverStatsSchema::SetLevel(const std::string& levelId, int levelNumber)
{
    SetDictValue<GameLevelID>(levelId);
    SetDictValue<GameLevelValue>(int32_t(levelNumber));
}

void GameOverStatsSchema::SetStage(const std::string& stageId, int stageNumber)
{
    SetDictValue<GameStageID>(stageId);
    SetDictValue<GameStageValue>(int32_t(stageNumber));
}

void GameOverStatsSchema::SetOutcome(Outcome outcome)
{
    // Whatever is neither SUCCESS nor FAILED becomes "retry", so a new enumerator would be
    // reported as a retry until it gets its own text.
    SetDictValue<GameStageOutcome>(outcome == Outcome::SUCCESS ? "success" : outcome == Outcome::FAILED ? "failed" : "retry");
}

void GameOverStatsSchema::SetEnvironmentObject(const std::string& objectId, int damage, int health)
{
    SetDictValue<GameStageEnvObjectID>(objectId);
    SetDictValue<GameStageEnvObjectDamage>(int32_t(damage));
    SetDictValue<GameStageEnvObjectHealth>(int32_t(health));
}

void GameOverStatsSchema::SetPlayerObject(const std::string& objectId, int damage, int health)
{
    SetDictValue<GameStagePlayerObjectID>(objectId);
    SetDictValue<GameStagePlayerObjectDamage>(int32_t(damage));
    SetDictValue<GameStagePlayerObjectHealth>(int32_t(health));
}

void GameOverStatsSchema::SetRewardUsed(bool used) { SetDictValue<GameStageRewardUsed>(used); }
} // namespace VLAnalytics
