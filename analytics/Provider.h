/*
 * Defines what the named-event providers share. Callers use the non-virtual event methods, which
 * apply the name lists; a subclass overrides the Internal methods and the session and progression
 * hooks. The hooks do nothing by default, so a provider overrides only those it supports. Each
 * provider has its own lists and user id.
 */
#pragma once
#include "analytics/AnalyticsHandler.h"

#include <optional>
#include <string>
#include <vector>

namespace VLAnalytics
{
// Base of the named-event providers. A white list (when present) lets only its names through;
// a black list (when present) stops its names.
class Provider
{
public:
    explicit Provider(std::string providerName) : m_providerName(std::move(providerName)) {}
    // Virtual, so that a provider can be deleted through a pointer to this base.
    virtual ~Provider() = default;

    virtual void StartSession() {}
    virtual void FlushSession() {}
    // Carries no event name and is called directly, so the lists do not apply to it.
    virtual void SendProgressionEvent(int levelNumber, int stageNumber, AnalyticsHandler::ProgressPhase progressPhase,
                                      AnalyticsHandler::ProgressState progressState, int score)
    {
    }
    // Calling an Internal method directly skips the lists; LogAdEvent and its siblings are the
    // checked way in.
    virtual void LogAdEventInternal(const std::string& eventName) {}
    // LogEvent passes the pointer on as it got it, so an override has to allow for null.
    virtual void LogEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters) {}
    virtual void LogErrorEventInternal(const std::string& eventName, const std::string& errorDescription) {}
    virtual void StartTimedEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters) {}
    virtual void StopTimedEventInternal(const std::string& eventName) {}
    // An override has to call this or set m_userId itself, or UserId() keeps its old value.
    virtual void SetUserId(const std::optional<std::string>& userId) { m_userId = userId; }

    const std::string& GetName() const { return m_providerName; }
    const std::optional<std::string>& UserId() const { return m_userId; }
    bool CanSendEvent(const std::string& eventName) const;
    bool IsEventOnWhiteList(const std::string& eventName) const;
    bool IsEventOnBlackList(const std::string& eventName) const;
    // Replaces the whole list. An empty vector still counts as a list, and as a white list it
    // stops every name.
    void SetWhiteList(std::vector<std::string> names) { m_whiteList = std::move(names); }
    void SetBlackList(std::vector<std::string> names) { m_blackList = std::move(names); }
    void ClearLists();

    void LogAdEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const VLCore::SaveTable* parameters);
    void LogErrorEvent(const std::string& eventName, const std::string& errorDescription);
    void StartTimedEvent(const std::string& eventName, const VLCore::SaveTable* parameters);
    void StopTimedEvent(const std::string& eventName);

protected:
    std::string m_providerName;
    std::optional<std::string> m_userId;
    std::optional<std::vector<std::string>> m_whiteList;
    std::optional<std::vector<std::string>> m_blackList;
};
} // namespace VLAnalytics
