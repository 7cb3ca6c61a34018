#pragma once
#include <cstdint>
#include <functional>

#include "audio/AudioClipReference.h"
#include "core/BaseBehaviour.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"

namespace VLAudio
{
// One numbered channel: an audio source on its own object, routed to one group of the mixer.
class AudioChannel : public VLCore::BaseBehaviour
{
public:
    using Callback = std::function<void()>;

    // Adds the channel's source to its object and routes the source's output to the group.
    void Init(engine::AudioMixerGroupPtr mixerGroup);

    void SetVolume(float volume) { m_baseVolume = volume; }
    float GetVolume() const { return m_baseVolume; }
    bool GetChannelPaused() const { return m_channelPaused; }
    void SetLooping(bool looping);

    // Starts the clip on the channel's source unless the source already plays and force is off.
    // The callback runs one clip length (game time) after the start.
    void Play(const AudioClipReference& clip, uint64_t delay, bool force, bool looping, Callback callback,
              float pitch);
    // Plays the clip over whatever the channel plays; the pitch then applies to everything on it.
    void PlayOneShot(const AudioClipReference& clip, float volume, float pitch);
    void Stop();
    // Fade to silence over time seconds and pause (at once when time is about 0).
    void Pause(float time);
    // Resume and fade back to the base volume over time seconds (at once when time is about 0).
    void Unpause(float time);

    engine::AudioSource* GetAudioSource() const { return m_audioSource.Get(); }
    const engine::AudioMixerGroupPtr& GetAudioMixerGroup() const { return m_audioMixerGroup; }

    static void RegisterType();

private:
    void StartPauseFade(float target, float time);
    engine::Routine PauseFade(float target, float time);
    engine::Routine CompletionWait(float seconds);

    float m_baseVolume = 1.0f;
    engine::Ref<engine::AudioSource> m_audioSource;
    Callback m_callback;
    engine::AudioMixerGroupPtr m_audioMixerGroup;
    bool m_channelPaused = false;
    engine::RoutineHandle m_pauseFn;
    engine::RoutineHandle m_completionWait;
};
} // namespace VLAudio
