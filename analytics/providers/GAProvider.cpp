/*
 * Turns the game's progression and ad reports into calls on the process-wide game-analytics
 * client. The client pointer is fetched once, in the constructor, and may be null, so both send
 * methods test it first and do nothing without it. Queueing, signing and posting all happen in the
 * client.
 */
#include "analytics/providers/GAProvider.h"

#include "analytics/providers/AnalyticsSettings.h"
#include "analytics/providers/GameAnalyticsClient.h"

namespace VLAnalytics
{
GAProvider::GAProvider() : Provider("GA"), m_client(GameAnalyticsClient::Shared())
{
    if (m_client) m_client->Initialize();
}

void GAProvider::SendProgressionEvent(int levelNumber, int stageNumber, AnalyticsHandler::ProgressPhase progressPhase,
                                      AnalyticsHandler::ProgressState progressState, int score)
{
    if (!m_client) return;
    using Status = GameAnalyticsClient::ProgressionStatus;
    // A state other than COMPLETE or FAIL is reported as a start.
    Status status = progressState == AnalyticsHandler::ProgressState::COMPLETE ? Status::Complete
                    : progressState == AnalyticsHandler::ProgressState::FAIL   ? Status::Fail
                                                                               : Status::Start;
    const char* phase =
        progressPhase == AnalyticsHandler::ProgressPhase::FIGHT_WITH_BOSS ? "Fight_With_Boss" : "Level_Progress";
    // -1 means "no score"; every other value, 0 included, is sent.
    std::optional<int> sentScore = score == -1 ? std::nullopt : std::optional<int>(score);
    // Level 3, stage 2, COMPLETE outside the boss fight ends up as the event id
    // "Complete:Level_3:Stage_2:Level_Progress".
    m_client->AddProgressionEvent(status, "Level_" + std::to_string(levelNumber), "Stage_" + std::to_string(stageNumber),
                                  phase, sentScore);
}

void GAProvider::LogAdEventInternal(const std::string& eventName)
{
    (void)eventName; // every ad event is reported as the one design event of the settings
    if (m_client) m_client->AddDesignEvent(AnalyticsSettings::Current().DesignEventId());
}
} // namespace VLAnalytics
