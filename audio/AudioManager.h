#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "audio/AudioClipReference.h"
#include "audio/AudioSoundList.h"

namespace VLAudio
{
// Music and sound effects on numbered channels, with the two persisted switches selecting the
// mixer state. The engine has no mixer in this build yet, so there are no channels: every play
// falls back to playback at the world origin, which is counted (and silent).
class AudioManager
{
public:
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
        virtual std::string GetAudioMixer() const = 0;
        virtual std::string GetAllSnapshot() const = 0;
        virtual std::string GetNoneSnapshot() const = 0;
        virtual std::string GetMusicSnapshot() const = 0;
        virtual std::string GetSFXSnapshot() const = 0;
        virtual const AudioSoundList* GetAudioSoundList() const = 0;
    };

    // Keeps the delegate; with one, reads the switches (default on) and applies the mixer state.
    void Initialise(IDelegate* del);

    bool MusicEnabled() const { return m_musicEnabled; }
    bool SFXEnabled() const { return m_sfxEnabled; }
    // A write applies the mixer state and saves both switches.
    void SetMusicEnabled(bool enabled);
    void SetSFXEnabled(bool enabled);
    const AudioSoundList* GetAudioSoundList() const { return m_delegate ? m_delegate->GetAudioSoundList() : nullptr; }

    void Play(const AudioClipReference& clipRef, int channel, uint64_t delay, bool force, bool looping,
              Callback callback, float pitch);
    void PlayOneShot(const AudioClipReference& clip, int channel, float volume, float pitch);
    void PlayClipAtPoint(const AudioClipReference& clip);
    void Stop(int channel);
    void SetChannelVolumeInTime(int channel, float volume, float time);
    void SaveAudioSettings();

    int ChannelCount() const { return 0; }
    // The mixer state the switches selected ("" before Initialise or without a delegate).
    const std::string& CurrentSnapshot() const { return m_currentSnapshot; }
    // Clips sent to playback at the world origin so far.
    int PlayedAtOrigin() const { return m_playedAtOrigin; }

private:
    void UpdateChannels();

    IDelegate* m_delegate = nullptr;
    bool m_sfxEnabled = true;
    bool m_musicEnabled = true;
    std::string m_currentSnapshot;
    int m_playedAtOrigin = 0;
};
} // namespace VLAudio
