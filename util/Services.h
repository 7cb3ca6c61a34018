#pragma once
#include "audio/AudioClipReference.h"

namespace VLCore
{
class SaveDataManager;
}
namespace VLAudio
{
struct AudioSoundList;
}

namespace VLGameplay
{
// The start-up services as framework code below start-up reaches them (through their slots).
// Each is null before start-up made it and after it went; callers then skip their work.
struct Services
{
    static VLCore::SaveDataManager* Store();
    // Commits the save store now (written buckets and the preference store in one commit).
    static void Commit();
    static const VLAudio::AudioSoundList* Sounds();
    // Plays a sound of the list on a channel: forced, not delayed, not looping, no callback.
    static void PlaySound(const VLAudio::AudioClipReference& clip, int channel, float pitch = 1.0f);
    static void PlayOneShot(const VLAudio::AudioClipReference& clip, float volume, int channel, float pitch = 1.0f);
};
} // namespace VLGameplay
