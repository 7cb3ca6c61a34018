#pragma once
#include "analytics/Provider.h"

namespace VLAnalytics
{
class GameAnalyticsClient;

// Progression reports (and ad events, as one design event) to the game-analytics service.
class GAProvider : public Provider
{
public:
    GAProvider();
    void SendProgressionEvent(int levelNumber, int stageNumber, AnalyticsHandler::ProgressPhase progressPhase,
                              AnalyticsHandler::ProgressState progressState, int score) override;
    void LogAdEventInternal(const std::string& eventName) override;

private:
    GameAnalyticsClient* m_client; // the process-wide client, or null when the service is off
};
} // namespace VLAnalytics
