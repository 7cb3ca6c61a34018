#pragma once
#include "analytics/OpenSchema.h"

#include <string>

namespace VLAnalytics
{
// "game_over_stats" (open): how a play of a level ended, filled in as the play goes.
class GameOverStatsSchema : public OpenSchema
{
public:
    enum class Outcome { SUCCESS, FAILED, RETRY };

    GameOverStatsSchema();
    void SetLevel(const std::string& levelId, int levelNumber);
    void SetStage(const std::string& stageId, int stageNumber);
    void SetOutcome(Outcome outcome);
    void SetEnvironmentObject(const std::string& objectId, int damage, int health);
    void SetPlayerObject(const std::string& objectId, int damage, int health);
    void SetRewardUsed(bool used);
};
} // namespace VLAnalytics
