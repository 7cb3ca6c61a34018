/*
 * Plays audio clips on SDL_mixer channels, calling the mixer through function pointers bound at
 * run time. Play starts a voice at once or leaves it scheduled with channel -1; Start gets the
 * resampled clip from Convert, takes a channel and writes the voice's id into m_channelOwner. That
 * table tells whether a voice still holds its channel, since the mixer reuses channels and a voice
 * keeps its old number after its pass ends. Update has to run regularly: it begins scheduled
 * voices, restarts loops and removes finished voices. Positions are computed from the clock, not
 * read from the mixer.
 */
#include "engine/platform/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <string>
#include <utility>

#include "engine/device/LoadedLibrary.h"

namespace engine
{
namespace
{
// Start doubles the channel count when none is free, 32 to 64 to 128 to 256, and gives up on the
// voice at this limit.
constexpr int MAX_CHANNELS = 256;

// SDL_mixer and the thirty-odd decoder and sound-server libraries under it are loaded when the
// device is first opened (on the worker that opens it), not mapped by the loader before the
// game's first frame.
struct MixerLibrary
{
    // decltype takes each signature from the SDL_mixer header without evaluating the name, so the
    // types are checked yet no link to the library is needed.
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_ExpireChannel) ExpireChannel = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    std::string error; // why it could not be loaded; empty when every function was found
};

// The static is filled once, even with several threads calling, and a failed load is remembered
// too: later calls return the same error without trying again.
const MixerLibrary& LoadMixerLibrary()
{
    static const MixerLibrary library = [] {
        MixerLibrary lib;
        LoadedLibrary library("libSDL2_mixer-2.0.so.0");
        library.Bind(lib.AllocateChannels, "Mix_AllocateChannels");
        library.Bind(lib.CloseAudio, "Mix_CloseAudio");
        library.Bind(lib.ExpireChannel, "Mix_ExpireChannel");
        library.Bind(lib.FreeChunk, "Mix_FreeChunk");
        library.Bind(lib.GetChunk, "Mix_GetChunk");
        library.Bind(lib.HaltChannel, "Mix_HaltChannel");
        library.Bind(lib.OpenAudio, "Mix_OpenAudio");
        library.Bind(lib.Pause, "Mix_Pause");
        library.Bind(lib.PlayChannel, "Mix_PlayChannel");
        library.Bind(lib.Playing, "Mix_Playing");
        library.Bind(lib.QuerySpec, "Mix_QuerySpec");
        library.Bind(lib.QuickLoad_RAW, "Mix_QuickLoad_RAW");
        library.Bind(lib.Resume, "Mix_Resume");
        library.Bind(lib.Volume, "Mix_Volume");
        if (!library.Error().empty()) lib.error = "the sound library cannot be used: " + library.Error();
        return lib;
    }();
    return library;
}

// Only a back end that was opened calls it, so the library is loaded and complete.
const MixerLibrary& Lib() { return LoadMixerLibrary(); }


// ALSA writes every failed probe of a missing sound card to stderr; the one line the platform
// logs says it all. (Loaded by name, as SDL loads it: the game does not link against ALSA.)
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void SilenceAlsaErrors()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The handle is not closed, so the library stays loaded with the quiet handler in place when
    // SDL opens it by the same name.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsa);
}
// Maps gain 0 to 1 onto SDL_mixer's 0 to 128, so 0.5 gives 64. The clamp also matters below zero,
// because Mix_Volume takes a negative value as a query and would leave the volume unchanged.
int MixerVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error)
{
    if (!LoadMixerLibrary().error.empty())
    {
        error = LoadMixerLibrary().error;
        return nullptr;
    }
    // Has to come before SDL starts its audio, since probing for devices is what makes ALSA write
    // its errors.
    SilenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    // On failure SDL's audio stays initialised: shutting it down waits for its device watcher
    // (a tenth of a second), which would only delay the start of a game that runs silent.
    if (Lib().OpenAudio(OUTPUT_SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    // Constructed only after the mixer has opened, because the destructor halts channels and
    // closes the device.
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    Uint16 format = 0;
    int frequency = 0, channels = 0;
    Lib().QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS || channels < 1)
    {
        error = "the audio device does not take 16-bit samples";
        Lib().CloseAudio();
        return nullptr;
    }
    backend->m_frequency = frequency;
    backend->m_channels = channels;
    // Owner 0 marks a free channel, and the table is sized by the count the mixer reports, not by
    // the 32 asked for.
    backend->m_channelOwner.assign(size_t(Lib().AllocateChannels(32)), 0);
    return backend;
}

// The order matters: channels are silenced first, then the chunks go while the mixer is still
// open, and the sample vectors they point into are destroyed last, as members, after the device
// has closed.
SdlMixerBackend::~SdlMixerBackend()
{
    Lib().HaltChannel(-1);
    for (auto& [id, voice] : m_voices) Release(voice);
    for (auto& [key, converted] : m_converted) Lib().FreeChunk(converted.chunk);
    Lib().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Uses the steady clock so that a change of the system time cannot shift delays or positions. Only
// differences between two readings have a meaning.
double SdlMixerBackend::Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SdlMixerBackend::Converted& SdlMixerBackend::Convert(const AudioClipPtr& clip, float pitch)
{
    // The cache key is the pitch in whole hundredths, so 1.0 and 1.004 share a conversion. A pitch
    // below 0.005 rounds to 0, yields no frames and makes Start fail.
    int cents = int(std::lround(pitch * 100));
    auto key = std::make_pair(clip.get(), cents);
    auto it = m_converted.find(key);
    if (it != m_converted.end()) return it->second;
    // The key holds the clip's bare address, so the clip must live as long as its entry; otherwise
    // a new clip at that address would be given the old samples.
    if (std::find(m_keepAlive.begin(), m_keepAlive.end(), clip) == m_keepAlive.end()) m_keepAlive.push_back(clip);

    // Linear resampling: clip frames advance by step per device frame.
    const int inChannels = clip->Channels();
    const int inFrames = clip->Samples();
    const auto& in = clip->Data();
    // A 22050 Hz clip at pitch 1.5 on a 44100 Hz device steps 0.75 clip frames per device frame,
    // so 3000 frames become 4000. Device frame 1 falls at 0.75 and mixes a quarter of frame 0 with
    // three quarters of frame 1.
    double step = double(clip->Frequency()) * double(cents) / 100.0 / double(m_frequency);
    size_t outFrames = step > 0 ? size_t(std::ceil(double(inFrames) / step)) : 0;
    Converted converted;
    converted.samples.resize(outFrames * size_t(m_channels));
    auto sample = [&](int frame, int channel) -> float {
        // Interpolation reads one frame ahead, so the last frame is repeated past the end.
        frame = std::clamp(frame, 0, std::max(inFrames - 1, 0));
        int c = std::min(channel, inChannels - 1);
        return inFrames ? float(in[size_t(frame) * size_t(inChannels) + size_t(c)]) : 0.0f;
    };
    for (size_t f = 0; f < outFrames; ++f)
    {
        double at = double(f) * step;
        int i = int(at);
        float t = float(at - double(i));
        for (int c = 0; c < m_channels; ++c)
        {
            // Mono fills every speaker; stereo goes to the first two and leaves the rest quiet.
            float v = c < std::max(inChannels, 2) ? sample(i, c) * (1 - t) + sample(i + 1, c) * t : 0.0f;
            converted.samples[f * size_t(m_channels) + size_t(c)] = int16_t(std::clamp(v, -32768.0f, 32767.0f));
        }
    }
    // The chunk points at these samples without copying them. Moving the vector into the map keeps
    // its buffer, so the pointer stays good, but the samples must not be resized afterwards.
    converted.chunk = Lib().QuickLoad_RAW(reinterpret_cast<Uint8*>(converted.samples.data()),
                                        Uint32(converted.samples.size() * sizeof(int16_t)));
    return m_converted.emplace(key, std::move(converted)).first->second;
}

// Expects voice.partial to be null on entry, and overwrites the channel's previous owner, which is
// how an older voice finds out that it lost the channel.
bool SdlMixerBackend::Start(VoiceId id, Voice& voice, double offsetSeconds)
{
    Converted& converted = Convert(voice.clip, voice.pitch);
    if (!converted.chunk || converted.samples.empty()) return false;
    Mix_Chunk* chunk = converted.chunk;
    if (offsetSeconds > 0)
    {
        // Part way in: a chunk over the rest of the converted samples.
        size_t frame = size_t(offsetSeconds / double(voice.pitch) * double(m_frequency));
        // The offset is in clip seconds and the samples already include the pitch: 3 seconds in at
        // pitch 1.5 is 2 seconds of output, frame 88200 at 44100 Hz.
        size_t total = converted.samples.size() / size_t(m_channels);
        if (frame >= total) return false;
        voice.partial = Lib().QuickLoad_RAW(reinterpret_cast<Uint8*>(converted.samples.data() + frame * size_t(m_channels)),
                                          Uint32((total - frame) * size_t(m_channels) * sizeof(int16_t)));
        chunk = voice.partial;
    }
    // A partial pass cannot loop by itself; Update starts the full clip again when it ends.
    int loops = voice.loop && !voice.partial ? -1 : 0;
    int channel = Lib().PlayChannel(-1, chunk, loops);
    while (channel < 0 && int(m_channelOwner.size()) < MAX_CHANNELS)
    {
        m_channelOwner.resize(size_t(Lib().AllocateChannels(int(m_channelOwner.size()) * 2)), 0);
        channel = Lib().PlayChannel(-1, chunk, loops);
    }
    if (channel < 0) return false;
    // Set on every start, as a mixer channel keeps the volume of the voice that used it before.
    Lib().Volume(channel, MixerVolume(voice.volume));
    if (size_t(channel) >= m_channelOwner.size()) m_channelOwner.resize(size_t(channel) + 1, 0);
    m_channelOwner[size_t(channel)] = id;
    voice.channel = channel;
    voice.startedAt = Now();
    voice.startOffset = offsetSeconds;
    return true;
}

AudioBackend::VoiceId SdlMixerBackend::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
                                            uint64_t delaySamples)
{
    // Returns 0 for a clip or pitch that cannot sound; ids count from 1, so 0 is never a voice.
    if (!clip || clip->Samples() == 0 || pitch <= 0) return 0;
    VoiceId id = m_nextId++;
    Voice voice;
    voice.clip = clip;
    voice.volume = volume;
    voice.pitch = pitch;
    voice.loop = loop;
    if (delaySamples > 0)
    {
        // The delay is counted at OUTPUT_SAMPLE_RATE, whatever rate the device runs at.
        voice.startAt = Now() + double(delaySamples) / OUTPUT_SAMPLE_RATE;
        m_voices.emplace(id, std::move(voice));
        return id;
    }
    if (!Start(id, voice, 0)) return 0;
    m_voices.emplace(id, std::move(voice));
    return id;
}

SdlMixerBackend::Voice* SdlMixerBackend::Find(VoiceId id)
{
    // as_const selects the const overload, without which this would call itself.
    return const_cast<Voice*>(std::as_const(*this).Find(id));
}

const SdlMixerBackend::Voice* SdlMixerBackend::Find(VoiceId id) const
{
    auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : &it->second;
}

// All three checks are needed: the channel number may be stale, another voice may have taken it,
// or the pass may have ended. Mix_Playing also reports paused channels, so a paused voice still
// owns its channel.
bool SdlMixerBackend::OwnsChannel(VoiceId id, const Voice& voice) const
{
    return voice.channel >= 0 && size_t(voice.channel) < m_channelOwner.size() &&
           m_channelOwner[size_t(voice.channel)] == id && Lib().Playing(voice.channel);
}

void SdlMixerBackend::Release(Voice& voice)
{
    if (voice.partial)
    {
        // Halts only if the channel still refers to this chunk, as it may be playing another voice
        // by now. The mixer must stop reading the chunk before it is freed.
        if (voice.channel >= 0 && Lib().GetChunk(voice.channel) == voice.partial) Lib().HaltChannel(voice.channel);
        Lib().FreeChunk(voice.partial);
        voice.partial = nullptr;
    }
}

void SdlMixerBackend::SetVolume(VoiceId id, float volume)
{
    if (Voice* v = Find(id))
    {
        v->volume = volume;
        if (OwnsChannel(id, *v)) Lib().Volume(v->channel, MixerVolume(volume));
    }
}

void SdlMixerBackend::SetPitch(VoiceId id, float pitch)
{
    Voice* v = Find(id);
    if (!v || pitch <= 0 || std::lround(pitch * 100) == std::lround(v->pitch * 100)) return;
    // With no channel held, the new pitch simply applies at the next Start, for a scheduled voice
    // or a loop about to restart.
    if (!OwnsChannel(id, *v))
    {
        v->pitch = pitch;
        return;
    }
    // Carry on from the same place in the clip at the new speed.
    double at = Position(id);
    bool paused = v->paused;
    Lib().HaltChannel(v->channel);
    m_channelOwner[size_t(v->channel)] = 0;
    Release(*v);
    v->pitch = pitch;
    if (!Start(id, *v, at))
    {
        m_voices.erase(id);
        return;
    }
    if (paused)
    {
        Lib().Pause(v->channel);
        // Start has just reset startedAt, so the pause must count from now; the older time would
        // put the position before the resumed point.
        v->pausedSince = Now();
    }
}

void SdlMixerBackend::SetLoop(VoiceId id, bool loop)
{
    Voice* v = Find(id);
    if (!v || v->loop == loop) return;
    v->loop = loop;
    // A scheduled voice has its loop flag read by Start, and a partial pass plays once anyway,
    // with Update reading the flag when it ends.
    if (!OwnsChannel(id, *v) || v->partial) return;
    if (!loop)
    {
        // Let the pass that is sounding finish, then stop.
        double length = double(v->clip->Length());
        double left = length - std::fmod(Position(id), length);
        Lib().ExpireChannel(v->channel, int(std::ceil(left / double(v->pitch) * 1000.0)));
    }
    // Switched on while playing once: Update starts it again when this pass ends.
}

void SdlMixerBackend::Pause(VoiceId id)
{
    Voice* v = Find(id);
    if (!v || v->paused) return;
    v->paused = true;
    v->pausedSince = Now();
    if (v->channel < 0)
        v->delayLeft = std::max(0.0, v->startAt - v->pausedSince);
    else if (OwnsChannel(id, *v))
        Lib().Pause(v->channel);
}

void SdlMixerBackend::Resume(VoiceId id)
{
    Voice* v = Find(id);
    if (!v || !v->paused) return;
    v->paused = false;
    double now = Now();
    if (v->channel < 0)
        v->startAt = now + v->delayLeft;
    else if (OwnsChannel(id, *v))
    {
        Lib().Resume(v->channel);
        // Started at 8, paused at 10 and resumed at 14, the start moves to 12, so 2 seconds still
        // count as played.
        v->startedAt += now - v->pausedSince; // the time spent paused does not count
    }
}

void SdlMixerBackend::Stop(VoiceId id)
{
    Voice* v = Find(id);
    if (!v) return;
    if (OwnsChannel(id, *v))
    {
        Lib().HaltChannel(v->channel);
        m_channelOwner[size_t(v->channel)] = 0;
    }
    Release(*v);
    m_voices.erase(id);
}

AudioBackend::VoiceState SdlMixerBackend::State(VoiceId id) const
{
    const Voice* v = Find(id);
    if (!v) return VoiceState::Stopped;
    if (v->channel < 0) return v->paused ? VoiceState::Paused : VoiceState::Scheduled;
    if (!OwnsChannel(id, *v)) return v->loop ? VoiceState::Playing : VoiceState::Stopped; // a loop restarts in Update
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

double SdlMixerBackend::Position(VoiceId id) const
{
    const Voice* v = Find(id);
    if (!v || v->channel < 0) return 0;
    double end = v->paused ? v->pausedSince : Now();
    // With offset 3, 2 seconds elapsed and pitch 1.5 this gives 6; in a 4 second clip a loop
    // reports 2 and a single pass stops at 4.
    double at = v->startOffset + (end - v->startedAt) * double(v->pitch);
    double length = double(v->clip->Length());
    if (v->loop && length > 0) return std::fmod(at, length);
    return std::min(at, length);
}

void SdlMixerBackend::Update(double deltaSeconds)
{
    double now = Now();
    // Ids are collected and erased after the loop, because erasing the current entry would
    // invalidate the iteration.
    std::vector<VoiceId> ended;
    for (auto& [id, voice] : m_voices)
    {
        if (voice.paused) continue;
        if (voice.channel < 0)
        {
            if (now >= voice.startAt && !Start(id, voice, 0)) ended.push_back(id);
            continue;
        }
        if (OwnsChannel(id, voice)) continue;
        // The pass ended (or another voice took the channel after it ended).
        if (voice.channel >= 0 && size_t(voice.channel) < m_channelOwner.size() &&
            m_channelOwner[size_t(voice.channel)] == id)
            m_channelOwner[size_t(voice.channel)] = 0;
        // Must precede the restart: a leftover partial chunk would make Start play the full clip
        // once instead of looping it.
        Release(voice);
        if (voice.loop && Start(id, voice, 0)) continue;
        ended.push_back(id);
    }
    for (VoiceId id : ended) m_voices.erase(id);
}
} // namespace engine
