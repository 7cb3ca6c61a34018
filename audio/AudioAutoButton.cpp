#include "audio/AudioAutoButton.h"

#include "startup/OstrelAudioAccess.h"
#include "startup/Velorn.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFocus.h"

namespace VLAudio
{
void AudioAutoButton::OnLateUpdate()
{
    auto* audio = VLCore::Ostrel::Instance().Audio();
    if (!audio || !audio->SFXEnabled()) return;
    const AudioSoundList* sounds = audio->AudioSoundList();
    if (!sounds || !sounds->AutoButton.HasClip()) return;
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::SceneObject* selected = engine::UiFocus::Get().SelectedObject();
    if (!selected || !selected->GetComponent<engine::Selectable>()) return;
    if (selected->HasTag(DONT_TRIGGER_AUTO_SOUND_TAG)) return;
    VLCore::Velorn::PlayOneShotSFX(sounds->AutoButton, 1.0f, AudioManager::CHANNEL_SFX, 1.0f);
}

void AudioAutoButton::RegisterType()
{
    engine::ComponentRegistry::Instance().Register<AudioAutoButton>("VLAudio.AudioAutoButton");
}
} // namespace VLAudio
