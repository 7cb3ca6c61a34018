#include "audio/AudioManager.h"

#include "core/Ostrel.h"
#include "core/save/BucketAudio.h"

namespace VLAudio
{
namespace
{
VLCore::Ostrel::CoreAccess* Store() { return VLCore::Ostrel::Instance().Core(); }
} // namespace

void AudioManager::Initialise(IDelegate* del)
{
    m_delegate = del;
    if (!m_delegate) return;
    if (auto* core = Store())
    {
        m_musicEnabled = core->GetInt(VLCore::BucketAudio::KEY_MUSIC_ENABLED, 1) == 1;
        m_sfxEnabled = core->GetInt(VLCore::BucketAudio::KEY_SFX_ENABLED, 1) == 1;
    }
    UpdateChannels();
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
    if (channel < 0 || channel >= ChannelCount()) PlayClipAtPoint(clipRef);
}

void AudioManager::PlayOneShot(const AudioClipReference& clip, int channel, float volume, float pitch)
{
    if (channel < 0 || channel >= ChannelCount()) PlayClipAtPoint(clip);
}

void AudioManager::PlayClipAtPoint(const AudioClipReference& clip)
{
    if (clip.HasClip()) ++m_playedAtOrigin;
}

void AudioManager::Stop(int channel) {}

void AudioManager::SetChannelVolumeInTime(int channel, float volume, float time) {}

void AudioManager::SaveAudioSettings()
{
    if (auto* core = Store())
    {
        core->SetBool(VLCore::BucketAudio::KEY_MUSIC_ENABLED, m_musicEnabled);
        core->SetBool(VLCore::BucketAudio::KEY_SFX_ENABLED, m_sfxEnabled);
    }
}

void AudioManager::UpdateChannels()
{
    if (!m_delegate) return;
    if (m_musicEnabled && m_sfxEnabled) m_currentSnapshot = m_delegate->GetAllSnapshot();
    else if (m_musicEnabled) m_currentSnapshot = m_delegate->GetMusicSnapshot();
    else if (m_sfxEnabled) m_currentSnapshot = m_delegate->GetSFXSnapshot();
    else m_currentSnapshot = m_delegate->GetNoneSnapshot();
}
} // namespace VLAudio
