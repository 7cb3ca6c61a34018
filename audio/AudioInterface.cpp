#include "audio/AudioInterface.h"

#include "engine/content/ComponentRegistry.h"

namespace VLAudio
{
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
