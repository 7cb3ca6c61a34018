#pragma once
#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine
{
// The silent back end of headless runs and tests. It keeps each voice's time in game time, so
// a voice plays for its clip's length divided by its pitch (after its delay) and then ends,
// unless it loops.
class NullAudioBackend : public AudioBackend
{
public:
    struct Voice
    {
        AudioClipPtr clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        double delay = 0;    // seconds still to wait before it starts
        double position = 0; // seconds into the clip
    };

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

    // What a voice is doing, for tests; null once it has ended.
    const Voice* Find(VoiceId voice) const;
    size_t VoiceCount() const { return m_voices.size(); }

private:
    Voice* Get(VoiceId voice);
    std::map<VoiceId, Voice> m_voices;
    VoiceId m_nextId = 1;
};
} // namespace engine
