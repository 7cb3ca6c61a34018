/*
 * Lets sounds be requested while the real audio device is still being opened on a worker thread.
 * Until it is there, Play stores each request under an id of its own, and the other voice calls
 * read or edit that stored request. Settle then installs the device, or a silent back end if
 * opening failed, and replays the stored requests on it. From then on calls are forwarded, with
 * OnDevice translating the early ids. Play and Update settle without blocking, while WaitForDevice
 * blocks until the opening has finished.
 */
#include "engine/audio/OpeningAudioBackend.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/NullAudioBackend.h"

namespace engine
{
OpeningAudioBackend::OpeningAudioBackend(Opener open, FailureReport onFailure) : m_onFailure(std::move(onFailure))
{
    // The lambda does not capture this: device and error come back through the future, so the
    // worker touches no member and the members need no lock.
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

void OpeningAudioBackend::Settle(bool wait)
{
    // get() below empties the future, so it may run only once; a set m_device marks that it has.
    if (m_device) return;
    if (!wait && m_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Opened opened = m_opening.get();
    m_hasDevice = opened.device != nullptr;
    if (m_hasDevice) m_device = std::move(opened.device);
    else
    {
        m_device = std::make_unique<NullAudioBackend>();
        if (m_onFailure) m_onFailure(opened.error);
    }
    // The kept sounds start in the order they were asked for; what they waited counts against
    // their delay.
    const auto now = std::chrono::steady_clock::now();
    for (auto& [id, kept] : m_kept)
    {
        const double waited = std::chrono::duration<double>(now - kept.askedAt).count();
        const uint64_t waitedSamples = uint64_t(std::max(0.0, waited) * OUTPUT_SAMPLE_RATE);
        // A sound asked for with a delay of 44100 samples that waited 0.25 s has 11025 samples
        // counted off and starts after 33075 more. The comparison keeps the unsigned subtraction
        // from wrapping when the wait outlasted the delay.
        const uint64_t delay = kept.delaySamples > waitedSamples ? kept.delaySamples - waitedSamples : 0;
        const VoiceId voice = m_device->Play(kept.clip, kept.volume, kept.pitch, kept.loop, delay);
        if (voice && kept.paused) m_device->Pause(voice);
        // Callers still hold the early id, so the device's id is filed under it. A 0 from the
        // device is filed too and reads as stopped.
        m_startedAs[id] = voice;
    }
    m_kept.clear();
}

bool OpeningAudioBackend::WaitForDevice()
{
    Settle(true);
    return m_hasDevice;
}

AudioBackend::VoiceId OpeningAudioBackend::OnDevice(VoiceId voice) const
{
    // Smaller ids came straight from the device and pass unchanged; an early id without an entry
    // becomes 0, no voice.
    if (voice < FIRST_KEPT_ID) return voice;
    auto it = m_startedAs.find(voice);
    return it == m_startedAs.end() ? 0 : it->second;
}

OpeningAudioBackend::Kept* OpeningAudioBackend::FindKept(VoiceId voice)
{
    auto it = m_kept.find(voice);
    return it == m_kept.end() ? nullptr : &it->second;
}

AudioBackend::VoiceId OpeningAudioBackend::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
                                                uint64_t delaySamples)
{
    Settle(false);
    if (m_device) return m_device->Play(clip, volume, pitch, loop, delaySamples);
    if (!clip || pitch <= 0) return 0;
    const VoiceId id = m_nextKeptId++;
    m_kept.emplace(id, Kept{clip, volume, pitch, loop, false, delaySamples, std::chrono::steady_clock::now()});
    return id;
}

void OpeningAudioBackend::SetVolume(VoiceId voice, float volume)
{
    if (Kept* k = FindKept(voice)) k->volume = volume;
    else if (m_device) m_device->SetVolume(OnDevice(voice), volume);
}

void OpeningAudioBackend::SetPitch(VoiceId voice, float pitch)
{
    if (Kept* k = FindKept(voice))
    {
        // A pitch of 0 or less is ignored, so a stored request keeps the positive pitch that Play
        // insists on.
        if (pitch > 0) k->pitch = pitch;
    }
    else if (m_device)
        m_device->SetPitch(OnDevice(voice), pitch);
}

void OpeningAudioBackend::SetLoop(VoiceId voice, bool loop)
{
    if (Kept* k = FindKept(voice)) k->loop = loop;
    else if (m_device) m_device->SetLoop(OnDevice(voice), loop);
}

void OpeningAudioBackend::Pause(VoiceId voice)
{
    if (Kept* k = FindKept(voice)) k->paused = true;
    else if (m_device) m_device->Pause(OnDevice(voice));
}

void OpeningAudioBackend::Resume(VoiceId voice)
{
    if (Kept* k = FindKept(voice)) k->paused = false;
    else if (m_device) m_device->Resume(OnDevice(voice));
}

void OpeningAudioBackend::Stop(VoiceId voice)
{
    // Erasing the request is enough, since Settle starts only what is still stored.
    if (m_kept.erase(voice)) return;
    if (m_device) m_device->Stop(OnDevice(voice));
}

AudioBackend::VoiceState OpeningAudioBackend::State(VoiceId voice) const
{
    if (auto it = m_kept.find(voice); it != m_kept.end())
    {
        // Kept: it sounds (or waits for its delay) as soon as the device is there.
        if (it->second.paused) return VoiceState::Paused;
        return it->second.delaySamples > 0 ? VoiceState::Scheduled : VoiceState::Playing;
    }
    const VoiceId onDevice = OnDevice(voice);
    return m_device && onDevice ? m_device->State(onDevice) : VoiceState::Stopped;
}

double OpeningAudioBackend::Position(VoiceId voice) const
{
    // A sound still stored has no device voice yet, so its position is 0.
    const VoiceId onDevice = OnDevice(voice);
    return m_device && onDevice ? m_device->Position(onDevice) : 0;
}

void OpeningAudioBackend::Update(double deltaSeconds)
{
    Settle(false);
    if (!m_device) return;
    m_device->Update(deltaSeconds);
    // A kept sound's voice that has ended is never asked about again as a voice that sounds.
    for (auto it = m_startedAs.begin(); it != m_startedAs.end();)
        it = m_device->State(it->second) == VoiceState::Stopped ? m_startedAs.erase(it) : std::next(it);
}
} // namespace engine
