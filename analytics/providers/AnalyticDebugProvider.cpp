/*
 * Turns session, progression and event calls into single text lines and passes them to AddLine.
 * AddLine logs each line and, while the on-screen switch is on, also stores it with its time,
 * rebuilds the shown text from the recent lines and puts it into a text object. Old lines are
 * removed only when another line arrives, since nothing here runs on a timer. The switch is shared
 * by all instances; the lines belong to one.
 */
#include "analytics/providers/AnalyticDebugProvider.h"

#include "core/save/JsonSerializer.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace VLAnalytics
{
namespace
{
std::string ValueText(const VLCore::SaveValue& value)
{
    // Strings are returned as they are, because JSON would put them in quotes; "?" marks a value
    // that cannot be encoded.
    if (const auto* text = value.TryGet<std::string>()) return *text;
    if (auto encoded = VLCore::JsonSerializer::JsonEncode(value)) return *encoded;
    return "?";
}
} // namespace

AnalyticDebugProvider::AnalyticDebugProvider() : Provider("Debug") {}

void AnalyticDebugProvider::AddLine(const std::string& line)
{
    engine::Log::Info("analytics debug: " + line);
    // Lines that arrive while the switch is off are not stored, so turning it on later does not
    // show them.
    if (!s_activeScreenDebug) return;

    float now = engine::Time::GameTime();
    m_firedEvents.push_back({line, now});
    // The new line has age 0 and stays. A line from 5.0 is kept at 15.0, where its age is exactly
    // 10, and goes at 15.5.
    std::erase_if(m_firedEvents, [now](const AnalyticEvent& e) { return now - e.timeStamp > VISIBLE_TIME; });
    m_text.clear();
    for (const auto& e : m_firedEvents) m_text += e.eventName + "\n";

    // The text object lives under the debug canvas; it is found again if something else made it.
    if (!engine::App::HasCurrent()) return;
    engine::App& app = engine::App::Current();
    engine::SceneObject* canvas = app.FindObjectByName(CANVAS_NAME);
    // m_text is already up to date here, so Text() is right even without an app or a canvas.
    if (!canvas) return;
    // Looked up by name for each line, so nothing relies on the object having outlived the last
    // call.
    m_textObject = app.FindObjectByName(OBJECT_NAME);
    if (!m_textObject) m_textObject = &engine::SceneObject::Create(OBJECT_NAME, &canvas->GetTransform());
    engine::Text* shown = m_textObject->GetComponent<engine::Text>();
    if (!shown) shown = &m_textObject->AddComponent<engine::Text>();
    shown->SetText(m_text);
}

void AnalyticDebugProvider::StartSession() { AddLine("START SESSION"); }

void AnalyticDebugProvider::FlushSession() { AddLine("FLUSH SESSION"); }

void AnalyticDebugProvider::SendProgressionEvent(int levelNumber, int stageNumber,
                                                 AnalyticsHandler::ProgressPhase progressPhase,
                                                 AnalyticsHandler::ProgressState progressState, int score)
{
    // Indexed by the numeric value of the state, so the order here must follow the enum's. The % 3
    // wraps larger values back into the array: 3 would show START.
    static const char* STATES[] = {"START", "COMPLETE", "FAIL"};
    AddLine("PROGRESSION: level " + std::to_string(levelNumber) + " stage " + std::to_string(stageNumber) + " " +
            STATES[int(progressState) % 3] + " score " + std::to_string(score) +
            (progressPhase == AnalyticsHandler::ProgressPhase::FIGHT_WITH_BOSS ? " (boss)" : ""));
}

void AnalyticDebugProvider::LogAdEventInternal(const std::string& eventName) { AddLine(eventName); }

void AnalyticDebugProvider::LogEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters)
{
    // A parameter "level" of 3 on event "win" gives "win:- level = 3 "; null parameters leave just
    // "win:- ".
    std::string line = eventName + ":- ";
    if (parameters)
        for (const auto& [name, value] : *parameters) line += name + " = " + ValueText(value) + " ";
    AddLine(line);
}

void AnalyticDebugProvider::LogErrorEventInternal(const std::string& eventName, const std::string& errorDescription)
{
    AddLine("ERROR EVENT: " + eventName + " " + errorDescription);
}

void AnalyticDebugProvider::StartTimedEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters)
{
    AddLine("START TIMED EVENT: " + eventName);
}

void AnalyticDebugProvider::StopTimedEventInternal(const std::string& eventName)
{
    AddLine("STOP TIMED EVENT: " + eventName);
}
} // namespace VLAnalytics
