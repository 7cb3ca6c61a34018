/*
 * Turns a mixer's JSON description into groups, snapshots and exposed parameters, and works out
 * how loud a group is at the moment. FromJson keeps m_groups, m_authored and the snapshots' volume
 * lists in step, so one group index serves them all. Current volumes are computed on request:
 * GroupVolume takes an override if there is one, else the blend from m_from to m_target, whose
 * clock Advance moves. GroupGain then multiplies up the chain of parents. The codecs at the end
 * resolve content references through Load, so they share the instances the audio system keeps.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"

namespace engine
{
float AudioMixerGroup::Volume() const { return m_mixer->GroupVolume(m_index); }
float AudioMixerGroup::Gain() const { return m_mixer->GroupGain(m_index); }

void AudioMixerSnapshot::TransitionTo(float seconds) const { m_mixer->TransitionToSnapshot(*this, seconds); }

namespace
{
// The finite check comes after narrowing to float, so a JSON number such as 1e300, which ends up
// infinite, is refused too. On false, out may already hold the refused value.
bool ReadVolume(const Json& j, float& out)
{
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}
} // namespace

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const Json& j, const std::string& name, std::string& error)
{
    // A shared_ptr has to own the mixer from the start, because FindSnapshot, used further down,
    // calls shared_from_this, which throws on an unowned object.
    auto mixer = std::make_shared<AudioMixer>();
    mixer->m_name = name;
    if (!j.is_object() || !j.contains("groups") || !j["groups"].is_array() || j["groups"].empty())
    {
        error = "a mixer needs a non-empty list \"groups\"";
        return nullptr;
    }
    // Holds just the groups read so far. A parent therefore has a lower index than its child,
    // which rules out cycles and lets the walk in GroupGain end.
    std::map<std::string, int> byName;
    for (const Json& g : j["groups"])
    {
        int index = int(mixer->m_groups.size());
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string() || g["name"].get<std::string>().empty())
        {
            error = "group " + std::to_string(index) + " needs a \"name\"";
            return nullptr;
        }
        std::string groupName = g["name"].get<std::string>();
        if (byName.count(groupName))
        {
            error = "group \"" + groupName + "\" appears twice";
            return nullptr;
        }
        float volume = 0;
        if (g.contains("volume") && !ReadVolume(g["volume"], volume))
        {
            error = "group \"" + groupName + "\": \"volume\" must be a number of decibels";
            return nullptr;
        }
        int parent = -1;
        if (index > 0)
        {
            parent = 0;
            if (g.contains("parent"))
            {
                // A parent that is not a string takes the same route as an unknown name and gets
                // the same error.
                auto p = g["parent"].is_string() ? byName.find(g["parent"].get<std::string>()) : byName.end();
                if (p == byName.end())
                {
                    error = "group \"" + groupName + "\": its parent must be a group listed before it";
                    return nullptr;
                }
                parent = p->second;
            }
        }
        else if (g.contains("parent"))
        {
            error = "the first group is the master group and has no parent";
            return nullptr;
        }
        // The parent's path is already complete here. "Master", then "SFX" without a parent, then
        // "Enemy" under "SFX" give "Master", "Master/SFX" and "Master/SFX/Enemy".
        std::string path = parent < 0 ? groupName : mixer->m_groups[size_t(parent)]->Path() + "/" + groupName;
        mixer->m_groups.push_back(std::make_unique<AudioMixerGroup>(*mixer, groupName, path, index, parent));
        mixer->m_authored.push_back(volume);
        byName[groupName] = index;
    }

    if (j.contains("snapshots"))
    {
        if (!j["snapshots"].is_array())
        {
            error = "\"snapshots\" must be a list";
            return nullptr;
        }
        for (const Json& s : j["snapshots"])
        {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            {
                error = "snapshot " + std::to_string(mixer->m_snapshots.size()) + " needs a \"name\"";
                return nullptr;
            }
            std::string snapshotName = s["name"].get<std::string>();
            // Starts from the authored volumes of all groups, so the list has an entry per group
            // even if the snapshot names few. With authored {0, -3} and "volumes" {"Music": -10}
            // for group 1, the result is {0, -10}.
            std::vector<float> volumes = mixer->m_authored;
            if (s.contains("volumes"))
            {
                if (!s["volumes"].is_object())
                {
                    error = "snapshot \"" + snapshotName + "\": \"volumes\" must map group names to decibels";
                    return nullptr;
                }
                for (auto it = s["volumes"].begin(); it != s["volumes"].end(); ++it)
                {
                    auto g = byName.find(it.key());
                    float v = 0;
                    if (g == byName.end() || !ReadVolume(*it, v))
                    {
                        error = "snapshot \"" + snapshotName + "\": \"" + it.key() +
                                "\" is not a group of this mixer with a volume in decibels";
                        return nullptr;
                    }
                    volumes[size_t(g->second)] = v;
                }
            }
            mixer->m_snapshots.push_back(std::make_unique<AudioMixerSnapshot>(*mixer, snapshotName, std::move(volumes)));
        }
    }

    if (j.contains("exposed"))
    {
        if (!j["exposed"].is_array())
        {
            error = "\"exposed\" must be a list";
            return nullptr;
        }
        for (const Json& e : j["exposed"])
        {
            // Looked up before the entry is checked, with end() standing for a malformed entry as
            // well as an unknown group, so one test below covers both.
            auto g = e.is_object() && e.contains("group") && e["group"].is_string()
                         ? byName.find(e["group"].get<std::string>())
                         : byName.end();
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || g == byName.end())
            {
                error = "each exposed parameter needs a \"name\" and the \"group\" whose volume it is";
                return nullptr;
            }
            // A repeated parameter name keeps the last group given. Two names may also share a
            // group, and then they share its override.
            mixer->m_exposed[e["name"].get<std::string>()] = g->second;
        }
    }

    mixer->m_from = mixer->m_authored;
    if (!mixer->m_snapshots.empty())
    {
        const AudioMixerSnapshot* start = mixer->m_snapshots.front().get();
        if (j.contains("startSnapshot"))
        {
            auto s = j["startSnapshot"].is_string() ? mixer->FindSnapshot(j["startSnapshot"].get<std::string>()) : nullptr;
            if (!s)
            {
                error = "\"startSnapshot\" names no snapshot of this mixer";
                return nullptr;
            }
            start = s.get();
        }
        // No target is set yet, so m_from becomes the authored volumes, and the zero duration puts
        // the start snapshot in force at once.
        mixer->TransitionToSnapshot(*start, 0);
    }
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& resourcePath)
{
    return App::Current().Service<AudioSystem>().LoadMixer(resourcePath);
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath)
{
    // The prefix is compared as plain text, not by path parts: "Master/S" matches both
    // "Master/SFX" and "Master/Speech". The returned pointers share the mixer's reference count
    // while pointing at a group, so holding one keeps the whole mixer alive.
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : m_groups)
        if (g->Path().compare(0, subPath.size(), subPath) == 0) out.emplace_back(shared_from_this(), g.get());
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name)
{
    for (auto& g : m_groups)
        if (g->Name() == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
    return nullptr;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(const std::string& name)
{
    // The first match in authored order wins when snapshots share a name.
    for (auto& s : m_snapshots)
        if (s->Name() == name) return std::shared_ptr<AudioMixerSnapshot>(shared_from_this(), s.get());
    return nullptr;
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds)
{
    // m_target is kept as a plain pointer and its volumes are read by this mixer's group indices.
    // Both are sound only for a snapshot this mixer owns.
    if (&snapshot.Mixer() != this)
    {
        Log::Error("snapshot \"" + snapshot.Name() + "\" belongs to another mixer than \"" + m_name + "\"");
        return;
    }
    // Start from where the snapshots have the groups now, so a transition begun in the middle of
    // another carries on smoothly.
    std::vector<float> now(m_groups.size());
    // Halfway from 0 to -20 dB, the new blend starts at -10. Overrides play no part here; they
    // stay in front of the blend until ClearFloat.
    for (size_t i = 0; i < m_groups.size(); ++i)
    {
        float t = m_duration <= 0 ? 1.0f : std::min(m_elapsed / m_duration, 1.0f);
        now[i] = m_target ? m_from[i] + (m_target->Volumes()[i] - m_from[i]) * t : m_authored[i];
    }
    // Replaced only after the loop, which still reads the old m_from, m_target and timing.
    m_from = std::move(now);
    m_target = &snapshot;
    m_elapsed = 0;
    m_duration = seconds > 0 ? seconds : 0;
}

bool AudioMixer::SetFloat(const std::string& name, float value)
{
    auto it = m_exposed.find(name);
    if (it == m_exposed.end()) return false;
    // Stored per group, not per parameter name, and in decibels. The blend keeps running
    // underneath.
    m_overrides[it->second] = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const
{
    auto it = m_exposed.find(name);
    if (it == m_exposed.end()) return false;
    // Gives the volume in force now, so without an override this is the snapshot blend or the
    // authored value. An unknown name leaves value untouched.
    value = GroupVolume(it->second);
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name)
{
    auto it = m_exposed.find(name);
    if (it == m_exposed.end()) return false;
    // The group goes straight to wherever the blend has got to by now. Clearing a parameter that
    // was never set also returns true.
    m_overrides.erase(it->second);
    return true;
}

float AudioMixer::GroupVolume(int index) const
{
    if (index < 0 || size_t(index) >= m_groups.size()) return SILENCE_DB;
    if (auto o = m_overrides.find(index); o != m_overrides.end()) return o->second;
    if (!m_target) return m_authored[size_t(index)];
    // A zero duration counts as finished, which avoids dividing by zero. The cap is needed because
    // Advance can carry m_elapsed past m_duration.
    float t = m_duration <= 0 ? 1.0f : std::min(m_elapsed / m_duration, 1.0f);
    float from = m_from[size_t(index)], to = m_target->Volumes()[size_t(index)];
    // Blends evenly in decibels, not in linear gain: from -80 to 0 over 2 seconds, after 0.5
    // seconds t is 0.25 and the result -60. The finished case returns the target exactly, without
    // rounding.
    return t >= 1.0f ? to : from + (to - from) * t;
}

float AudioMixer::GroupGain(int index) const
{
    float gain = 1.0f;
    // Adding decibels is multiplying gains: a group at -20 under a master at -20 gets 0.1 * 0.1 =
    // 0.01. A silent group anywhere in the chain makes the result 0. The master's parent index of
    // -1 ends the walk.
    for (int i = index; i >= 0 && size_t(i) < m_groups.size(); i = m_groups[size_t(i)]->ParentIndex())
        gain *= DecibelsToGain(GroupVolume(i));
    return gain;
}

float AudioMixer::DecibelsToGain(float db)
{
    // The cut gives true silence; the formula alone would leave 0.0001 at -80. Otherwise 20 dB is
    // a factor of ten in amplitude, so -20 gives 0.1 and 0 gives 1.
    if (db <= SILENCE_DB) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

void AudioMixer::Advance(float seconds)
{
    // The clock stops once the blend is over, so a mixer at rest does not keep counting.
    if (m_target && m_elapsed < m_duration) m_elapsed += seconds;
}

namespace
{
// {"mixer": PATH, KEY: NAME}: the named member of that mixer, or a failure reported through ctx.
template <typename P>
void ReadMixerMember(const Json& j, P& out, LoadContext& ctx, const char* key, P (AudioMixer::*find)(const std::string&))
{
    // Emptied first, so neither null nor a failed lookup leaves an earlier reference in the field.
    out.reset();
    if (j.is_null()) return;
    if (!j.is_object() || !j.contains("mixer") || !j["mixer"].is_string() || !j.contains(key) || !j[key].is_string())
        ctx.Fail(std::string("expected {\"mixer\": resource path, \"") + key + "\": name}");
    std::string path = j["mixer"].get<std::string>(), name = j[key].get<std::string>();
    // The local pointer may go at the end of this function: the group or snapshot found shares
    // ownership of the mixer.
    AudioMixerPtr mixer = AudioMixer::Load(path);
    if (mixer) out = ((*mixer).*find)(name);
    if (!out)
        Log::Error(ContentError::Describe(ctx.file, ctx.objectPath, ctx.field,
                                          mixer ? "mixer \"" + path + "\" has no " + key + " \"" + name + "\""
                                                : "mixer \"" + path + "\" could not be loaded"));
}
} // namespace

void FieldCodec<AudioMixerPtr>::Read(const Json& j, AudioMixerPtr& out, LoadContext& ctx)
{
    out.reset();
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected the resource path of a mixer");
    // LoadMixer logs why a file cannot be used; the message below adds which object and field
    // asked for it.
    out = AudioMixer::Load(j.get<std::string>());
    if (!out)
        Log::Error(ContentError::Describe(ctx.file, ctx.objectPath, ctx.field,
                                          "mixer \"" + j.get<std::string>() + "\" could not be loaded"));
}

void FieldCodec<AudioMixerGroupPtr>::Read(const Json& j, AudioMixerGroupPtr& out, LoadContext& ctx)
{
    // The key both names the JSON entry and appears in the error text, so it has to match the
    // finder passed with it.
    ReadMixerMember(j, out, ctx, "group", &AudioMixer::FindGroup);
}

void FieldCodec<AudioMixerSnapshotPtr>::Read(const Json& j, AudioMixerSnapshotPtr& out, LoadContext& ctx)
{
    ReadMixerMember(j, out, ctx, "snapshot", &AudioMixer::FindSnapshot);
}
} // namespace engine
