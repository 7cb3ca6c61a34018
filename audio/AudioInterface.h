#pragma once
#include <string>

#include "audio/AudioManager.h"
#include "engine/scene/Component.h"

namespace VLAudio
{
// The scene's provider of the audio mixer, its four states and the sound list.
class AudioInterface : public engine::Component, public AudioManager::IDelegate
{
public:
    std::string GetAudioMixer() const override { return m_audioMixer; }
    std::string GetAllSnapshot() const override { return m_allSnapshot; }
    std::string GetNoneSnapshot() const override { return m_noneSnapshot; }
    std::string GetMusicSnapshot() const override { return m_musicSnapshot; }
    std::string GetSFXSnapshot() const override { return m_sfxSnapshot; }
    const AudioSoundList* GetAudioSoundList() const override { return &m_soundList; }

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
    AudioSoundList m_soundList;
};
} // namespace VLAudio
