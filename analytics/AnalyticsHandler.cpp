/*
 * Passes each analytics call on to the registered providers, one after another in registration
 * order. The provider list and the enabled flag are static, so all handler objects share them.
 * Initialize fills the list; until it or RegisterProvider has run, calls reach nobody and are
 * dropped. Event calls other than StopTimedEvent stop early while events are disabled, whereas
 * user id, session and list-clearing calls go through regardless.
 */
#include "analytics/AnalyticsHandler.h"

#include "analytics/Provider.h"
#include "analytics/providers/AnalyticDebugProvider.h"
#include "analytics/providers/FacebookProvider.h"
#include "analytics/providers/GAProvider.h"

#include <algorithm>

namespace VLAnalytics
{
std::vector<std::unique_ptr<Provider>> AnalyticsHandler::s_providersList;
bool AnalyticsHandler::s_enabled = true;

// Resets the shared flag, so making another handler turns events back on for all of them.
AnalyticsHandler::AnalyticsHandler() { s_enabled = true; }

AnalyticsHandler::~AnalyticsHandler() = default;

void AnalyticsHandler::Initialize(const std::optional<std::string>& userId)
{
    // Flushing has to come first, because clearing the list destroys the providers along with
    // anything they still hold.
    for (auto& provider : s_providersList) provider->FlushSession();
    s_providersList.clear();
    RegisterProvider(std::make_unique<GAProvider>());
    RegisterProvider(std::make_unique<FacebookProvider>());
    RegisterProvider(std::make_unique<AnalyticDebugProvider>());
    // A separate pass, so that every provider has been given the user id before the first session
    // starts.
    for (auto& provider : s_providersList) provider->SetUserId(userId);
    for (auto& provider : s_providersList) provider->StartSession();
}

void AnalyticsHandler::ClearProviders() { s_providersList.clear(); }

void AnalyticsHandler::RegisterProvider(std::unique_ptr<Provider> provider)
{
    // A null provider is dropped here, which lets the loops dereference entries unchecked.
    if (provider) s_providersList.push_back(std::move(provider));
}

void AnalyticsHandler::SendEvent(const std::string& eventName) { LogEvent(eventName, nullptr); }

void AnalyticsHandler::SendEvent(const std::string& eventName, const std::string& paramName,
                                 const VLCore::SaveValue& paramVal)
{
    VLCore::SaveTable table;
    // Only the value is filtered; the event and parameter names go out as given.
    table.Set(paramName, Filter(paramVal));
    LogEvent(eventName, &table);
}

// An empty list still hands providers a table, an empty one, rather than null.
void AnalyticsHandler::SendEvent(const std::string& eventName, const std::vector<Param>& moreParams)
{
    VLCore::SaveTable table;
    for (const auto& param : moreParams) table.Set(param.name, Filter(param.value));
    LogEvent(eventName, &table);
}

void AnalyticsHandler::LogEvent(const std::string& eventName, const VLCore::SaveTable* parameters)
{
    if (!s_enabled) return;
    for (auto& provider : s_providersList) provider->LogEvent(eventName, parameters);
}

void AnalyticsHandler::LogAdEvent(const std::string& eventName)
{
    if (!s_enabled) return;
    for (auto& provider : s_providersList) provider->LogAdEvent(eventName);
}

void AnalyticsHandler::LogErrorEvent(const std::string& eventName, const std::string& description)
{
    if (!s_enabled) return;
    for (auto& provider : s_providersList) provider->LogErrorEvent(eventName, description);
}

void AnalyticsHandler::StartTimeEvent(const std::string& eventName, const VLCore::SaveTable* parameters)
{
    if (!s_enabled) return;
    for (auto& provider : s_providersList) provider->StartTimedEvent(eventName, parameters);
}

void AnalyticsHandler::StopTimedEvent(const std::string& eventName)
{
    // Sent even while disabled, so a timed event started before never stays open.
    for (auto& provider : s_providersList) provider->StopTimedEvent(eventName);
}

void AnalyticsHandler::SendProgressionEvent(int levelNumber, int stageNumber, ProgressPhase progressPhase,
                                            ProgressState progressState, int score)
{
    if (!s_enabled) return;
    for (auto& provider : s_providersList)
        provider->SendProgressionEvent(levelNumber, stageNumber, progressPhase, progressState, score);
}

void AnalyticsHandler::SetUserId(const std::optional<std::string>& userId)
{
    for (auto& provider : s_providersList) provider->SetUserId(userId);
}

void AnalyticsHandler::StartSession()
{
    for (auto& provider : s_providersList) provider->StartSession();
}

void AnalyticsHandler::FlushSession()
{
    for (auto& provider : s_providersList) provider->FlushSession();
}

void AnalyticsHandler::DoOnPause(bool paused)
{
    // Resuming does nothing here; no session is started again.
    if (paused) FlushSession();
}

void AnalyticsHandler::DoOnQuit() { FlushSession(); }

void AnalyticsHandler::SetSampling()
{
    for (auto& provider : s_providersList) provider->ClearLists();
}

VLCore::SaveValue AnalyticsHandler::Filter(const VLCore::SaveValue& value)
{
    const std::string* text = value.TryGet<std::string>();
    if (!text) return value;
    std::string filtered = *text;
    // Swaps one character for one, so the length stays the same and runs are not merged:
    // "boss-fight 1/2" becomes "boss_fight_1_2" and "a - b" becomes "a___b".
    std::replace_if(
        filtered.begin(), filtered.end(), [](char c) { return c == '/' || c == '-' || c == ' '; }, '_');
    return VLCore::SaveValue(std::move(filtered));
}
} // namespace VLAnalytics
