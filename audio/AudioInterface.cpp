/*
 * Resolves the authored names on request. The mixer and the sound list are cached beside the name
 * they came from, while a state is looked up in the current mixer on each call, so a changed mixer
 * name also reaches the states.
 */
#include "audio/AudioInterface.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"

namespace VLAudio
{
engine::AudioMixerPtr AudioInterface::GetAudioMixer()
{
    // A failed load is remembered too: a null mixer is not tried again until the name changes.
    if (!m_mixerTried || m_mixerLoadedFrom != m_audioMixer)
    {
        m_mixerTried = true;
        m_mixerLoadedFrom = m_audioMixer;
        m_mixer = m_audioMixer.empty() ? nullptr : engine::AudioMixer::Load(m_audioMixer);
    }
    return m_mixer;
}

engine::AudioMixerSnapshotPtr AudioInterface::Snapshot(const std::string& name)
{
    engine::AudioMixerPtr mixer = GetAudioMixer();
    // An unset name gives null quietly; only a name that the mixer lacks is logged.
    if (!mixer || name.empty()) return nullptr;
    engine::AudioMixerSnapshotPtr snapshot = mixer->FindSnapshot(name);
    if (!snapshot) engine::Log::Error("mixer \"" + mixer->Name() + "\" has no state \"" + name + "\"");
    return snapshot;
}

const AudioSoundList* AudioInterface::GetAudioSoundList()
{
    if (!m_soundListTried || m_soundListLoadedFrom != m_audioSoundList)
    {
        m_soundListTried = true;
        m_soundListLoadedFrom = m_audioSoundList;
        m_soundList = m_audioSoundList.empty() ? nullptr : AudioSoundList::Load(m_audioSoundList);
    }
    // Still owned here: a later call after a name change may free it.
    return m_soundList.get();
}

void AudioInterface::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<AudioInterface>("VLAudio.AudioInterface")
        .Field("m_audioMixer", &AudioInterface::m_audioMixer)
        .Field("m_allSnapshot", &AudioInterface::m_allSnapshot)
        .Field("m_noneSnapshot", &AudioInterface::m_noneSnapshot)
        .Field("m_musicSnapshot", &AudioInterface::m_musicSnapshot)
        .Field("m_sfxSnapshot", &AudioInterface::m_sfxSnapshot)
        .Field("m_audioSoundList", &AudioInterface::m_audioSoundList);
}
} // namespace VLAudio
