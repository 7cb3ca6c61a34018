/*
 * Forwards analytics calls to two services: named events, progression and the player id go to the
 * handler, structured records to the manager. Each pointer is tested on its own, so one service
 * can be absent while the other still works.
 */
#include "startup/Ostrel.h"

#include <utility>

namespace VLCore
{
Ostrel::AnalyticsAccess::AnalyticsAccess(VLAnalytics::AnalyticsHandler* analyticsHandler,
                                         VLAnalytics::AnalyticsManager* analyticsManager)
    : m_analyticsHandler(analyticsHandler), m_analyticsManager(analyticsManager)
{
}

void Ostrel::AnalyticsAccess::SendEvent(const std::string& eventName)
{
    if (m_analyticsHandler) m_analyticsHandler->SendEvent(eventName);
}
void Ostrel::AnalyticsAccess::SendEvent(const std::string& eventName, const std::string& paramName,
                                        const SaveValue& paramVal)
{
    if (m_analyticsHandler) m_analyticsHandler->SendEvent(eventName, paramName, paramVal);
}
void Ostrel::AnalyticsAccess::SendEvent(const std::string& eventName, const std::vector<Param>& moreParams)
{
    if (m_analyticsHandler) m_analyticsHandler->SendEvent(eventName, moreParams);
}
void Ostrel::AnalyticsAccess::SendProgressionEvent(int levelNumber, int stageNumber, ProgressPhase progressPhase,
                                                   ProgressState progressState, int score)
{
    if (m_analyticsHandler)
        m_analyticsHandler->SendProgressionEvent(levelNumber, stageNumber, progressPhase, progressState, score);
}
void Ostrel::AnalyticsAccess::SetPlayerID(const std::string& playerID)
{
    if (m_analyticsHandler) m_analyticsHandler->SetUserId(playerID);
}
// Passed by reference and logged in one call, with no key to keep, unlike the open records below,
// which are handed over as shared pointers.
void Ostrel::AnalyticsAccess::AddClosedEvent(VLAnalytics::BaseSchema& baseSchema)
{
    if (m_analyticsManager) m_analyticsManager->LogEvent(baseSchema);
}
void Ostrel::AnalyticsAccess::AddOpenEvent(std::shared_ptr<VLAnalytics::OpenSchema> openSchema)
{
    if (m_analyticsManager) m_analyticsManager->AddOpenEvent(std::move(openSchema));
}
int Ostrel::AnalyticsAccess::AddOpenEventWithKey(std::shared_ptr<VLAnalytics::OpenSchema> openSchema)
{
    // Without a manager the record is not opened and the caller gets -1, so test for that before
    // using the result as a key.
    return m_analyticsManager ? m_analyticsManager->AddOpenEventWithKey(std::move(openSchema)) : -1;
}
} // namespace VLCore
