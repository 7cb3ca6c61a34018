#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"

namespace engine
{
// Decoded sound data: 16-bit samples, interleaved when there are two channels, at the rate it
// was recorded at. Clips are shared, never changed once made.
class AudioClip
{
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);

    // A silent clip of the given length (generated sounds, tests).
    static std::shared_ptr<const AudioClip> Create(const std::string& name, int lengthSamples, int channels,
                                                   int frequency);
    // Decodes a WAV file image (PCM, 8 or 16 bits, mono or stereo, any rate). Null when it is not
    // one, with the reason in error.
    static std::shared_ptr<const AudioClip> FromWav(const std::vector<uint8_t>& bytes, const std::string& name,
                                                    std::string& error);
    // Reads and decodes a WAV file; a missing or broken file is logged and gives null.
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& path);
    // A clip from the content folder by resource path ("sounds/Click" is content/sounds/Click.wav),
    // loaded once per run.
    static std::shared_ptr<const AudioClip> Load(const std::string& resourcePath);

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    int Frequency() const { return m_frequency; }
    // Length in sample frames (one sample per channel each).
    int Samples() const { return int(m_data.size() / size_t(m_channels)); }
    // Length in seconds.
    float Length() const { return float(double(Samples()) / double(m_frequency)); }
    const std::vector<int16_t>& Data() const { return m_data; }

private:
    std::string m_name;
    int m_channels;
    int m_frequency;
    std::vector<int16_t> m_data;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Authored as a resource path under content/ ("sounds/Click"), or null for no clip. A clip that
// cannot be loaded is reported with where it was named and leaves the field empty, so the
// rest of the file still loads and that sound stays silent.
template <> struct FieldCodec<AudioClipPtr>
{
    static void Read(const Json& j, AudioClipPtr& out, LoadContext& ctx);
};
} // namespace engine
