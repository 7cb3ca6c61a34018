#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/loop/App.h"

namespace engine
{
class AudioSource;

// The run's audio: the back end every source plays through (silent by default), the clips and
// mixers loaded from content, and the per-frame work that moves mixer transitions on, advances
// the back end's clock and keeps every voice's volume in step with its source and mixer groups.
class AudioSystem : public AppService
{
public:
    explicit AudioSystem(App& app);
    ~AudioSystem() override;

    static AudioSystem& Get();

    AudioBackend& Backend() { return *m_backend; }
    // Swaps the back end (a device back end at start-up). Sounds on the old one end.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    AudioClipPtr LoadClip(const std::string& resourcePath);
    AudioMixerPtr LoadMixer(const std::string& resourcePath);
    // content/PATH, with ".wav" added when the path names no extension.
    static std::filesystem::path ClipPath(const std::string& resourcePath);

    // Sources register while they are live.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);

private:
    void Tick();
    App& m_app;
    int m_token = 0;
    std::unique_ptr<AudioBackend> m_backend;
    std::vector<AudioSource*> m_sources;
    std::map<std::string, AudioClipPtr> m_clips;
    std::map<std::string, AudioMixerPtr> m_mixers;
};
} // namespace engine
