#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine
{
// The sound device through SDL_mixer: every voice plays on a mixer channel at the final gain
// the audio system gives it. Clips are converted once per pitch to the device's rate and
// channels (a pitch plays the clip faster or slower, so also higher or lower). Delayed starts
// wait on the real-time clock and begin on the first frame at or after their time.
class SdlMixerBackend : public AudioBackend
{
public:
    // Null, with the reason in error, when no audio device can be opened.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
    ~SdlMixerBackend() override;

    VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop, uint64_t delaySamples) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void Update(double deltaSeconds) override;

    int DeviceFrequency() const { return m_frequency; }
    int DeviceChannels() const { return m_channels; }

private:
    struct Converted
    {
        std::vector<int16_t> samples; // at the device's rate and channels
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice
    {
        AudioClipPtr clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        int channel = -1;        // -1 while scheduled
        double startAt = 0;      // real seconds at which a scheduled voice starts
        double delayLeft = 0;    // what is left of the delay while paused before it starts
        double startedAt = 0;    // real seconds at which the current pass began
        double startOffset = 0;  // clip seconds at which the current pass began
        double pausedSince = 0;
        Mix_Chunk* partial = nullptr; // a chunk starting part way into the clip (pitch changed)
    };

    SdlMixerBackend() = default;
    static double Now();
    Converted& Convert(const AudioClipPtr& clip, float pitch);
    bool Start(VoiceId id, Voice& voice, double offsetSeconds);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    bool OwnsChannel(VoiceId id, const Voice& voice) const;
    void Release(Voice& voice);

    int m_frequency = OUTPUT_SAMPLE_RATE;
    int m_channels = 2;
    std::map<std::pair<const AudioClip*, int>, Converted> m_converted;
    std::vector<AudioClipPtr> m_keepAlive; // clips whose conversions are cached
    std::map<VoiceId, Voice> m_voices;
    std::vector<VoiceId> m_channelOwner;
    VoiceId m_nextId = 1;
};
} // namespace engine
