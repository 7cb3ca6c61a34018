/*
 * Declares a bar widget that keeps two numbers apart: the progress to reach and the fill drawn
 * now, which trails behind it. Event handlers set the first, a routine moves the second, and the
 * public fields hold the pace and the label texts.
 */
#pragma once
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/loop/Event.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VLGameplay
{
// Shows the player's level, the next level and a bar that fills smoothly towards the progress.
class ExperienceWidget : public VLCore::BaseBehaviour
{
public:
    static void RegisterType();

    void OnCreate() override;
    void OnDestroy() override;

    void Init();
    void SetValue(float newValue, bool animate);
    void HandleXPChanged(float value) { SetValue(value, true); }
    // Both arguments are ignored, because Init reads level and progress from the manager.
    void HandleLevelUp(int level, int reward) { Init(); }

    float ShownFill() const { return m_followValue; }
    float TargetFill() const { return m_value; }

    engine::Ref<engine::Text> m_levelText;
    engine::Ref<engine::Text> m_nextLevelText;
    engine::Ref<engine::Image> m_progressImage;
    std::string m_prefix;
    std::string m_suffix;
    // Divides the remaining gap: at 4, a gap of 0.4 moves by 0.1 in one step.
    int m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;
    // Smallest step, and also the gap below which the bar goes straight to its target.
    float m_stepValue = 0.02f;

private:
    engine::Routine Fill();
    void Show(float fill);

    float m_value = 0.0f;
    float m_followValue = 0.0f;
    engine::Event<float>::Token m_xpToken = 0;
    engine::Event<int, int>::Token m_levelToken = 0;
};
} // namespace VLGameplay
