#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{
// Plays clips on its object: one main clip at a time (Play, which restarts it), plus any number
// of overlapping one-shots. Its volume, pitch and mute apply to all of them, and its output
// group's volumes (with the groups above) attenuate them. Pause and Stop act on everything the
// source plays; IsPlaying and GetTime are about the main clip. Switching the source or its
// object off stops it.
class AudioSource : public Component
{
public:
    AudioClipPtr m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = false;
    AudioMixerGroupPtr m_outputAudioMixerGroup;

    const AudioClipPtr& Clip() const { return m_clip; }
    void SetClip(AudioClipPtr clip) { m_clip = std::move(clip); }
    float Volume() const { return m_volume; }
    void SetVolume(float volume);       // clamped to 0..1
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);         // clamped to -3..3
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool value) { m_playOnAwake = value; }
    const AudioMixerGroupPtr& OutputAudioMixerGroup() const { return m_outputAudioMixerGroup; }
    void SetOutputAudioMixerGroup(AudioMixerGroupPtr group);

    // Starts the clip from the beginning (stopping it first if it plays), after a delay counted
    // in samples at AudioBackend::OUTPUT_SAMPLE_RATE.
    void Play() { Play(0); }
    void Play(uint64_t delaySamples);
    void PlayDelayed(float seconds);
    // Plays a clip once over whatever the source already plays.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    // The main clip is waiting for its delayed start or sounding (not paused, not ended).
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    // Seconds into the main clip; 0 when it is not playing.
    float GetTime() const;
    // The linear gain the main clip plays at: volume, mute and the output groups.
    float EffectiveVolume() const;

    // Plays a clip once from a temporary object at a position; the object removes itself when
    // the clip has ended. Returns the source (null for no clip).
    static AudioSource* PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    friend class AudioSystem;
    // Each frame: drop ended one-shots and bring every voice's volume to the mixer's state.
    void Refresh();
    // The back end changed: the ids held mean nothing any more.
    void ForgetVoices();
    bool CanPlay(const char* what) const;
    AudioBackend* Backend() const;
    float GroupGain() const;
    struct OneShot
    {
        AudioBackend::VoiceId voice;
        float volumeScale;
    };
    AudioBackend::VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
    bool m_paused = false;
    bool m_registered = false;
};
} // namespace engine
