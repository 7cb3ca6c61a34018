/*
 * Advances a clock by the frame time, shows it as text and runs actions tied to whole seconds.
 * StartTimer counts up from 0 and StartCountDown counts down to 0, where the clock stops and calls
 * its callback. Tick moves the time first, then writes the display, then looks at the actions,
 * which are kept sorted with the largest time first. An action leaves the list when it runs, so
 * restarting the clock does not bring it back.
 */
#include "progression/TimerWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/loop/Time.h"

namespace VLGameplay
{
void TimerWidget::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<TimerWidget>("VLGameplay.TimerWidget")
        .Field("m_display", &TimerWidget::m_display)
        .Field("m_displayFormat", &TimerWidget::m_displayFormat)
        .Custom("m_timeActions",
                [](TimerWidget& w, const engine::Json& j, engine::LoadContext& ctx) {
                    if (!j.is_array()) ctx.Fail("expected a list of {\"time\", \"action\"}");
                    // Sized first: the bound actions are resolved later through their addresses.
                    w.m_timeActions.resize(j.size());
                    for (size_t i = 0; i < j.size(); ++i)
                    {
                        if (!j[i].is_object() || !j[i].contains("time")) ctx.Fail("each timed action needs \"time\"");
                        engine::FieldCodec<int>::Read(j[i]["time"], w.m_timeActions[i].time, ctx);
                        if (j[i].contains("action"))
                            engine::FieldCodec<engine::BoundActions>::Read(j[i]["action"], w.m_timeActions[i].action, ctx);
                    }
                })
        .Action("StartTimer", &TimerWidget::StartTimer)
        .Action("ResumeTimer", &TimerWidget::ResumeTimer)
        .Action("PauseTimer", &TimerWidget::PauseTimer)
        .Action("Reset", &TimerWidget::Reset);
}

// Tick looks only at the front entry, so this order must hold after every insertion. Times 3, 10,
// 5 become 10, 5, 3, and the stable sort keeps entries with equal times in the order they were
// added.
void TimerWidget::SortActions()
{
    std::stable_sort(m_timeActions.begin(), m_timeActions.end(),
                     [](const TimeAction& a, const TimeAction& b) { return a.time > b.time; });
}

void TimerWidget::OnCreate() { SortActions(); }

void TimerWidget::AddTimeAction(int time, std::function<void()> action)
{
    TimeAction entry;
    entry.time = time;
    entry.action.AddListener(std::move(action));
    m_timeActions.push_back(std::move(entry));
    SortActions();
}

void TimerWidget::StartTimer()
{
    m_timer = 0.0f;
    m_running = true;
    m_countDown = false;
}

// The length is kept in m_time so that Reset can return to it. Seconds added later through AddTime
// change only m_timer, and a Reset discards them.
void TimerWidget::StartCountDown(float seconds, Callback callback)
{
    m_time = m_timer = seconds;
    m_running = true;
    m_countDown = true;
    m_countDownFinishedCallback = std::move(callback);
}

// Moves the time only: a running clock goes on running and a paused one stays paused.
void TimerWidget::Reset() { m_timer = m_countDown ? m_time : 0.0f; }

void TimerWidget::OnUpdate() { Tick(engine::Time::DeltaTime()); }

void TimerWidget::Tick(float dt)
{
    if (!m_running) return;
    if (!m_countDown) m_timer += dt;
    else
    {
        m_timer -= dt;
        if (m_timer <= 0.0f)
        {
            // The time is clamped and the clock stopped before the callback, which therefore sees
            // GetTime() at 0 and IsRunning() false.
            m_timer = 0.0f;
            m_running = false;
            if (m_countDownFinishedCallback) m_countDownFinishedCallback();
        }
    }
    // Rounds down: 90.7 gives 90, shown as 01:30, while 2.4 under SECONDS_PLUS_1 shows 3. Minutes
    // do not roll over into hours, so 3700 seconds read 61:40.
    const int whole = int(std::floor(m_timer));
    if (m_display)
    {
        char text[32];
        switch (m_displayFormat)
        {
        case Format::SECONDS: std::snprintf(text, sizeof text, "%d", whole); break;
        case Format::SECONDS_PLUS_1: std::snprintf(text, sizeof text, "%d", whole + 1); break;
        default: std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60); break;
        }
        m_display->SetText(text);
    }
    // Many frames share one whole second, and m_lastSecond lets just the first of them through. It
    // starts at -1 so that second 0 also counts as new.
    if (!m_timeActions.empty() && whole != m_lastSecond)
    {
        // If a slow frame takes a count-down from second 8 to 5 with actions at 7 and 6, the 7
        // runs at second 5 and the 6 waits for second 4. ActionTime() then gives 5, the second
        // reached, not the 7 that was set.
        if (m_timeActions.front().time >= whole)
        {
            s_actionTime = whole;
            // Taken out first, so an action that changes the list cannot run twice.
            TimeAction due = std::move(m_timeActions.front());
            m_timeActions.erase(m_timeActions.begin());
            due.action.Invoke();
        }
        m_lastSecond = whole;
    }
}
} // namespace VLGameplay
