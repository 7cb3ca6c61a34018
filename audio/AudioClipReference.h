#pragma once
#include <string>

namespace VLAudio
{
// A sound: a clip (by its content path; empty when missing) with its own volume factor.
struct AudioClipReference
{
    std::string audioClip;
    float volume = 1.0f;

    bool HasClip() const { return !audioClip.empty(); }
};
} // namespace VLAudio
