/*
 * Plays no sound but keeps the record of playback: Play stores a voice and hands back its id, the
 * setters change that stored voice, and Update moves delays and positions on and erases voices
 * that have run out. An ended voice is simply absent, so State reports it as stopped, Position
 * gives 0 and the setters do nothing.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine
{
namespace
{
// Frame times are single-precision; a clip that ends within this of the frame counts as ended
// on that frame rather than one frame late.
constexpr double END_TOLERANCE = 1e-6;
} // namespace

AudioBackend::VoiceId NullAudioBackend::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
                                             uint64_t delaySamples)
{
    if (!clip) return 0;
    // Ids count up from 1, which leaves 0 free to mean that nothing was started.
    VoiceId id = m_nextId++;
    Voice v;
    v.clip = clip;
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    v.delay = double(delaySamples) / OUTPUT_SAMPLE_RATE;
    m_voices.emplace(id, std::move(v));
    return id;
}

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId voice)
{
    // Shares the lookup with Find; dropping const is legal because m_voices itself is not const
    // here.
    return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const
{
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume)
{
    if (Voice* v = Get(voice)) v->volume = volume;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch)
{
    if (Voice* v = Get(voice)) v->pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop)
{
    if (Voice* v = Get(voice)) v->loop = loop;
}

void NullAudioBackend::Pause(VoiceId voice)
{
    if (Voice* v = Get(voice)) v->paused = true;
}

void NullAudioBackend::Resume(VoiceId voice)
{
    if (Voice* v = Get(voice)) v->paused = false;
}

void NullAudioBackend::Stop(VoiceId voice) { m_voices.erase(voice); }

AudioBackend::VoiceState NullAudioBackend::State(VoiceId voice) const
{
    const Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    if (v->paused) return VoiceState::Paused;
    return v->delay > 0 ? VoiceState::Scheduled : VoiceState::Playing;
}

double NullAudioBackend::Position(VoiceId voice) const
{
    const Voice* v = Find(voice);
    return v ? v->position : 0.0;
}

void NullAudioBackend::Update(double dt)
{
    for (auto it = m_voices.begin(); it != m_voices.end();)
    {
        Voice& v = it->second;
        double run = v.paused ? 0.0 : dt;
        // The wait uses up frame time first and the rest plays: a delay of 0.03 in a frame of 0.1
        // leaves 0.07 to move the position.
        if (v.delay > 0 && run > 0)
        {
            double waited = std::min(v.delay, run);
            v.delay -= waited;
            run -= waited;
            if (v.delay < END_TOLERANCE) v.delay = 0;
        }
        // Backwards playback lasts as long as forwards.
        v.position += run * std::fabs(double(v.pitch));
        double length = v.clip->Length();
        bool ended = false;
        if (v.delay <= 0 && v.position + END_TOLERANCE >= length)
        {
            // Keeps the overshoot so loops stay in time: a 2 second clip at 2.03 goes on from
            // 0.03. A looping clip of no length ends instead, as fmod by zero gives no usable
            // position.
            if (v.loop && length > 0) v.position = std::fmod(v.position, length);
            else ended = true;
        }
        it = ended ? m_voices.erase(it) : std::next(it);
    }
}
} // namespace engine
