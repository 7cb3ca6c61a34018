#include "audio/AudioChannel.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"

namespace VLAudio
{
void AudioChannel::Init(engine::AudioMixerGroupPtr mixerGroup)
{
    m_audioMixerGroup = std::move(mixerGroup);
    engine::AudioSource* source = m_audioSource.Get();
    if (!source)
    {
        source = &Owner().AddComponent<engine::AudioSource>();
        m_audioSource.Reset(source);
    }
    source->SetOutputAudioMixerGroup(m_audioMixerGroup);
}

void AudioChannel::SetLooping(bool looping)
{
    if (engine::AudioSource* source = m_audioSource.Get()) source->SetLoop(looping);
}

void AudioChannel::Play(const AudioClipReference& clip, uint64_t delay, bool force, bool looping, Callback callback,
                        float pitch)
{
    engine::AudioSource* source = m_audioSource.Get();
    if (!clip.HasClip() || !source) return;
    if (source->IsPlaying() && !force) return;

    source->SetClip(clip.audioClip);
    source->SetPitch(pitch);
    m_callback = std::move(callback);
    source->SetVolume(m_baseVolume * clip.volume);
    source->SetLoop(looping);
    // Only the newest start reports its completion: a restarted channel must not hand the new
    // sound's callback to the old sound's timer, which would call it early and then once more.
    if (m_completionWait) StopRoutine(m_completionWait);
    m_completionWait = StartRoutine(CompletionWait(clip.audioClip->Length()));
    source->Play(delay);
}

engine::Routine AudioChannel::CompletionWait(float seconds)
{
    co_await engine::WaitSeconds{seconds};
    m_completionWait = {};
    // A copy: the callback may start the next sound on this very channel.
    if (Callback callback = m_callback) callback();
}

void AudioChannel::PlayOneShot(const AudioClipReference& clip, float volume, float pitch)
{
    engine::AudioSource* source = m_audioSource.Get();
    if (!clip.HasClip() || !source) return;
    source->PlayOneShot(clip.audioClip, volume * clip.volume);
    source->SetPitch(pitch);
}

void AudioChannel::Stop()
{
    if (engine::AudioSource* source = m_audioSource.Get()) source->Stop();
}

void AudioChannel::Pause(float time)
{
    m_channelPaused = true;
    if (engine::Approximately(time, 0.0f))
    {
        if (engine::AudioSource* source = m_audioSource.Get()) source->Pause();
        return;
    }
    StartPauseFade(0.0f, time);
}

void AudioChannel::Unpause(float time)
{
    m_channelPaused = false;
    if (engine::Approximately(time, 0.0f))
    {
        if (engine::AudioSource* source = m_audioSource.Get()) source->UnPause();
        return;
    }
    StartPauseFade(m_baseVolume, time);
}

void AudioChannel::StartPauseFade(float target, float time)
{
    if (m_pauseFn) StopRoutine(m_pauseFn);
    m_pauseFn = StartRoutine(PauseFade(target, time));
}

engine::Routine AudioChannel::PauseFade(float target, float time)
{
    engine::AudioSource* source = m_audioSource.Get();
    if (!source)
    {
        m_pauseFn = {};
        co_return;
    }
    const float start = source->Volume();
    if (start <= 0.0f && target > 0.0f) source->UnPause();
    // The step is fixed by the distance at the start, so the fade takes time seconds whatever
    // the volume was.
    const float rate = std::fabs(target - start) / time;
    while (!engine::Approximately(source->Volume(), target))
    {
        source->SetVolume(engine::MoveTowards(source->Volume(), target, rate * engine::Time::DeltaTime()));
        co_await engine::NextFrame{};
        // The routine is this component's, and the source lives on the same object.
        source = m_audioSource.Get();
        if (!source) co_return;
    }
    source->SetVolume(target);
    if (target <= 0.0f) source->Pause();
    m_pauseFn = {};
}

void AudioChannel::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<AudioChannel>("VLAudio.AudioChannel")
        .Field("m_baseVolume", &AudioChannel::m_baseVolume);
}
} // namespace VLAudio
