#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine
{
// A sound device that opens on a worker thread while the game starts, so opening it (and
// loading its libraries) does not hold up the first frames. Installed as the audio system's back
// end at once: the first sound asked for waits for the device if it is not open yet, so no
// sound is lost or started on a back end that is then swapped away. Until then no voice exists,
// so every other call answers as for an ended voice without waiting. A device that cannot be
// opened is reported (on the thread that uses the back end) and the back end plays silently,
// keeping each voice's time as the silent back end does.
class OpeningAudioBackend : public AudioBackend
{
public:
    // Returns the device, or null with the reason in error.
    using Opener = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;
    using FailureReport = std::function<void(const std::string& error)>;

    OpeningAudioBackend(Opener open, FailureReport onFailure);
    // Waits for an opening still under way, then closes the device.
    ~OpeningAudioBackend() override;

    // Waits for the opening to finish; true when it gave a device.
    bool WaitForDevice();
    // Whether the opening has finished (without waiting).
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
    AudioBackend& Settle();

    std::future<Opened> m_opening;
    FailureReport m_onFailure;
    std::unique_ptr<AudioBackend> m_device; // the device, or the silent stand-in; null while opening
    bool m_hasDevice = false;
};
} // namespace engine
