#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioClipReference.h"
#include "audio/AudioSoundList.h"
#include "engine/audio/AudioMixer.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine
{
class AudioSource;
}

namespace VLAudio
{
class AudioChannel;

// Music and sound effects on numbered channels: channel i is an audio source routed to the
// mixer's i-th group, and FindChannel gives a group's channel by its name. What the groups mean
// is the game's business (its mixer content and its own channel numbers). The two persisted
// switches select the mixer state.
class AudioManager
{
public:
    // No channel: the clip plays once at the world origin.
    static constexpr int CHANNEL_ONESHOT = -1;
    static constexpr int CHANNEL_MASTER = 0;
    static constexpr int CHANNEL_MUSIC = 1;
    static constexpr int CHANNEL_SFX = 2;

    using Callback = std::function<void()>;

    // The provider of the mixer, its four states and the sound list.
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;
        virtual engine::AudioMixerPtr GetAudioMixer() = 0;
        // Music and effects audible.
        virtual engine::AudioMixerSnapshotPtr GetAllSnapshot() = 0;
        // Silence.
        virtual engine::AudioMixerSnapshotPtr GetNoneSnapshot() = 0;
        virtual engine::AudioMixerSnapshotPtr GetMusicSnapshot() = 0;
        virtual engine::AudioMixerSnapshotPtr GetSFXSnapshot() = 0;
        virtual const AudioSoundList* GetAudioSoundList() = 0;
    };

    // Keeps the delegate; with one, builds a channel per mixer group, reads the switches
    // (default on) and applies the mixer state. Without one there are no channels.
    void Initialise(IDelegate* del);

    bool MusicEnabled() const { return m_musicEnabled; }
    bool SFXEnabled() const { return m_sfxEnabled; }
    // A write applies the mixer state and saves both switches.
    void SetMusicEnabled(bool enabled);
    void SetSFXEnabled(bool enabled);
    const AudioSoundList* GetAudioSoundList() const { return m_delegate ? m_delegate->GetAudioSoundList() : nullptr; }

    // A channel outside the list plays the clip once at the world origin and ignores the rest.
    void Play(const AudioClipReference& clipRef, int channel, uint64_t delay, bool force, bool looping,
              Callback callback, float pitch);
    void PlayOneShot(const AudioClipReference& clip, int channel, float volume, float pitch);
    // The game's sounds are not placed in space: the clip always plays at the world origin.
    void PlayClipAtPoint(const AudioClipReference& clip, const engine::Vector3& position = engine::Vector3(0));
    // A channel outside the list does nothing.
    void Stop(int channel);
    void SetLooping(int channel, bool looping);
    // Null (with a log line) for a channel outside the list.
    AudioChannel* GetChannel(int channel) const;
    engine::AudioSource* GetAudioSourceForChannel(int channel) const;
    // Fades the channel's source to volume over time seconds of game time (at once for 0 or less).
    void SetChannelVolumeInTime(int channel, float volume, float time);
    void PauseChannel(int channel, float time);
    void UnpauseChannel(int channel, float time);

    // Hooks for an advertising service: silence while an ad shows, then the switches' state again.
    void MuteForAds();
    void HandleAdStartedShow() { MuteForAds(); }
    void HandleAdShown(const std::string& placement) { UpdateChannels(); }
    void HandleAdFailedShow() { UpdateChannels(); }

    void SaveAudioSettings();

    int ChannelCount() const { return int(m_channels.size()); }
    // The channel routed to the mixer group of this name, or CHANNEL_ONESHOT if the mixer has
    // no such group.
    int FindChannel(const std::string& groupName) const;
    // Name of the mixer state last applied ("" before any).
    std::string CurrentSnapshot() const;

private:
    void PopulateChannels();
    void UpdateChannels();
    void ApplySnapshot(const engine::AudioMixerSnapshotPtr& snapshot, const char* role);
    bool ValidChannel(int channel) const { return channel >= 0 && channel < ChannelCount(); }
    static engine::Routine FadeVolume(engine::Ref<engine::AudioSource> source, float volume, float time);

    IDelegate* m_delegate = nullptr;
    std::vector<engine::Ref<AudioChannel>> m_channels;
    bool m_sfxEnabled = true;
    bool m_musicEnabled = true;
    engine::AudioMixerSnapshotPtr m_currentSnapshot;
};
} // namespace VLAudio
