#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine
{
// What actually makes the sound. Sources ask it to play a clip on a voice and then steer that
// voice by its id; the back end owns the voices. Ids are never reused within a run, and an id
// the back end no longer knows (the voice ended or was stopped) reads as stopped, so callers
// never have to be told when a sound ends.
class AudioBackend
{
public:
    using VoiceId = uint64_t; // 0 is no voice
    enum class VoiceState { Stopped, Scheduled, Playing, Paused };

    // The rate delays are counted in: a delay of OUTPUT_SAMPLE_RATE samples is one second.
    static constexpr int OUTPUT_SAMPLE_RATE = 44100;

    virtual ~AudioBackend() = default;

    // Starts the clip on a new voice after delaySamples (at OUTPUT_SAMPLE_RATE). volume is the
    // final linear gain (0..1) with every mixer group already applied; pitch scales the speed
    // (and so the length) of playback.
    virtual VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop, uint64_t delaySamples) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip (0 while the start is still delayed).
    virtual double Position(VoiceId voice) const = 0;
    // Once per frame with the frame's game time; a device-driven back end may ignore it.
    virtual void Update(double deltaSeconds) {}

    // Waiting for its delay or sounding; a paused voice is not playing.
    bool IsPlaying(VoiceId voice) const
    {
        VoiceState s = State(voice);
        return s == VoiceState::Scheduled || s == VoiceState::Playing;
    }
};
} // namespace engine
