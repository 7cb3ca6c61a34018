// One sound file image through the WAV reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/device/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every rejected input says why; millions of such lines would only slow the run.
    engine::Log::SetMuted(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    engine::AudioClip::FromWav(std::vector<uint8_t>(data, data + size), "fuzz.wav", error);
    return 0;
}
