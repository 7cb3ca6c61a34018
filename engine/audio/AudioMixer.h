#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/content/ComponentRegistry.h"

namespace engine
{
// A mixer asset: groups in their authored order with the master group first, snapshots of the
// group volumes, and parameters exposed by name. A run has one instance per asset, so every
// reference to it sees the same state. Loaded from content/PATH.json:
//   {"groups": [{"name": "Master", "volume": 0}, {"name": "Music", "parent": "Master", "volume": -3}, ...],
//    "snapshots": [{"name": "All", "volumes": {"Music": 0}}, {"name": "None", "volumes": {"Master": -80}}],
//    "startSnapshot": "All",
//    "exposed": [{"name": "MusicVolume", "group": "Music"}]}
// Volumes are in decibels (-80 and below is silence). A group's parent defaults to the master
// group and must come before it. A snapshot leaves the groups it does not name at their authored
// volume; the mixer starts in "startSnapshot" (else the first snapshot).
class AudioMixer : public std::enable_shared_from_this<AudioMixer>
{
public:
    static constexpr float SILENCE_DB = -80.0f;

    // The run's instance of the asset at a resource path; null (and a log line) when it is
    // missing or broken.
    static std::shared_ptr<AudioMixer> Load(const std::string& resourcePath);
    // Builds a mixer from its JSON description; null with the reason in error.
    static std::shared_ptr<AudioMixer> FromJson(const Json& j, const std::string& name, std::string& error);

    const std::string& Name() const { return m_name; }
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return m_groups; }
    // Groups whose path starts with subPath, in the mixer's order; "" gives every group.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath);
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name);
    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(const std::string& name);
    // The snapshot the mixer is in or moving to.
    const AudioMixerSnapshot* TargetSnapshot() const { return m_target; }

    void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds);
    // Exposed parameters. Setting one takes its group out of the snapshots' control until it
    // is cleared. False for a name the mixer does not expose.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    bool ClearFloat(const std::string& name);

    // A group's own volume now, in decibels.
    float GroupVolume(int index) const;
    // Linear gain of a group including every group above it.
    float GroupGain(int index) const;
    static float DecibelsToGain(float db);

    // Moves a transition on by this many seconds (the audio system does it every frame).
    void Advance(float seconds);

private:
    std::string m_name;
    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> m_snapshots;
    std::map<std::string, int> m_exposed;   // parameter -> group
    std::map<int, float> m_overrides;       // group -> volume set through an exposed parameter
    std::vector<float> m_from;              // group volumes when the transition began
    const AudioMixerSnapshot* m_target = nullptr;
    std::vector<float> m_authored;
    float m_elapsed = 0;
    float m_duration = 0;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;
using AudioMixerSnapshotPtr = std::shared_ptr<AudioMixerSnapshot>;

// Content forms: a mixer is its resource path ("audio/MainMixer"); a group is
// {"mixer": PATH, "group": NAME}; a snapshot is {"mixer": PATH, "snapshot": NAME}. null is none.
// A mixer, group or snapshot that cannot be found is reported and leaves the field empty.
template <> struct FieldCodec<AudioMixerPtr>
{
    static void Read(const Json& j, AudioMixerPtr& out, LoadContext& ctx);
};
template <> struct FieldCodec<AudioMixerGroupPtr>
{
    static void Read(const Json& j, AudioMixerGroupPtr& out, LoadContext& ctx);
};
template <> struct FieldCodec<AudioMixerSnapshotPtr>
{
    static void Read(const Json& j, AudioMixerSnapshotPtr& out, LoadContext& ctx);
};
} // namespace engine
