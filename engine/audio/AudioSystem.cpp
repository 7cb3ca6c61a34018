#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"

namespace engine
{
namespace
{
// Content names files inside the content folder; anything that would leave it is refused.
bool StaysInsideContent(const char* kind, const std::string& resourcePath)
{
    std::filesystem::path p(resourcePath);
    bool inside = !p.empty() && !p.is_absolute() && !p.has_root_name();
    for (const auto& part : p)
        if (part == "..") inside = false;
    if (!inside) Log::Error(std::string(kind) + " \"" + resourcePath + "\" is not a path inside the content folder");
    return inside;
}
} // namespace

AudioSystem::AudioSystem(App& app) : m_app(app), m_backend(std::make_unique<NullAudioBackend>())
{
    // Before the frame's updates, so a sound started in an update has run for whole frames
    // when the next update looks at it.
    m_token = app.AddPhaseHandler(App::Phase::FrameStart, [this] { Tick(); });
}

AudioSystem::~AudioSystem() { m_app.RemovePhaseHandler(m_token); }

AudioSystem& AudioSystem::Get() { return App::Current().Service<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend)
{
    if (!backend) return;
    for (AudioSource* s : m_sources) s->ForgetVoices();
    m_backend = std::move(backend);
}

std::filesystem::path AudioSystem::ClipPath(const std::string& resourcePath)
{
    std::filesystem::path p = Application::ContentPath() / resourcePath;
    if (!p.has_extension()) p += ".wav";
    return p;
}

AudioClipPtr AudioSystem::LoadClip(const std::string& resourcePath)
{
    if (auto it = m_clips.find(resourcePath); it != m_clips.end()) return it->second;
    if (!StaysInsideContent("sound", resourcePath)) return nullptr;
    AudioClipPtr clip = AudioClip::LoadFile(ClipPath(resourcePath));
    // Broken files are not remembered: fixing the file and loading again works.
    if (clip) m_clips[resourcePath] = clip;
    return clip;
}

AudioMixerPtr AudioSystem::LoadMixer(const std::string& resourcePath)
{
    if (auto it = m_mixers.find(resourcePath); it != m_mixers.end()) return it->second;
    if (!StaysInsideContent("mixer", resourcePath)) return nullptr;
    std::filesystem::path path = Application::ContentPath() / (resourcePath + ".json");
    std::ifstream in(path);
    if (!in)
    {
        Log::Error("mixer file not found: " + path.string());
        return nullptr;
    }
    Json j = Json::parse(in, nullptr, false);
    std::string error = j.is_discarded() ? "not valid JSON" : "";
    AudioMixerPtr mixer = error.empty() ? AudioMixer::FromJson(j, resourcePath, error) : nullptr;
    if (!mixer)
    {
        Log::Error("mixer " + path.string() + " cannot be used: " + error);
        return nullptr;
    }
    m_mixers[resourcePath] = mixer;
    return mixer;
}

void AudioSystem::AddSource(AudioSource& source)
{
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end()) m_sources.push_back(&source);
}

void AudioSystem::RemoveSource(AudioSource& source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), &source), m_sources.end());
}

void AudioSystem::Tick()
{
    // Mixer fades follow real time so that a paused game (time scale 0) can still fade its sound.
    for (auto& [path, mixer] : m_mixers) mixer->Advance(Time::UnscaledDeltaTime());
    m_backend->Update(Time::DeltaTime());
    auto sources = m_sources;
    for (AudioSource* s : sources) s->Refresh();
}
} // namespace engine
