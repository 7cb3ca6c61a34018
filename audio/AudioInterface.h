#pragma once
#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "engine/scene/Component.h"

namespace VLAudio
{
// The scene's provider of the audio mixer, its four states and the sound list. The mixer and
// the sound list are named by resource path ("Audio/MainMixer", "Audio/SoundList"), the states
// by their names in that mixer; each is loaded once, when first asked for.
class AudioInterface : public engine::Component, public AudioManager::IDelegate
{
public:
    engine::AudioMixerPtr GetAudioMixer() override;
    engine::AudioMixerSnapshotPtr GetAllSnapshot() override { return Snapshot(m_allSnapshot); }
    engine::AudioMixerSnapshotPtr GetNoneSnapshot() override { return Snapshot(m_noneSnapshot); }
    engine::AudioMixerSnapshotPtr GetMusicSnapshot() override { return Snapshot(m_musicSnapshot); }
    engine::AudioMixerSnapshotPtr GetSFXSnapshot() override { return Snapshot(m_sfxSnapshot); }
    const AudioSoundList* GetAudioSoundList() override;

    static void RegisterType();

    // Authored: the mixer asset, its states (music and effects, silence, music only, effects
    // only) and the sound list asset.
    std::string m_audioMixer;
    std::string m_allSnapshot;
    std::string m_noneSnapshot;
    std::string m_musicSnapshot;
    std::string m_sfxSnapshot;
    std::string m_audioSoundList;

private:
    engine::AudioMixerSnapshotPtr Snapshot(const std::string& name);

    // What the authored names resolved to, and from which names (a changed name loads again).
    engine::AudioMixerPtr m_mixer;
    std::string m_mixerLoadedFrom;
    bool m_mixerTried = false;
    std::shared_ptr<const AudioSoundList> m_soundList;
    std::string m_soundListLoadedFrom;
    bool m_soundListTried = false;
};
} // namespace VLAudio
