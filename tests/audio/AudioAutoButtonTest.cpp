/*
 * Taps points on the screen and looks for the sound list's AutoButton clip among the voices of the
 * silent back end. SetUp starts the taps and the audio before it adds the AudioAutoButton
 * component, then keeps the clip so that the tests can recognise its voices. Each test makes its
 * elements and runs a frame before the first tap.
 */
#include <string>

#include "audio/AudioAutoButton.h"
#include "tests/audio/AudioFixture.h"
#include "tests/support/TapFixture.h"

using namespace audio_tests;
using VLAudio::AudioAutoButton;

namespace
{
class AutoButtonTest : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        m_taps.Start();
        StartAudio();
        engine::SceneObject::Create("Managers").AddComponent<AudioAutoButton>();
        m_click = m_manager->GetAudioSoundList()->AutoButton.audioClip;
        ASSERT_NE(m_click, nullptr);
    }
    // Clicks the automatic sound started on the general channel by a tap at a point.
    int ClicksFromTapAt(engine::Vector2 at)
    {
        m_taps.QueueTap(at);
        int clicks = 0;
        for (int frame = 0; frame < 2; ++frame)
        {
            RunFrames(1);
            // Voices are looked up by id from 1 to 63, so a click with a higher id would be
            // missed. Position 0.0 picks out a click that has just started, so one left sounding
            // by an earlier tap is not counted again.
            for (uint64_t id = 1; id < 64; ++id)
                if (const auto* voice = Backend().Find(id); voice && voice->clip == m_click && voice->position == 0.0)
                    ++clicks;
        }
        return clicks;
    }

    testing_support::TapFixture m_taps;
    engine::AudioClipPtr m_click;
};
} // namespace

TEST_F(AutoButtonTest, APressThatSelectsAControlClicksUnlessTheControlOrTheSwitchSaysNo)
{
    m_taps.MakeElement("Play", {300, 300}, true);
    m_taps.MakeElement("Quiet", {300, 600}, true, AudioAutoButton::DONT_TRIGGER_AUTO_SOUND_TAG);
    m_taps.MakeElement("Picture", {300, 900}, false);
    RunFrames(1);

    EXPECT_EQ(ClicksFromTapAt({300, 300}), 1) << "a button";
    EXPECT_EQ(ClicksFromTapAt({300, 600}), 0) << "a button tagged to stay quiet";
    EXPECT_EQ(ClicksFromTapAt({300, 900}), 0) << "an image with no control";
    EXPECT_EQ(ClicksFromTapAt({800, 1500}), 0) << "empty screen";

    m_manager->SetSFXEnabled(false);
    EXPECT_EQ(ClicksFromTapAt({300, 300}), 0) << "effects off";
    m_manager->SetSFXEnabled(true);
    EXPECT_EQ(ClicksFromTapAt({300, 300}), 1) << "effects on again";
}

TEST_F(AutoButtonTest, TheClickIsAOneShotOnTheGeneralChannelAtFullVolume)
{
    m_taps.MakeElement("Play", {300, 300}, true);
    RunFrames(1);
    m_taps.QueueTap({300, 300});
    RunFrames(1);

    engine::AudioSource& general = Source(VLAudio::AudioManager::CHANNEL_SFX);
    EXPECT_FALSE(general.IsPlaying()) << "a one-shot, not the channel's main sound";
    float clickVolume = -1;
    // The start value of -1 stays if no click is found, and then the comparison below fails.
    for (uint64_t id = 1; id < 64; ++id)
        if (const auto* voice = Backend().Find(id); voice && voice->clip == m_click) clickVolume = voice->volume;
    const float authored = m_manager->GetAudioSoundList()->AutoButton.volume;
    // Full volume means that no further factor is applied beyond the authored volume and the
    // source's effective volume.
    EXPECT_NEAR(clickVolume, authored * general.EffectiveVolume(), 1e-5f);
}
