/*
 * Passes audio requests to the manager, putting the channel second in the argument list where
 * callers here give it near the end. Without a manager, commands do nothing and queries answer
 * null or false.
 */
#include "startup/Ostrel.h"

#include <utility>

namespace VLCore
{
Ostrel::AudioAccess::AudioAccess(VLAudio::AudioManager* audioManager) : m_audioManager(audioManager) {}

void Ostrel::AudioAccess::PlaySFX(const VLAudio::AudioClipReference& clipRef, uint64_t delay, bool force, bool looping,
                                  Callback callback, int channel, float pitch)
{
    // When there is no manager the callback is dropped without being called, so nothing essential
    // should wait on it.
    if (m_audioManager) m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}
void Ostrel::AudioAccess::PlayMusic(const VLAudio::AudioClipReference& clipRef, uint64_t delay, bool force,
                                    bool looping, Callback callback, int channel, float pitch)
{
    // The same call as for effects: only the default channel in the header sets music apart, so
    // passing a channel explicitly overrides that difference.
    if (m_audioManager) m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}
void Ostrel::AudioAccess::PlayOneShotSFX(const VLAudio::AudioClipReference& clip, float volume, int channel,
                                         float pitch)
{
    if (m_audioManager) m_audioManager->PlayOneShot(clip, channel, volume, pitch);
}
void Ostrel::AudioAccess::SetChannelVolume(int channel, float volume)
{
    // An immediate change is a timed one with a duration of zero, which keeps both on a single
    // path in the manager.
    if (m_audioManager) m_audioManager->SetChannelVolumeInTime(channel, volume, 0.0f);
}
void Ostrel::AudioAccess::SetChannelVolumeInTime(int channel, float volume, float time)
{
    if (m_audioManager) m_audioManager->SetChannelVolumeInTime(channel, volume, time);
}
void Ostrel::AudioAccess::Stop(int channel)
{
    if (m_audioManager) m_audioManager->Stop(channel);
}
const VLAudio::AudioSoundList* Ostrel::AudioAccess::AudioSoundList() const
{
    return m_audioManager ? m_audioManager->GetAudioSoundList() : nullptr;
}
// False means either switched off or no manager, and the caller cannot tell which.
bool Ostrel::AudioAccess::SFXEnabled() const { return m_audioManager && m_audioManager->SFXEnabled(); }
void Ostrel::AudioAccess::SetSFXEnabled(bool enabled)
{
    if (m_audioManager) m_audioManager->SetSFXEnabled(enabled);
}
bool Ostrel::AudioAccess::MusicEnabled() const { return m_audioManager && m_audioManager->MusicEnabled(); }
void Ostrel::AudioAccess::SetMusicEnabled(bool enabled)
{
    if (m_audioManager) m_audioManager->SetMusicEnabled(enabled);
}
} // namespace VLCore
