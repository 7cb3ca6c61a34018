/*
 * Plays sounds on a scene object through back-end voice ids: m_voice for the main clip and
 * m_oneShots for overlapping ones, with 0 meaning no voice. Setters store a value and, where a
 * back end exists, pass it to the voices already running. OnEnable registers the source with
 * AudioSystem, whose frame tick calls Refresh so that mixer fades reach those voices and ended ids
 * are dropped. OnDisable stops the sound and unregisters, which matters because the system holds
 * plain pointers to its sources.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"

namespace engine
{
namespace
{
// Removes the temporary object of a clip played at a point once its sound has ended.
class RemoveWhenSilent : public Component
{
public:
    void OnUpdate() override
    {
        AudioSource* source = GetComponent<AudioSource>();
        // A clip that never got a voice counts as ended, so its object goes at the first update.
        if (!source || !source->IsPlaying()) App::Current().Destroy(Owner());
    }
};
} // namespace

// Null when there is no running app or no audio system in it, so setters and Stop can still be
// called then and change just the stored state.
AudioBackend* AudioSource::Backend() const
{
    if (!App::HasCurrent()) return nullptr;
    AudioSystem* system = App::Current().FindService<AudioSystem>();
    return system ? &system->Backend() : nullptr;
}

float AudioSource::GroupGain() const { return m_outputAudioMixerGroup ? m_outputAudioMixerGroup->Gain() : 1.0f; }

float AudioSource::EffectiveVolume() const { return m_mute ? 0.0f : m_volume * GroupGain(); }

void AudioSource::SetVolume(float volume)
{
    // Tested before clamping because NaN has no place in a range; a non-finite volume becomes
    // silence, while SetPitch falls back to normal pitch.
    m_volume = std::isfinite(volume) ? Clamp01(volume) : 0.0f;
    Refresh();
}

void AudioSource::SetPitch(float pitch)
{
    m_pitch = std::isfinite(pitch) ? Clamp(pitch, -3.0f, 3.0f) : 1.0f;
    if (AudioBackend* b = Backend())
    {
        b->SetPitch(m_voice, m_pitch);
        for (auto& o : m_oneShots) b->SetPitch(o.voice, m_pitch);
    }
}

void AudioSource::SetLoop(bool loop)
{
    m_loop = loop;
    // One-shots are left alone: they are started with looping off and stay that way.
    if (AudioBackend* b = Backend()) b->SetLoop(m_voice, loop);
}

void AudioSource::SetMute(bool mute)
{
    m_mute = mute;
    Refresh();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroupPtr group)
{
    m_outputAudioMixerGroup = std::move(group);
    Refresh();
}

bool AudioSource::CanPlay(const char* what) const
{
    if (IsActiveAndEnabled() && !IsBeingDestroyed()) return true;
    Log::Warning(std::string("audio source on \"") + Name() + "\" is switched off; " + what + " ignored");
    return false;
}

void AudioSource::Play(uint64_t delaySamples)
{
    if (!CanPlay("Play")) return;
    AudioBackend& backend = AudioSystem::Get().Backend();
    // The old voice is stopped and its id cleared before the clip is checked, so Play with no clip
    // ends the current sound.
    backend.Stop(m_voice);
    m_voice = 0;
    // Playing resumes whatever one-shots a pause held.
    if (m_paused)
        for (auto& o : m_oneShots) backend.Resume(o.voice);
    m_paused = false;
    if (!m_clip) return;
    m_voice = backend.Play(m_clip, EffectiveVolume(), m_pitch, m_loop, delaySamples);
}

void AudioSource::PlayDelayed(float seconds)
{
    // Computed in double to keep long delays exact to the sample. Half a second gives half of
    // OUTPUT_SAMPLE_RATE; negative or non-finite delays start at once.
    double samples = std::isfinite(seconds) && seconds > 0 ? double(seconds) * AudioBackend::OUTPUT_SAMPLE_RATE : 0.0;
    Play(uint64_t(std::llround(samples)));
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale)
{
    if (!clip || !CanPlay("PlayOneShot")) return;
    float scale = std::isfinite(volumeScale) && volumeScale > 0 ? volumeScale : 0.0f;
    AudioBackend& backend = AudioSystem::Get().Backend();
    // The product is capped at full level: volume 0.5 with scale 3 plays at 1.0, not 1.5.
    AudioBackend::VoiceId voice = backend.Play(clip, std::min(1.0f, EffectiveVolume() * scale), m_pitch, false, 0);
    // The uncapped scale is kept, so Refresh can work the level out again. If the group's gain
    // later falls to 0.5, the example above gives 0.75.
    if (voice) m_oneShots.push_back({voice, scale});
}

void AudioSource::Pause()
{
    AudioBackend* b = Backend();
    if (!b) return;
    b->Pause(m_voice);
    for (auto& o : m_oneShots) b->Pause(o.voice);
    m_paused = true;
}

void AudioSource::UnPause()
{
    AudioBackend* b = Backend();
    // Without an earlier Pause there is nothing to resume.
    if (!b || !m_paused) return;
    b->Resume(m_voice);
    for (auto& o : m_oneShots) b->Resume(o.voice);
    m_paused = false;
}

void AudioSource::Stop()
{
    if (AudioBackend* b = Backend())
    {
        b->Stop(m_voice);
        for (auto& o : m_oneShots) b->Stop(o.voice);
    }
    // The ids are dropped even when no back end could be reached, so none outlives a stop.
    m_voice = 0;
    m_oneShots.clear();
    m_paused = false;
}

bool AudioSource::IsPlaying() const
{
    AudioBackend* b = Backend();
    return b && m_voice && b->IsPlaying(m_voice);
}

float AudioSource::GetTime() const
{
    AudioBackend* b = Backend();
    return b && m_voice ? float(b->Position(m_voice)) : 0.0f;
}

void AudioSource::Refresh()
{
    AudioBackend* b = Backend();
    if (!b) return;
    // Ended voices go first, so the volumes below are set just on voices that still exist. Paused
    // ones are kept for UnPause.
    if (m_voice && b->State(m_voice) == AudioBackend::VoiceState::Stopped) m_voice = 0;
    m_oneShots.erase(std::remove_if(m_oneShots.begin(), m_oneShots.end(),
                                    [b](const OneShot& o) { return b->State(o.voice) == AudioBackend::VoiceState::Stopped; }),
                     m_oneShots.end());
    float volume = EffectiveVolume();
    if (m_voice) b->SetVolume(m_voice, volume);
    // The same formula as in PlayOneShot, so a one-shot's level does not jump at its first
    // refresh.
    for (auto& o : m_oneShots) b->SetVolume(o.voice, std::min(1.0f, volume * o.volumeScale));
}

void AudioSource::ForgetVoices()
{
    // Unlike Stop, this makes no back-end calls. The sounds are not restarted on the new back end.
    m_voice = 0;
    m_oneShots.clear();
    m_paused = false;
}

AudioSource* AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume)
{
    if (!clip) return nullptr;
    SceneObject& object = SceneObject::Create("One shot audio");
    object.GetTransform().SetPosition(position);
    AudioSource& source = object.AddComponent<AudioSource>();
    // Clip and volume have to be set before Play, which reads both. The returned pointer is good
    // only until the object removes itself.
    source.SetClip(clip);
    source.SetVolume(volume);
    source.Play();
    object.AddComponent<RemoveWhenSilent>();
    return &source;
}

void AudioSource::OnEnable()
{
    AudioSystem::Get().AddSource(*this);
    m_registered = true;
    if (m_playOnAwake) Play();
}

void AudioSource::OnDisable()
{
    // Stopped before unregistering, while the voice ids are still held. FindService is used below
    // so that switching off also works when the audio system is already gone.
    Stop();
    if (App::HasCurrent())
        if (AudioSystem* system = App::Current().FindService<AudioSystem>()) system->RemoveSource(*this);
    m_registered = false;
}

void AudioSource::OnDestroy()
{
    // Covers a source destroyed while still registered; the flag keeps the clean-up from running
    // twice.
    if (m_registered) OnDisable();
}

void AudioSource::RegisterType()
{
    // The strings are the names content uses for these fields and actions. Play is overloaded, so
    // the cast picks the form without arguments.
    ComponentRegistry::Instance()
        .Register<AudioSource>("AudioSource")
        .Field("m_clip", &AudioSource::m_clip)
        .Field("m_volume", &AudioSource::m_volume)
        .Field("m_pitch", &AudioSource::m_pitch)
        .Field("m_loop", &AudioSource::m_loop)
        .Field("m_mute", &AudioSource::m_mute)
        .Field("m_playOnAwake", &AudioSource::m_playOnAwake)
        .Field("m_outputAudioMixerGroup", &AudioSource::m_outputAudioMixerGroup)
        .Action("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play))
        .Action("Stop", &AudioSource::Stop)
        .Action("Pause", &AudioSource::Pause)
        .Action("UnPause", &AudioSource::UnPause);
}
} // namespace engine
