#pragma once
#include <string>

namespace engine
{
class AudioMixer;

// One group of a mixer: sources that output to it are attenuated by its volume and by those of
// the groups above it. Held through a shared pointer that keeps its mixer alive.
class AudioMixerGroup
{
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, std::string path, int index, int parent)
        : m_mixer(&mixer), m_name(std::move(name)), m_path(std::move(path)), m_index(index), m_parent(parent)
    {
    }

    AudioMixer& Mixer() const { return *m_mixer; }
    const std::string& Name() const { return m_name; }
    // Names from the master group down, separated by "/" ("Master/SFX/Enemy").
    const std::string& Path() const { return m_path; }
    // Position in the mixer's order; the master group is 0.
    int Index() const { return m_index; }
    // Index of the group above, -1 for the master group.
    int ParentIndex() const { return m_parent; }
    // The group's own volume now, in decibels.
    float Volume() const;
    // The linear gain a source on this group gets: its volume and every group's above it.
    float Gain() const;

private:
    AudioMixer* m_mixer;
    std::string m_name;
    std::string m_path;
    int m_index;
    int m_parent;
};
} // namespace engine
