#pragma once
#include "core/save/SaveTable.h"
#include "core/save/SaveValue.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VLAnalytics
{
class Provider;

// Named events and progression reports, handed to each named-event provider in turn.
class AnalyticsHandler
{
public:
    // One named parameter of an event.
    struct Param
    {
        std::string name;
        VLCore::SaveValue value; // a text, a 32- or 64-bit integer, a float or a bool
    };
    enum class ProgressState { START = 0, COMPLETE = 1, FAIL = 2 };
    enum class ProgressPhase { LEVEL_PROGRESS = 0, FIGHT_WITH_BOSS = 1 };

    AnalyticsHandler();
    ~AnalyticsHandler();

    // Flushes the current providers, then replaces them with the game-analytics, social-network
    // and on-screen debug providers, each told the user id and started.
    void Initialize(const std::optional<std::string>& userId);
    void ChangePlayerID(const std::optional<std::string>& userId) { Initialize(userId); }
    void RegisterProvider(std::unique_ptr<Provider> provider);

    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const std::string& paramName, const VLCore::SaveValue& paramVal);
    void SendEvent(const std::string& eventName, const std::vector<Param>& moreParams);
    // parameters may be null (no parameters).
    void LogEvent(const std::string& eventName, const VLCore::SaveTable* parameters);
    void SendAdEvent(const std::string& eventName) { LogAdEvent(eventName); }
    void LogAdEvent(const std::string& eventName);
    void LogErrorEvent(const std::string& eventName, const std::string& description);
    void StartTimeEvent(const std::string& eventName, const VLCore::SaveTable* parameters);
    void StopTimedEvent(const std::string& eventName);
    void SendProgressionEvent(int levelNumber, int stageNumber, ProgressPhase progressPhase, ProgressState progressState,
                              int score);

    void EnableEvents(bool enabled) { s_enabled = enabled; }
    static bool EventsEnabled() { return s_enabled; }
    void SetUserId(const std::optional<std::string>& userId);
    void StartSession();
    void FlushSession();
    void DoOnPause(bool paused);
    void DoOnQuit();
    // Clears every provider's white and black lists.
    void SetSampling();

    // Texts have every "/", "-" and blank replaced by "_"; other values pass unchanged.
    static VLCore::SaveValue Filter(const VLCore::SaveValue& value);

    static const std::vector<std::unique_ptr<Provider>>& Providers() { return s_providersList; }
    // Forgets every provider without flushing (tests, and the end of the process).
    static void ClearProviders();

private:
    static std::vector<std::unique_ptr<Provider>> s_providersList;
    static bool s_enabled;
};
} // namespace VLAnalytics
