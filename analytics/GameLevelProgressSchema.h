#pragma once
#include "analytics/AnalyticsHandler.h"
#include "analytics/BaseSchema.h"

namespace VLAnalytics
{
// "game_level_progress": a stage of a level started, completed or failed.
class GameLevelProgressSchema : public BaseSchema
{
public:
    // The same states, and the same values, as the progression reports of the handler.
    using ProgressState = AnalyticsHandler::ProgressState;
    GameLevelProgressSchema(int level, int stage, AnalyticsHandler::ProgressState progressState);
};
} // namespace VLAnalytics
