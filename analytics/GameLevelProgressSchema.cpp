/*
 * Fills the whole record in its constructor: both numbers as 32-bit integers and the progress
 * state as a text.
 */
#include "analytics/GameLevelProgressSchema.h"

namespace VLAnalytics
{
GameLevelProgressSchema::GameLevelProgressSchema(int level, int stage, AnalyticsHandler::ProgressState progressState)
    : BaseSchema("game_level_progress")
{
    using namespace AnalyticParameterTypes;
    SetDictValue<GameLevelValue>(int32_t(level));
    SetDictValue<GameStageValue>(int32_t(stage));
    // Only COMPLETE and FAIL are tested by name; any other state falls through to "start".
    const char* context = progressState == AnalyticsHandler::ProgressState::COMPLETE ? "complete"
                          : progressState == AnalyticsHandler::ProgressState::FAIL   ? "fail"
                                                                                     : "start";
    SetDictValue<GameStageContext>(context);
}
} // namespace VLAnalytics
