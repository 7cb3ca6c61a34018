/*
 * Declares the audio access object, whose default arguments let callers play a clip by naming the
 * clip alone. The pointer it wraps belongs to the start-up component.
 */
#pragma once
#include <cstdint>
#include <functional>

#include "audio/AudioManager.h"
#include "startup/Ostrel.h"

namespace VLCore
{
// The audio service as game code reaches it.
class Ostrel::AudioAccess
{
public:
    using Callback = std::function<void()>;
    explicit AudioAccess(VLAudio::AudioManager* audioManager);

    // Defaults fill from the right, so choosing another channel or pitch means also spelling out
    // delay, force, looping and callback.
    void PlaySFX(const VLAudio::AudioClipReference& clipRef, uint64_t delay = 0, bool force = false,
                 bool looping = false, Callback callback = nullptr, int channel = VLAudio::AudioManager::CHANNEL_SFX,
                 float pitch = 1.0f);
    void PlayMusic(const VLAudio::AudioClipReference& clipRef, uint64_t delay = 0, bool force = false,
                   bool looping = false, Callback callback = nullptr,
                   int channel = VLAudio::AudioManager::CHANNEL_MUSIC, float pitch = 1.0f);
    void PlayOneShotSFX(const VLAudio::AudioClipReference& clip, float volume = 1.0f,
                        int channel = VLAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    // Sets the channel's output volume at once.
    void SetChannelVolume(int channel, float volume);
    // The time is handed to the manager unchanged; zero gives the same call as SetChannelVolume.
    void SetChannelVolumeInTime(int channel, float volume, float time);
    void Stop(int channel);
    // Null without a manager, so check it before use.
    const VLAudio::AudioSoundList* AudioSoundList() const;
    bool SFXEnabled() const;
    void SetSFXEnabled(bool enabled);
    bool MusicEnabled() const;
    void SetMusicEnabled(bool enabled);

    VLAudio::AudioManager* GetAudioManager() const { return m_audioManager; }

private:
    VLAudio::AudioManager* m_audioManager = nullptr;
};
} // namespace VLCore
