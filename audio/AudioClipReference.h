#pragma once
#include "engine/audio/AudioClip.h"

namespace VLAudio
{
// A sound: a clip (may be missing, then nothing plays) with its own volume factor.
struct AudioClipReference
{
    engine::AudioClipPtr audioClip;
    float volume = 1.0f;

    bool HasClip() const { return audioClip != nullptr; }
};
} // namespace VLAudio
