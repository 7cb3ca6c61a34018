/*
 * Switches music and sound effects together from one button. The audio service holds the state, so
 * the two looks are drawn from what it reports, on the first enable and after a press.
 */
#include "ui/SoundToggleWidget.h"

#include "audio/AudioManager.h"
#include "core/ServiceSlot.h"
#include "core/save/SaveDataManager.h"
#include "engine/content/ComponentRegistry.h"

namespace VLGameplay
{
void SoundToggleWidget::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<SoundToggleWidget>("VLGameplay.SoundToggleWidget")
        .Field("m_on", &SoundToggleWidget::m_on)
        .Field("m_off", &SoundToggleWidget::m_off)
        .Action("OnMusicTooglePressed", &SoundToggleWidget::OnMusicTooglePressed);
}

void SoundToggleWidget::OnEnable()
{
    if (m_shown) return;
    m_shown = true;
    ShowLook();
}

void SoundToggleWidget::OnMusicTooglePressed()
{
    if (auto* audio = VLCore::ServiceSlot<VLAudio::AudioManager>::Get())
    {
        // Music alone decides the new value: with music on and effects off, a press turns both
        // off.
        bool on = !audio->MusicEnabled();
        audio->SetMusicEnabled(on);
        audio->SetSFXEnabled(on);
        // Written at once, so a kill right after the press does not lose the choice.
        if (auto* store = VLCore::ServiceSlot<VLCore::SaveDataManager>::Get()) store->CommitChangedBuckets();
    }
    ShowLook();
}

void SoundToggleWidget::ShowLook()
{
    auto* audio = VLCore::ServiceSlot<VLAudio::AudioManager>::Get();
    // Without an audio service the button shows its off look.
    bool music = audio && audio->MusicEnabled();
    if (m_on) m_on->SetActive(music);
    if (m_off) m_off->SetActive(!music);
}
} // namespace VLGameplay
