#pragma once
#include <string>
#include <vector>

namespace engine
{
class AudioMixer;

// A stored state of a mixer: a volume in decibels for each of its groups.
class AudioMixerSnapshot
{
public:
    AudioMixerSnapshot(AudioMixer& mixer, std::string name, std::vector<float> volumes)
        : m_mixer(&mixer), m_name(std::move(name)), m_volumes(std::move(volumes))
    {
    }

    AudioMixer& Mixer() const { return *m_mixer; }
    const std::string& Name() const { return m_name; }
    // By group index.
    const std::vector<float>& Volumes() const { return m_volumes; }
    // Blends the mixer's groups from where they are now to this state over the given seconds
    // (at once for 0 or less).
    void TransitionTo(float seconds) const;

private:
    AudioMixer* m_mixer;
    std::string m_name;
    std::vector<float> m_volumes;
};
} // namespace engine
