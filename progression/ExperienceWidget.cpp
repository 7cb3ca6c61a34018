/*
 * Drives two level labels and a progress bar from ExperienceManager's static events. A new
 * progress value becomes the target m_value, and the endless Fill routine brings m_followValue,
 * the fill on screen, up to it in steps. A level-up runs Init again, which rewrites the labels and
 * puts the bar straight at the current progress.
 */
#include "progression/ExperienceWidget.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "progression/ExperienceManager.h"

namespace VLGameplay
{
void ExperienceWidget::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<ExperienceWidget>("VLGameplay.ExperienceWidget")
        .Field("m_levelText", &ExperienceWidget::m_levelText)
        .Field("m_nextLevelText", &ExperienceWidget::m_nextLevelText)
        .Field("m_progressImage", &ExperienceWidget::m_progressImage)
        .Field("m_prefix", &ExperienceWidget::m_prefix)
        .Field("m_suffix", &ExperienceWidget::m_suffix)
        .Field("m_valueInterpSpeed", &ExperienceWidget::m_valueInterpSpeed)
        .Field("m_valueDelay", &ExperienceWidget::m_valueDelay)
        .Field("m_stepValue", &ExperienceWidget::m_stepValue);
}

void ExperienceWidget::OnCreate()
{
    m_xpToken = ExperienceManager::XPChanged.Subscribe([this](float v) { HandleXPChanged(v); });
    m_levelToken = ExperienceManager::LevelUp.Subscribe([this](int level, int reward) { HandleLevelUp(level, reward); });
    // Init runs before the routine starts, so the bar appears at the current progress instead of
    // filling up from 0.
    Init();
    StartRoutine(Fill());
}

void ExperienceWidget::OnDestroy()
{
    // The handlers capture this and the events are static, so a subscription left behind would
    // call into a destroyed widget.
    ExperienceManager::XPChanged.Unsubscribe(m_xpToken);
    ExperienceManager::LevelUp.Unsubscribe(m_levelToken);
    BaseBehaviour::OnDestroy();
}

void ExperienceWidget::Init()
{
    ExperienceManager* manager = ExperienceManager::Instance();
    const int level = manager ? manager->Level() : 0;
    // Levels count from 0 but are shown from 1: level 0 reads as 1, with 2 as the next.
    if (m_levelText) m_levelText->SetText(m_prefix + " " + std::to_string(level + 1) + " " + m_suffix);
    if (m_nextLevelText) m_nextLevelText->SetText(m_prefix + " " + std::to_string(level + 2) + " " + m_suffix);
    m_value = manager ? manager->CurrentXPNormalized() : 0.0f;
    SetValue(m_value, false);
}

void ExperienceWidget::SetValue(float newValue, bool animate)
{
    float shown;
    // A repeated target leaves the bar where it is. A different one first completes the previous
    // move: with the bar at 0.3 on its way to 0.5, a new value of 0.8 shows 0.5 at once and Fill
    // climbs from there.
    if (animate && engine::Approximately(newValue, m_value)) shown = m_followValue;
    else shown = animate ? m_value : newValue;
    m_followValue = shown;
    m_value = newValue;
    Show(shown);
}

void ExperienceWidget::Show(float fill)
{
    if (m_progressImage) m_progressImage->SetFillAmount(fill);
}

engine::Routine ExperienceWidget::Fill()
{
    for (;;)
    {
        float fill;
        // The difference is signed, so a target below the bar also lands here and is shown at
        // once; only upward moves are animated.
        if (engine::Approximately(m_followValue, m_value) || m_value - m_followValue < m_stepValue) fill = m_value;
        else
        {
            // A divisor below 1 would stall or reverse the bar; it closes the gap at once instead.
            const float divisor = m_valueInterpSpeed >= 1 ? float(m_valueInterpSpeed) : 1.0f;
            float step = (m_value - m_followValue) / divisor;
            // The share of the gap shrinks as the bar gets closer, so this minimum lets it arrive:
            // with the defaults a gap of 0.06 gives 0.015, raised to 0.02. It cannot overshoot, as
            // smaller gaps were closed above.
            if (step < m_stepValue) step = m_stepValue;
            fill = m_followValue + step;
        }
        m_followValue = fill;
        Show(fill);
        co_await engine::WaitSeconds{m_valueDelay};
    }
}
} // namespace VLGameplay
