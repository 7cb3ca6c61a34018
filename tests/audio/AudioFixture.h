#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioChannel.h"
#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "startup/OstrelAudioAccess.h"
#include "core/save/BucketAudio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/device/Log.h"
#include "tests/support/SaveHub.h"
#include "tests/support/TestApp.h"

namespace audio_tests
{
// A headless app on the silent back end with the game's own mixer and sound list behind an
// audio interface, a save store in the hub, and an audio manager started as start-up starts it.
class AudioTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_hub.Start();
        m_logToken = engine::Log::AddListener([this](engine::Log::Level level, const std::string& text) {
            if (level == engine::Log::Level::Error) m_errors.push_back(text);
        });
        engine::SceneObject& holder = engine::SceneObject::Create("Bootstrap");
        m_interface = &holder.AddComponent<VLAudio::AudioInterface>();
        m_interface->m_audioMixer = "Audio/MainMixer";
        m_interface->m_allSnapshot = "All";
        m_interface->m_noneSnapshot = "None";
        m_interface->m_musicSnapshot = "Music";
        m_interface->m_sfxSnapshot = "SFX";
        m_interface->m_audioSoundList = "Audio/SoundList";
    }
    void TearDown() override
    {
        engine::Log::RemoveListener(m_logToken);
        m_hub.Stop();
        m_manager.reset();
        AppTest::TearDown();
    }

    // What start-up's audio step does.
    VLAudio::AudioManager& StartAudio(VLAudio::AudioManager::IDelegate* del)
    {
        m_manager = std::make_unique<VLAudio::AudioManager>();
        m_manager->Initialise(del);
        VLCore::Ostrel::Instance().InitialiseAudioOstrel(m_manager.get());
        return *m_manager;
    }
    VLAudio::AudioManager& StartAudio() { return StartAudio(m_interface); }

    engine::NullAudioBackend& Backend()
    {
        return static_cast<engine::NullAudioBackend&>(engine::AudioSystem::Get().Backend());
    }
    engine::AudioSource& Source(int channel)
    {
        engine::AudioSource* source = m_manager->GetAudioSourceForChannel(channel);
        EXPECT_NE(source, nullptr) << "channel " << channel;
        return *source;
    }
    // A silent clip of a given length in seconds (at 22050 Hz).
    static VLAudio::AudioClipReference Clip(float seconds, float volume = 1.0f, const std::string& name = "test")
    {
        return {engine::AudioClip::Create(name, int(seconds * 22050.0f), 1, 22050), volume};
    }
    // Objects made by playback at the world origin that are still sounding.
    int OriginPlayers() const
    {
        int n = 0;
        for (auto& o : m_app->Objects())
            if (o && !o->IsBeingDestroyed() && o->Name() == "One shot audio") ++n;
        return n;
    }

    testing_support::SaveHub m_hub;
    VLAudio::AudioInterface* m_interface = nullptr;
    std::unique_ptr<VLAudio::AudioManager> m_manager;
    std::vector<std::string> m_errors;
    int m_logToken = 0;
};
} // namespace audio_tests
