#include "engine/audio/OpeningAudioBackend.h"

#include <chrono>

#include "engine/audio/NullAudioBackend.h"

namespace engine
{
OpeningAudioBackend::OpeningAudioBackend(Opener open, FailureReport onFailure) : m_onFailure(std::move(onFailure))
{
    m_opening = std::async(std::launch::async, [open = std::move(open)] {
        Opened result;
        result.device = open(result.error);
        if (!result.device && result.error.empty()) result.error = "the device gave no reason";
        return result;
    });
}

OpeningAudioBackend::~OpeningAudioBackend()
{
    // The device closes on this thread, as it would have without the worker.
    if (m_opening.valid()) m_opening.wait();
}

AudioBackend& OpeningAudioBackend::Settle()
{
    if (m_device) return *m_device;
    Opened opened = m_opening.get();
    m_hasDevice = opened.device != nullptr;
    if (m_hasDevice) m_device = std::move(opened.device);
    else
    {
        m_device = std::make_unique<NullAudioBackend>();
        if (m_onFailure) m_onFailure(opened.error);
    }
    return *m_device;
}

bool OpeningAudioBackend::WaitForDevice()
{
    Settle();
    return m_hasDevice;
}

AudioBackend::VoiceId OpeningAudioBackend::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
                                                uint64_t delaySamples)
{
    return Settle().Play(clip, volume, pitch, loop, delaySamples);
}

// Before the device is settled no voice has been made, so a voice id names nothing yet.
void OpeningAudioBackend::SetVolume(VoiceId voice, float volume)
{
    if (m_device) m_device->SetVolume(voice, volume);
}

void OpeningAudioBackend::SetPitch(VoiceId voice, float pitch)
{
    if (m_device) m_device->SetPitch(voice, pitch);
}

void OpeningAudioBackend::SetLoop(VoiceId voice, bool loop)
{
    if (m_device) m_device->SetLoop(voice, loop);
}

void OpeningAudioBackend::Pause(VoiceId voice)
{
    if (m_device) m_device->Pause(voice);
}

void OpeningAudioBackend::Resume(VoiceId voice)
{
    if (m_device) m_device->Resume(voice);
}

void OpeningAudioBackend::Stop(VoiceId voice)
{
    if (m_device) m_device->Stop(voice);
}

AudioBackend::VoiceState OpeningAudioBackend::State(VoiceId voice) const
{
    return m_device ? m_device->State(voice) : VoiceState::Stopped;
}

double OpeningAudioBackend::Position(VoiceId voice) const { return m_device ? m_device->Position(voice) : 0; }

void OpeningAudioBackend::Update(double deltaSeconds)
{
    if (!m_device && m_opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Settle();
    if (m_device) m_device->Update(deltaSeconds);
}
} // namespace engine
