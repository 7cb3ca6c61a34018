/*
 * Forwards save and audio requests to whatever its ServiceSlot holds at that moment, looking the
 * slot up on each call and keeping no pointer. With an empty slot, requests are dropped silently
 * and the getters give null.
 */
#include "util/Services.h"

#include "audio/AudioManager.h"
#include "core/ServiceSlot.h"
#include "core/save/SaveDataManager.h"

namespace VLGameplay
{
VLCore::SaveDataManager* Services::Store() { return VLCore::ServiceSlot<VLCore::SaveDataManager>::Get(); }

void Services::Commit()
{
    if (auto* store = Store()) store->Save();
}

const VLAudio::AudioSoundList* Services::Sounds()
{
    auto* audio = VLCore::ServiceSlot<VLAudio::AudioManager>::Get();
    return audio ? audio->GetAudioSoundList() : nullptr;
}

void Services::PlaySound(const VLAudio::AudioClipReference& clip, int channel, float pitch)
{
    if (auto* audio = VLCore::ServiceSlot<VLAudio::AudioManager>::Get()) audio->Play(clip, channel, 0, true, false, nullptr, pitch);
}

void Services::PlayOneShot(const VLAudio::AudioClipReference& clip, float volume, int channel, float pitch)
{
    // Channel and volume swap places here; both are numbers, so a mixed-up order would still
    // compile.
    if (auto* audio = VLCore::ServiceSlot<VLAudio::AudioManager>::Get()) audio->PlayOneShot(clip, channel, volume, pitch);
}
} // namespace VLGameplay
