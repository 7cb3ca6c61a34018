#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/device/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlMixerBackend.h"
#include "tests/support/TestApp.h"

using namespace engine;
using State = AudioBackend::VoiceState;

namespace
{
// The mixer on SDL's silent device, which still plays in real time.
class MixerBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL reads this variable when its audio starts, so it has to be set before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        m_mixer = SdlMixerBackend::Open(error);
        ASSERT_TRUE(m_mixer) << error;
    }
    void TearDown() override
    {
        m_mixer.reset();
        // The environment belongs to the whole process, so a driver left set here would carry over
        // into later tests.
        unsetenv("SDL_AUDIODRIVER");
    }
    // A clip of the given length: a quiet tone, so a broken conversion would still be audible.
    static AudioClipPtr Clip(double seconds, int channels = 1, int rate = 22050)
    {
        // The length is cut to whole frames before multiplying by the channels, which keeps
        // interleaved frames complete: 0.15 s of stereo at 44100 is 6615 frames, so 13230 samples.
        std::vector<int16_t> samples(size_t(seconds * rate) * size_t(channels));
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i % 50) * 100);
        return std::make_shared<AudioClip>("tone", channels, rate, std::move(samples));
    }
    // Waits in real time, giving the back end its frame updates as a game would.
    void Wait(double seconds)
    {
        // The deadline is on the steady clock, which a change of the system time cannot move.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            m_mixer->Update(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::unique_ptr<SdlMixerBackend> m_mixer;
};
} // namespace

TEST_F(MixerBackendTest, OneShotPlaysForItsLengthThenEnds)
{
    auto voice = m_mixer->Play(Clip(0.15), 1, 1, false, 0);
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(m_mixer->State(voice), State::Playing);
    // Four times the clip's length, so a late device callback does not fail the test.
    Wait(0.6);
    EXPECT_EQ(m_mixer->State(voice), State::Stopped);
    // Ids are not reused; an unknown one reads as stopped.
    auto next = m_mixer->Play(Clip(0.15, 2, 44100), 0.5f, 1, false, 0);
    EXPECT_GT(next, voice);
    EXPECT_EQ(m_mixer->State(999999), State::Stopped);
    m_mixer->Stop(next);
    EXPECT_EQ(m_mixer->State(next), State::Stopped);
}

TEST_F(MixerBackendTest, DelayedStartWaitsItsSamples)
{
    // The delay counts output samples, not clip samples: a quarter of the output rate is 0.25 s.
    // After the 0.35 s wait the 0.2 s clip is about halfway through, clear of both its start and
    // its end at 0.45 s.
    auto voice = m_mixer->Play(Clip(0.2), 1, 1, false, AudioBackend::OUTPUT_SAMPLE_RATE / 4);
    EXPECT_EQ(m_mixer->State(voice), State::Scheduled);
    EXPECT_TRUE(m_mixer->IsPlaying(voice));
    EXPECT_EQ(m_mixer->Position(voice), 0);
    Wait(0.35);
    EXPECT_EQ(m_mixer->State(voice), State::Playing);
    EXPECT_GT(m_mixer->Position(voice), 0);
}

TEST_F(MixerBackendTest, PauseHoldsTheVoiceAndResumeGoesOn)
{
    auto voice = m_mixer->Play(Clip(0.3), 1, 1, false, 0);
    Wait(0.05);
    m_mixer->Pause(voice);
    EXPECT_EQ(m_mixer->State(voice), State::Paused);
    double at = m_mixer->Position(voice);
    Wait(0.5); // longer than the clip: a paused voice does not run out
    EXPECT_EQ(m_mixer->State(voice), State::Paused);
    EXPECT_DOUBLE_EQ(m_mixer->Position(voice), at);
    m_mixer->Resume(voice);
    EXPECT_EQ(m_mixer->State(voice), State::Playing);
    Wait(0.6);
    EXPECT_EQ(m_mixer->State(voice), State::Stopped);
}

TEST_F(MixerBackendTest, LoopsUntilToldOtherwise)
{
    auto voice = m_mixer->Play(Clip(0.1), 1, 1, true, 0);
    Wait(0.35);
    EXPECT_EQ(m_mixer->State(voice), State::Playing);
    // The position wraps with each pass, so after three and a half passes it still lies within the
    // 0.1 s clip.
    EXPECT_LT(m_mixer->Position(voice), 0.1 + 1e-6);
    m_mixer->SetLoop(voice, false);
    Wait(0.4);
    EXPECT_EQ(m_mixer->State(voice), State::Stopped);
}

TEST_F(MixerBackendTest, PitchChangesTheSpeed)
{
    auto fast = m_mixer->Play(Clip(0.4), 1, 2, false, 0);
    Wait(0.3); // 0.4 s of clip at double speed is over after 0.2 s
    EXPECT_EQ(m_mixer->State(fast), State::Stopped);
    auto slow = m_mixer->Play(Clip(0.4), 1, 1, false, 0);
    // Pitch is changed on a voice already started. At normal speed it would have ended within the
    // 0.5 s wait, so still playing shows that the change took hold.
    m_mixer->SetPitch(slow, 0.5f);
    Wait(0.5); // now 0.8 s long
    EXPECT_EQ(m_mixer->State(slow), State::Playing);
    EXPECT_EQ(m_mixer->Play(Clip(0.1), 1, 0, false, 0), 0u); // no pitch, no voice
}

TEST(MixerFallbackTest, NoDeviceLogsOneLineAndStaysSilent)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(SdlMixerBackend::Open(error));
    EXPECT_FALSE(error.empty());

    App app;
    std::vector<std::string> lines;
    int token = Log::AddListener([&](Log::Level, const std::string& text) {
        if (text.find("Audio") != std::string::npos) lines.push_back(text);
    });
    Platform::Options options;
    options.paceFrames = false;
    auto platform = Platform::Open(app, options, error);
    ASSERT_TRUE(platform) << error;
    // The device opens in the background: asking waits for the attempt to end.
    EXPECT_FALSE(platform->HasAudioDevice());
    Log::RemoveListener(token);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(lines.size(), 1u);
    // Silent, but a sound still takes its time, as on the silent back end.
    AudioBackend& backend = app.Service<AudioSystem>().Backend();
    auto voice = backend.Play(std::make_shared<AudioClip>("tone", 1, 22050, std::vector<int16_t>(2205, 100)), 1, 1, false, 0);
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(backend.State(voice), State::Playing);
    backend.Update(0.2);
    EXPECT_EQ(backend.State(voice), State::Stopped);
}
