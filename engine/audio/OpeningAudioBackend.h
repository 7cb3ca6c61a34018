#pragma once
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine
{
// A sound device that opens on a worker thread while the game starts, so opening it (and
// loading its libraries) holds up neither the first frames nor the first sounds. Installed as
// the audio system's back end at once. A sound asked for before the device is open is kept,
// with everything later asked of it (volume, pitch, loop, pause, stop), and starts on the
// device the frame it opens, its delay shortened by the time it waited: no sound is lost and
// nothing waits. A device that cannot be opened is reported (on the thread that uses the back
// end) and the back end plays silently from then on, keeping each voice's time as the silent
// back end does.
class OpeningAudioBackend : public AudioBackend
{
public:
    // Returns the device, or null with the reason in error.
    using Opener = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;
    using FailureReport = std::function<void(const std::string& error)>;

    OpeningAudioBackend(Opener open, FailureReport onFailure);
    // Waits for an opening still under way, then closes the device.
    ~OpeningAudioBackend() override;

    // Waits for the opening to finish and starts the sounds kept meanwhile; true when it gave a
    // device.
    bool WaitForDevice();
    // Whether the opening has finished and been taken (without waiting).
    bool IsSettled() const { return m_device != nullptr; }

    VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop, uint64_t delaySamples) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    // Takes the device as soon as it is open, then drives it.
    void Update(double deltaSeconds) override;

private:
    struct Opened
    {
        std::unique_ptr<AudioBackend> device;
        std::string error;
    };
    // A sound asked for before the device opened.
    struct Kept
    {
        AudioClipPtr clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        uint64_t delaySamples = 0;
        std::chrono::steady_clock::time_point askedAt;
    };
    // Kept sounds have ids of their own, far above any the device gives, so the device's ids
    // pass through unchanged.
    static constexpr VoiceId FIRST_KEPT_ID = VoiceId(1) << 62;

    void Settle(bool wait);
    VoiceId OnDevice(VoiceId voice) const;
    Kept* FindKept(VoiceId voice);

    std::future<Opened> m_opening;
    FailureReport m_onFailure;
    std::unique_ptr<AudioBackend> m_device; // the device, or the silent stand-in; null while opening
    bool m_hasDevice = false;
    std::map<VoiceId, Kept> m_kept;         // while opening
    std::map<VoiceId, VoiceId> m_startedAs; // a kept sound's id -> its voice on the device
    VoiceId m_nextKeptId = FIRST_KEPT_ID;
};
} // namespace engine
