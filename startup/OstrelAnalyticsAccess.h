/*
 * Declares the analytics access object and defines its templates, which must be visible here so
 * that callers can instantiate them for their own record types. Calls go straight to the service
 * pointers given at construction.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsHandler.h"
#include "analytics/AnalyticsManager.h"
#include "startup/Ostrel.h"

namespace VLCore
{
// Analytics as game code reaches it: named events through the handler, structured records
// through the manager. Without the service a call does nothing.
class Ostrel::AnalyticsAccess
{
public:
    using Param = VLAnalytics::AnalyticsHandler::Param;
    using ProgressPhase = VLAnalytics::AnalyticsHandler::ProgressPhase;
    using ProgressState = VLAnalytics::AnalyticsHandler::ProgressState;

    AnalyticsAccess(VLAnalytics::AnalyticsHandler* analyticsHandler, VLAnalytics::AnalyticsManager* analyticsManager);

    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const std::string& paramName, const SaveValue& paramVal);
    void SendEvent(const std::string& eventName, const std::vector<Param>& moreParams);
    void SendProgressionEvent(int levelNumber, int stageNumber, ProgressPhase progressPhase, ProgressState progressState,
                              int score);
    void SetPlayerID(const std::string& playerID);

    void AddClosedEvent(VLAnalytics::BaseSchema& baseSchema);
    void AddOpenEvent(std::shared_ptr<VLAnalytics::OpenSchema> openSchema);
    // The key the record was opened under, or -1.
    int AddOpenEventWithKey(std::shared_ptr<VLAnalytics::OpenSchema> openSchema);
    // The record type is the only selector here; the keyed variant below adds an integer to it.
    // Both return null when there is no manager, so check the result before writing to the record.
    template <typename T> std::shared_ptr<T> GetOpenOrJoinEvent()
    {
        return m_analyticsManager ? m_analyticsManager->GetOpenOrJoinEvent<T>() : nullptr;
    }
    template <typename T> std::shared_ptr<T> GetOpenOrJoinEventWithKey(int key)
    {
        return m_analyticsManager ? m_analyticsManager->GetOpenOrJoinEventWithKey<T>(key) : nullptr;
    }
    template <typename T> void CloseOpenEvent()
    {
        if (m_analyticsManager) m_analyticsManager->CloseOpenEvent<T>();
    }
    // Pass the key returned by AddOpenEventWithKey, with T matching the type of the record.
    template <typename T> void CloseOpenEventWithKey(int key)
    {
        if (m_analyticsManager) m_analyticsManager->CloseOpenEventWithKey<T>(key);
    }

    // May be null. The hub's use statistics reporting fetches this pointer and tests it before
    // sending.
    VLAnalytics::AnalyticsHandler* GetAnalyticsHandler() const { return m_analyticsHandler; }
    VLAnalytics::AnalyticsManager* GetAnalyticsManager() const { return m_analyticsManager; }

private:
    // Neither service is owned: the start-up component holds both, and clearing the hub destroys
    // this object, so do not cache it beyond that point.
    VLAnalytics::AnalyticsHandler* m_analyticsHandler = nullptr;
    VLAnalytics::AnalyticsManager* m_analyticsManager = nullptr;
};
} // namespace VLCore
