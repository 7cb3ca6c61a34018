/*
 * Turns WAV data into immutable clips of interleaved 16-bit samples, and makes silent ones of a
 * given length. Load takes a resource path and goes through the running app's AudioSystem, or
 * straight to LoadFile when there is no app. LoadFile reads the bytes and passes them to FromWav,
 * which parses them and explains a refusal in its error string. Failures travel back as a null
 * clip, with LoadFile and the field codec writing the log entries.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"

namespace engine
{
namespace
{
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// WAV numbers are little-endian. Putting them together byte by byte works on any host and at any
// alignment.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
} // namespace

// Channels and frequency are raised to at least 1, so the division into frames below cannot divide
// by zero. Five samples in stereo become four, which is two frames.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : m_name(std::move(name)), m_channels(channels < 1 ? 1 : channels), m_frequency(frequency < 1 ? 1 : frequency),
      m_data(std::move(samples))
{
    // A trailing half frame cannot be played; drop it so the length is whole frames.
    m_data.resize(m_data.size() - m_data.size() % size_t(m_channels));
}

// The length counts samples per channel: 100 in stereo allocates 200 zeros. A negative length
// gives an empty clip.
AudioClipPtr AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency)
{
    size_t count = size_t(lengthSamples < 0 ? 0 : lengthSamples) * size_t(channels < 1 ? 1 : channels);
    return std::make_shared<const AudioClip>(name, channels, frequency, std::vector<int16_t>(count, 0));
}

// Walks the chunks until the first "data" chunk and returns the clip made from it; whatever
// follows is not read. The error is written only when the result is null.
AudioClipPtr AudioClip::FromWav(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error)
{
    const uint8_t* d = bytes.data();
    size_t size = bytes.size();
    // The size test comes first so that the comparisons do not read past a short buffer. The
    // length stored in the RIFF header is not used; chunks are checked against the real size
    // instead.
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
    {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    while (pos + 8 <= size)
    {
        const uint8_t* chunk = d + pos;
        uint32_t length = ReadU32(chunk + 4);
        size_t body = pos + 8;
        // The loop condition guarantees body <= size, so the subtraction cannot wrap, whereas
        // adding a huge length to body might.
        if (length > size - body)
        {
            error = "chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" runs past the end of the file";
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // The fields read below reach up to byte 15 of the chunk.
            if (length < 16)
            {
                error = "format chunk too short";
                return nullptr;
            }
            format = ReadU16(d + body);
            channels = ReadU16(d + body + 2);
            rate = ReadU32(d + body + 4);
            blockAlign = ReadU16(d + body + 12);
            bits = ReadU16(d + body + 14);
            // The extensible form names its real format in the first two bytes of its sub-format.
            if (format == FORMAT_EXTENSIBLE && length >= 26) format = ReadU16(d + body + 24);
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // The samples can only be decoded once their layout is known, so the format chunk has
            // to come first.
            if (!haveFormat)
            {
                error = "sample data before the format chunk";
                return nullptr;
            }
            if (format != FORMAT_PCM)
            {
                error = "unsupported encoding " + std::to_string(format) + " (only PCM)";
                return nullptr;
            }
            if (bits != 8 && bits != 16)
            {
                error = "unsupported sample size " + std::to_string(bits) + " bits (8 or 16)";
                return nullptr;
            }
            if (channels != 1 && channels != 2)
            {
                error = "unsupported channel count " + std::to_string(channels) + " (mono or stereo)";
                return nullptr;
            }
            if (rate == 0 || rate > 384000)
            {
                error = "implausible sample rate " + std::to_string(rate);
                return nullptr;
            }
            // 16-bit stereo must state 2 * 16 / 8 = 4 bytes. Channels and bits were checked above,
            // so a match also means blockAlign is not zero for the remainder below.
            if (blockAlign != channels * bits / 8)
            {
                error = "block size " + std::to_string(blockAlign) + " does not match the format";
                return nullptr;
            }
            if (length % blockAlign != 0)
            {
                error = "sample data ends inside a frame";
                return nullptr;
            }
            // Counts values across all channels: 400 bytes of 16-bit data give 200 samples, or 100
            // stereo frames.
            std::vector<int16_t> samples(length / (bits / 8));
            const uint8_t* s = d + body;
            // 8-bit samples are unsigned with silence at 128, so they are centred and scaled up:
            // 128 becomes 0, 0 becomes -32768 and 255 becomes 32512. 16-bit samples are already
            // signed and only need their bytes joined.
            if (bits == 8)
                for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((int(s[i]) - 128) << 8);
            else
                for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(ReadU16(s + 2 * i));
            return std::make_shared<const AudioClip>(name, channels, int(rate), std::move(samples));
        }
        // Chunks are padded to an even length.
        pos = body + length + (length & 1);
    }
    // Reached when the chunks run out without sample data. Fewer than 8 bytes left over at the end
    // are ignored.
    error = haveFormat ? "no sample data" : "no format chunk";
    return nullptr;
}

AudioClipPtr AudioClip::LoadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        Log::Error("sound file not found: " + path.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // The clip is named after the file without folder or extension, so "door.wav" gives "door".
    AudioClipPtr clip = FromWav(bytes, path.stem().string(), error);
    if (!clip) Log::Error("sound file " + path.string() + " cannot be used: " + error);
    return clip;
}

AudioClipPtr AudioClip::Load(const std::string& resourcePath)
{
    if (App::HasCurrent()) return App::Current().Service<AudioSystem>().LoadClip(resourcePath);
    return LoadFile(AudioSystem::ClipPath(resourcePath));
}

void FieldCodec<AudioClipPtr>::Read(const Json& j, AudioClipPtr& out, LoadContext& ctx)
{
    if (j.is_null())
    {
        out.reset();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the resource path of a sound");
    // A value of the wrong type fails the load, but a sound that cannot be loaded does not: the
    // field is left null and the log says where it was asked for.
    out = AudioClip::Load(j.get<std::string>());
    if (!out)
        Log::Error(ContentError::Describe(ctx.file, ctx.objectPath, ctx.field,
                                          "sound \"" + j.get<std::string>() + "\" could not be loaded; it stays silent"));
}
} // namespace engine
