#pragma once
#include <functional>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace VLGameplay
{
// A count-up or count-down clock in game time, with actions at whole seconds: the largest time
// not below the current second fires as each new second is reached, at most one per second.
class TimerWidget : public VLCore::BaseBehaviour
{
public:
    enum class Format { MINUTES_SECONDS = 0, SECONDS = 1, SECONDS_PLUS_1 = 2 };
    struct TimeAction
    {
        int time = 0;
        engine::BoundActions action;
    };
    using Callback = std::function<void()>;

    static void RegisterType();

    void OnCreate() override;
    void OnUpdate() override;

    void StartTimer();
    void ResumeTimer() { m_running = true; }
    void PauseTimer() { m_running = false; }
    void Reset();
    void StartCountDown(float seconds, Callback callback);
    void AddTime(float seconds) { m_timer += seconds; }
    bool IsRunning() const { return m_running; }
    float GetTime() const { return m_timer; }
    void SetDisplay(engine::Text* text) { m_display.Reset(text); }
    static int ActionTime() { return s_actionTime; }
    // Adds an action in code (content authors list them under m_timeActions).
    void AddTimeAction(int time, std::function<void()> action);
    // Advances the clock by dt seconds (the frame update passes the frame's game time).
    void Tick(float dt);

    engine::Ref<engine::Text> m_display;
    Format m_displayFormat = Format::MINUTES_SECONDS;
    std::vector<TimeAction> m_timeActions;

private:
    void SortActions();

    float m_timer = 0.0f;
    bool m_running = false;
    bool m_countDown = false;
    float m_time = 0.0f;
    int m_lastSecond = -1;
    Callback m_countDownFinishedCallback;
    static inline int s_actionTime = 0;
};
} // namespace VLGameplay
