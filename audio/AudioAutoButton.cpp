/*
 * Plays one shared click sound for interface controls by checking the pointer and the focus in
 * each late update, so the controls need no sound code of their own. A row of guards runs first,
 * and whichever fails ends the frame's work silently.
 */
#include "audio/AudioAutoButton.h"

#include "audio/AudioManager.h"
#include "core/ServiceSlot.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFocus.h"

namespace VLAudio
{
void AudioAutoButton::OnLateUpdate()
{
    AudioManager* audio = VLCore::ServiceSlot<AudioManager>::Get();
    if (!audio || !audio->SFXEnabled()) return;
    const AudioSoundList* sounds = audio->GetAudioSoundList();
    if (!sounds || !sounds->AutoButton.HasClip()) return;
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::SceneObject* selected = engine::UiFocus::Get().SelectedObject();
    // The selected object may lack a Selectable; such a press makes no sound.
    if (!selected || !selected->GetComponent<engine::Selectable>()) return;
    if (selected->HasTag(DONT_TRIGGER_AUTO_SOUND_TAG)) return;
    audio->PlayOneShot(sounds->AutoButton, AudioManager::CHANNEL_SFX, 1.0f, 1.0f);
}

void AudioAutoButton::RegisterType()
{
    engine::ComponentRegistry::Instance().Register<AudioAutoButton>("VLAudio.AudioAutoButton");
}
} // namespace VLAudio
