/*
 * Routes sound requests to numbered audio channels, one per mixer group, and keeps the mixer in
 * the state chosen by the music and effects switches. Initialise has to run first, because it
 * stores the delegate, builds the channel list and loads the switches. After that, play, pause and
 * volume requests reach a channel through GetChannel, while a changed switch passes through
 * UpdateChannels to ApplySnapshot and is then saved. Channels are held as weak references that are
 * checked at each use, since their scene objects can go away independently of the manager.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "audio/AudioChannel.h"
#include "audio/RoutineRunner.h"
#include "core/ServiceSlot.h"
#include "core/save/BucketAudio.h"
#include "core/save/SaveDataManager.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"

namespace VLAudio
{
namespace
{
// Looked up at each use and may be null, so both callers check it.
VLCore::SaveDataManager* Store() { return VLCore::ServiceSlot<VLCore::SaveDataManager>::Get(); }

// Group "SFX" at index 2 gives "SFX Channel (2)".
std::string ChannelName(const std::string& groupName, int index)
{
    return groupName + " Channel (" + std::to_string(index) + ")";
}
} // namespace

void AudioManager::Initialise(IDelegate* del)
{
    m_delegate = del;
    if (!m_delegate) return;
    PopulateChannels();
    // Without a store both switches keep their initial value, on.
    if (auto* core = Store())
    {
        m_musicEnabled = core->GetInt(VLCore::BucketAudio::KEY_MUSIC_ENABLED, "", 1) == 1;
        m_sfxEnabled = core->GetInt(VLCore::BucketAudio::KEY_SFX_ENABLED, "", 1) == 1;
    }
    // Has to follow the reads above, or the mixer would start in the state of the default
    // switches.
    UpdateChannels();
}

void AudioManager::PopulateChannels()
{
    engine::AudioMixerPtr mixer = m_delegate->GetAudioMixer();
    if (!mixer)
    {
        engine::Log::Error("audio: no mixer, so no channels; every sound plays once at the world origin");
        return;
    }
    std::vector<engine::AudioMixerGroupPtr> groups = mixer->FindMatchingGroups("");
    // Each group must add exactly one entry, in order: skipping one would shift every later
    // channel number away from its group index.
    for (size_t i = 0; i < groups.size(); ++i)
    {
        engine::SceneObject& object = engine::SceneObject::Create(ChannelName(groups[i]->Name(), int(i)));
        // Otherwise a scene change would destroy the object and leave a dead reference in
        // m_channels.
        engine::App::Current().KeepAcrossSceneLoads(object);
        AudioChannel& channel = object.AddComponent<AudioChannel>();
        channel.Init(groups[i]);
        m_channels.emplace_back(&channel);
    }
}

// The first match wins when groups share a name. The fallback of -1 can go straight to Play, which
// then uses the one-shot path.
int AudioManager::FindChannel(const std::string& groupName) const
{
    for (size_t i = 0; i < m_channels.size(); ++i)
    {
        const AudioChannel* channel = m_channels[i].Get();
        if (channel && channel->GetAudioMixerGroup() && channel->GetAudioMixerGroup()->Name() == groupName)
            return int(i);
    }
    return CHANNEL_ONESHOT;
}

void AudioManager::SetMusicEnabled(bool enabled)
{
    m_musicEnabled = enabled;
    UpdateChannels();
    SaveAudioSettings();
}

void AudioManager::SetSFXEnabled(bool enabled)
{
    m_sfxEnabled = enabled;
    UpdateChannels();
    SaveAudioSettings();
}

void AudioManager::Play(const AudioClipReference& clipRef, int channel, uint64_t delay, bool force, bool looping,
                        Callback callback, float pitch)
{
    // With 15 channels, 14 goes to its channel, while 15 and -1 take the fallback, where the
    // callback is never called. A number in range whose channel is gone plays nothing and is
    // logged by GetChannel.
    if (!ValidChannel(channel))
    {
        PlayClipAtPoint(clipRef);
        return;
    }
    if (AudioChannel* target = GetChannel(channel))
        target->Play(clipRef, delay, force, looping, std::move(callback), pitch);
}

void AudioManager::PlayOneShot(const AudioClipReference& clip, int channel, float volume, float pitch)
{
    if (!ValidChannel(channel))
    {
        PlayClipAtPoint(clip);
        return;
    }
    if (AudioChannel* target = GetChannel(channel)) target->PlayOneShot(clip, volume, pitch);
}

void AudioManager::PlayClipAtPoint(const AudioClipReference& clip, const engine::Vector3& position)
{
    if (!clip.HasClip()) return;
    engine::AudioSource::PlayClipAtPoint(clip.audioClip, engine::Vector3(0));
}

void AudioManager::Stop(int channel)
{
    // Tested here so that stopping CHANNEL_ONESHOT stays quiet; GetChannel would log an error for
    // it.
    if (!ValidChannel(channel)) return;
    if (AudioChannel* target = GetChannel(channel)) target->Stop();
}

void AudioManager::SetLooping(int channel, bool looping)
{
    if (AudioChannel* target = GetChannel(channel)) target->SetLooping(looping);
}

AudioChannel* AudioManager::GetChannel(int channel) const
{
    // Also guards the cast below, which would turn -1 into a huge index.
    if (!ValidChannel(channel))
    {
        engine::Log::Error("audio: there is no channel " + std::to_string(channel) + " (channels 0 to " +
                           std::to_string(ChannelCount() - 1) + ")");
        return nullptr;
    }
    AudioChannel* found = m_channels[size_t(channel)].Get();
    if (!found) engine::Log::Error("audio: channel " + std::to_string(channel) + " no longer exists");
    return found;
}

engine::AudioSource* AudioManager::GetAudioSourceForChannel(int channel) const
{
    AudioChannel* target = GetChannel(channel);
    return target ? target->GetAudioSource() : nullptr;
}

void AudioManager::SetChannelVolumeInTime(int channel, float volume, float time)
{
    engine::AudioSource* source = GetAudioSourceForChannel(channel);
    if (!source) return;
    if (time <= 0.0f)
    {
        source->SetVolume(volume);
        return;
    }
    // The manager is no scene component, so the fade runs on the shared runner. Fades are not
    // tracked per channel: a second one runs alongside the first.
    if (RoutineRunner* runner = RoutineRunner::Instance())
        runner->StartRoutine(FadeVolume(engine::Ref<engine::AudioSource>(source), volume, time));
}

// The parameters are taken by value because the routine outlives the call that starts it. Fading
// from 1 to 0 over 0.5 s, the volume is 0.5 once t reaches 0.25.
engine::Routine AudioManager::FadeVolume(engine::Ref<engine::AudioSource> source, float volume, float time)
{
    const float start = source->Volume();
    // Summed in double: 30 frames of 1/60 s must come to 0.5 s exactly enough to end on time.
    double t = 0.0;
    while (t < double(time) - 1e-6)
    {
        t += engine::Time::DeltaTime();
        // Fetched again each frame, as the source may be destroyed while the routine is suspended.
        engine::AudioSource* s = source.Get();
        if (!s) co_return;
        // The clamp covers a long last frame: t = 0.6 of 0.5 s gives 1.2, which would overshoot
        // the target.
        s->SetVolume(start + (volume - start) * std::min(float(t / double(time)), 1.0f));
        co_await engine::NextFrame{};
    }
    // Sets the exact target, since the loop's tolerance can end it with the ratio just under 1.
    if (engine::AudioSource* s = source.Get()) s->SetVolume(volume);
}

void AudioManager::PauseChannel(int channel, float time)
{
    if (AudioChannel* target = GetChannel(channel)) target->Pause(time);
}

void AudioManager::UnpauseChannel(int channel, float time)
{
    if (AudioChannel* target = GetChannel(channel)) target->Unpause(time);
}

// Leaves both switches and the saved settings alone, so UpdateChannels can restore the player's
// choice afterwards. Changing a switch in the meantime also ends the silence.
void AudioManager::MuteForAds()
{
    if (m_delegate) ApplySnapshot(m_delegate->GetNoneSnapshot(), "silent");
}

void AudioManager::SaveAudioSettings()
{
    if (auto* core = Store())
    {
        core->SetBool(VLCore::BucketAudio::KEY_MUSIC_ENABLED, "", m_musicEnabled);
        core->SetBool(VLCore::BucketAudio::KEY_SFX_ENABLED, "", m_sfxEnabled);
    }
}

void AudioManager::UpdateChannels()
{
    // Without a mixer there is no state to choose (that was reported when the channels were built).
    if (!m_delegate || !m_delegate->GetAudioMixer()) return;
    // Both switches are tested first, so each single test below implies that the other one is off.
    if (m_musicEnabled && m_sfxEnabled) ApplySnapshot(m_delegate->GetAllSnapshot(), "all");
    else if (m_musicEnabled) ApplySnapshot(m_delegate->GetMusicSnapshot(), "music only");
    else if (m_sfxEnabled) ApplySnapshot(m_delegate->GetSFXSnapshot(), "effects only");
    else ApplySnapshot(m_delegate->GetNoneSnapshot(), "none");
}

void AudioManager::ApplySnapshot(const engine::AudioMixerSnapshotPtr& snapshot, const char* role)
{
    if (!snapshot)
    {
        engine::Log::Warning(std::string("audio: the mixer has no \"") + role + "\" state; the mixer is left as it is");
        return;
    }
    // Recorded only for a state that is really applied, so after a missing one CurrentSnapshot
    // still names the previous state.
    m_currentSnapshot = snapshot;
    snapshot->TransitionTo(0.0f);
}

std::string AudioManager::CurrentSnapshot() const { return m_currentSnapshot ? m_currentSnapshot->Name() : ""; }
} // namespace VLAudio
