/*
 * Filters named events before they reach a concrete provider. The public log, start and stop
 * methods ask CanSendEvent and call the matching Internal method only if the name passes; a
 * stopped event is dropped without a message.
 */
#include "analytics/Provider.h"

#include <algorithm>

namespace VLAnalytics
{
bool Provider::IsEventOnWhiteList(const std::string& eventName) const
{
    // Also false when there is no white list, so false alone does not mean that the name is
    // stopped.
    return m_whiteList && std::find(m_whiteList->begin(), m_whiteList->end(), eventName) != m_whiteList->end();
}

bool Provider::IsEventOnBlackList(const std::string& eventName) const
{
    return m_blackList && std::find(m_blackList->begin(), m_blackList->end(), eventName) != m_blackList->end();
}

bool Provider::CanSendEvent(const std::string& eventName) const
{
    // A name on both lists is stopped: with white list {a, b} and black list {b}, only a passes.
    return (!m_whiteList || IsEventOnWhiteList(eventName)) && (!m_blackList || !IsEventOnBlackList(eventName));
}

void Provider::ClearLists()
{
    // Reset, not emptied: an empty white list would still be present.
    m_whiteList.reset();
    m_blackList.reset();
}

void Provider::LogAdEvent(const std::string& eventName)
{
    if (CanSendEvent(eventName)) LogAdEventInternal(eventName);
}

void Provider::LogEvent(const std::string& eventName, const VLCore::SaveTable* parameters)
{
    if (CanSendEvent(eventName)) LogEventInternal(eventName, parameters);
}

void Provider::LogErrorEvent(const std::string& eventName, const std::string& errorDescription)
{
    if (CanSendEvent(eventName)) LogErrorEventInternal(eventName, errorDescription);
}

void Provider::StartTimedEvent(const std::string& eventName, const VLCore::SaveTable* parameters)
{
    if (CanSendEvent(eventName)) StartTimedEventInternal(eventName, parameters);
}

void Provider::StopTimedEvent(const std::string& eventName)
{
    if (CanSendEvent(eventName)) StopTimedEventInternal(eventName);
}
} // namespace VLAnalytics
