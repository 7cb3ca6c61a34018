#pragma once
#include "analytics/Provider.h"

#include <string>
#include <vector>

namespace engine
{
class SceneObject;
}

namespace VLAnalytics
{
// Every named event, progression report and session step as a line in the log and, when the
// on-screen debug is switched on, in a text object over the game for a few seconds.
class AnalyticDebugProvider : public Provider
{
public:
    struct AnalyticEvent
    {
        std::string eventName;
        float timeStamp = 0; // seconds of game time
    };
    static constexpr float VISIBLE_TIME = 10.0f;
    static constexpr const char* OBJECT_NAME = "AnalyticsDebug";
    static constexpr const char* CANVAS_NAME = "DebugPopupCanvas";

    AnalyticDebugProvider();

    static void EnableOnScreenDebug(bool enabled) { s_activeScreenDebug = enabled; }
    static bool OnScreenDebugEnabled() { return s_activeScreenDebug; }

    void StartSession() override;
    void FlushSession() override;
    void SendProgressionEvent(int levelNumber, int stageNumber, AnalyticsHandler::ProgressPhase progressPhase,
                              AnalyticsHandler::ProgressState progressState, int score) override;
    void LogAdEventInternal(const std::string& eventName) override;
    void LogEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters) override;
    void LogErrorEventInternal(const std::string& eventName, const std::string& errorDescription) override;
    void StartTimedEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters) override;
    void StopTimedEventInternal(const std::string& eventName) override;

    // The lines shown now, oldest first, one per line.
    const std::string& Text() const { return m_text; }
    const std::vector<AnalyticEvent>& FiredEvents() const { return m_firedEvents; }

private:
    void AddLine(const std::string& line);

    std::vector<AnalyticEvent> m_firedEvents;
    std::string m_text;
    engine::SceneObject* m_textObject = nullptr; // "AnalyticsDebug" under the debug canvas

    static inline bool s_activeScreenDebug = false;
};
} // namespace VLAnalytics
