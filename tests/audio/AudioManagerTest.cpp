/*
 * Exercises AudioManager from start-up to the ad hooks: channels built from mixer groups, the
 * stored switches, playback with callbacks, and volume and pause fades. Values meant for start-up
 * go into the store before StartAudio, because the switches are read there. A valid channel number
 * leads to that channel's own AudioSource, while an invalid one leads to a short-lived object at
 * the world origin, which OriginPlayers counts. Timing is checked by running frames, 60 to the
 * second, so a half-second clip or fade takes 30 frames.
 */
#include <string>
#include <vector>

#include "game/audio/ProjectAudioChannels.h"
#include "startup/Velorn.h"
#include "engine/loop/App.h"
#include "tests/audio/AudioFixture.h"

using namespace audio_tests;
using VLAudio::AudioManager;

TEST_F(AudioTest, EveryMixerGroupBecomesAChannelInMixerOrderThatSurvivesSceneLoads)
{
    AudioManager& audio = StartAudio();

    ASSERT_EQ(audio.ChannelCount(), 15);
    // Seven of the fifteen channels are listed. Of the enemy banks only the first (3) and the last
    // (12) appear; a group missing between them would shift the later numbers and fail the check.
    const std::vector<std::pair<int, std::string>> expected = {
        {AudioManager::CHANNEL_MASTER, "Master Channel (0)"},
        {AudioManager::CHANNEL_MUSIC, "Music Channel (1)"},
        {ProjectAudioChannels::CHANNEL_GENERAL, "SFX Channel (2)"},
        {ProjectAudioChannels::CHANNEL_ENEMY_BANK_1, "EnemyBank1 Channel (3)"},
        {ProjectAudioChannels::CHANNEL_ENEMY_BANK_10, "EnemyBank10 Channel (12)"},
        {ProjectAudioChannels::CHANNEL_BARREL, "Barrel Channel (13)"},
        {ProjectAudioChannels::CHANNEL_ARROW, "Arrow Channel (14)"},
    };
    for (const auto& [number, name] : expected)
    {
        VLAudio::AudioChannel* channel = audio.GetChannel(number);
        ASSERT_NE(channel, nullptr) << name;
        EXPECT_EQ(channel->Owner().Name(), name);
        EXPECT_TRUE(channel->Owner().SurvivesSceneLoads()) << name;
        ASSERT_NE(channel->GetAudioSource(), nullptr) << name;
        // The switches work through mixer snapshots, so a source routed to another channel's group
        // could be silenced by the wrong switch.
        EXPECT_EQ(channel->GetAudioSource()->OutputAudioMixerGroup(), channel->GetAudioMixerGroup()) << name;
        EXPECT_EQ(channel->GetAudioMixerGroup()->Index(), number) << name;
        EXPECT_FLOAT_EQ(channel->GetVolume(), 1.0f) << name;
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

TEST_F(AudioTest, AFreshInstallPlaysMusicAndEffects)
{
    AudioManager& audio = StartAudio();

    // No key has been stored here, so both switches must fall back to on.
    EXPECT_TRUE(audio.MusicEnabled());
    EXPECT_TRUE(audio.SFXEnabled());
    EXPECT_EQ(audio.CurrentSnapshot(), "All");
    EXPECT_EQ(m_interface->GetAudioMixer()->TargetSnapshot()->Name(), "All");
    EXPECT_GT(Source(AudioManager::CHANNEL_MUSIC).EffectiveVolume(), 0.1f);
    EXPECT_GT(Source(ProjectAudioChannels::CHANNEL_ARROW).EffectiveVolume(), 0.1f);
}

TEST_F(AudioTest, TheSwitchesSelectTheMixerStateAndEveryWriteStoresBothKeys)
{
    AudioManager& audio = StartAudio();
    struct Case
    {
        bool music, effects;
        const char* state;
        bool musicAudible, effectsAudible;
    };
    // Starting from both on, each case changes exactly one switch from the state before it, so one
    // of the two calls below writes a value that is already set.
    const Case cases[] = {
        {false, true, "SFX", false, true},
        {true, true, "All", true, true},
        {true, false, "Music", true, false},
        {false, false, "None", false, false},
    };
    for (const Case& c : cases)
    {
        std::string what = std::string("music ") + (c.music ? "on" : "off") + ", effects " + (c.effects ? "on" : "off");
        // Through the hub, as the settings pop-up does; the music switch first, as a player would.
        VLCore::Ostrel::Instance().Audio()->SetMusicEnabled(c.music);
        VLCore::Ostrel::Instance().Audio()->SetSFXEnabled(c.effects);
        EXPECT_EQ(audio.CurrentSnapshot(), c.state) << what;
        EXPECT_EQ(m_interface->GetAudioMixer()->TargetSnapshot()->Name(), c.state) << what;
        // No frames run between the switch and this check, so the new mixer state has to take
        // effect at once.
        EXPECT_EQ(Source(AudioManager::CHANNEL_MUSIC).EffectiveVolume() > 0.01f, c.musicAudible) << what;
        EXPECT_EQ(Source(ProjectAudioChannels::CHANNEL_ENEMY_BANK_1).EffectiveVolume() > 0.01f, c.effectsAudible)
            << what;
        // The default of -1 matches neither 1 nor 0, so a key that was never written fails the
        // check.
        EXPECT_EQ(m_hub.Store().GetInt(VLCore::BucketAudio::KEY_MUSIC_ENABLED, "", -1), c.music ? 1 : 0) << what;
        EXPECT_EQ(m_hub.Store().GetInt(VLCore::BucketAudio::KEY_SFX_ENABLED, "", -1), c.effects ? 1 : 0) << what;
    }
}

TEST_F(AudioTest, OneSwitchWrittenStoresTheOtherTooAndTheNextLaunchReadsThem)
{
    StartAudio().SetMusicEnabled(false);
    EXPECT_EQ(m_hub.Store().GetInt(VLCore::BucketAudio::KEY_SFX_ENABLED, "", -1), 1)
        << "the untouched switch is stored as well";

    m_hub.Restart();
    // StartAudio replaces the manager held by the fixture, so these values come from the store and
    // not from memory. A reference to the earlier manager is no longer valid after this call.
    AudioManager& relaunched = StartAudio();
    EXPECT_FALSE(relaunched.MusicEnabled());
    EXPECT_TRUE(relaunched.SFXEnabled());
    EXPECT_EQ(relaunched.CurrentSnapshot(), "SFX");
}

TEST_F(AudioTest, OnlyAStoredOneCountsAsOn)
{
    // 2 is not zero but still reads as off: the stored value is compared with 1, not tested for
    // being non-zero.
    m_hub.Store().SetInt(VLCore::BucketAudio::KEY_MUSIC_ENABLED, "", 2);
    m_hub.Store().SetInt(VLCore::BucketAudio::KEY_SFX_ENABLED, "", 1);
    AudioManager& audio = StartAudio();
    EXPECT_FALSE(audio.MusicEnabled());
    EXPECT_TRUE(audio.SFXEnabled());
}

TEST_F(AudioTest, WithoutADelegateThereAreNoChannelsEverythingPlaysAtTheOriginAndTheStoreIsNotRead)
{
    // The stored 0 would turn music off if it were read, so MusicEnabled being true below shows
    // that it was not.
    m_hub.Store().SetInt(VLCore::BucketAudio::KEY_MUSIC_ENABLED, "", 0);
    AudioManager& audio = StartAudio(nullptr);

    EXPECT_EQ(audio.ChannelCount(), 0);
    EXPECT_TRUE(audio.MusicEnabled()) << "the switches are not read without a delegate";
    EXPECT_EQ(audio.GetAudioSoundList(), nullptr);
    int calls = 0;
    // The music channel's number is normally valid, but with no channels it takes the same path as
    // an invalid one. The request to loop is dropped too, or the object would still be there after
    // the 60 frames.
    audio.Play(Clip(0.2f), AudioManager::CHANNEL_MUSIC, 0, false, true, [&] { ++calls; }, 1.0f);
    EXPECT_EQ(OriginPlayers(), 1);
    RunFrames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(OriginPlayers(), 0) << "the one-shot object goes once its clip has ended";
}

TEST_F(AudioTest, AnInvalidChannelPlaysOnceAtTheOriginAndNeverCallsBack)
{
    AudioManager& audio = StartAudio();
    // Covers the one-shot constant, the first number past the last channel, and one far outside
    // the range.
    for (int channel : {AudioManager::CHANNEL_ONESHOT, audio.ChannelCount(), 1000})
    {
        int calls = 0;
        // Each argument this path ignores is given a value that would show. A delay of 44100
        // samples is one second, so if it were kept the object would outlive the 30 frames run
        // below.
        audio.Play(Clip(0.1f), channel, 44100, true, true, [&] { ++calls; }, 2.0f);
        ASSERT_EQ(OriginPlayers(), 1) << channel;
        engine::SceneObject* player = m_app->FindObjectByName("One shot audio");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetTransform().Position(), engine::Vector3(0));
        engine::AudioSource* source = player->GetComponent<engine::AudioSource>();
        EXPECT_TRUE(source->IsPlaying()) << "the delay is ignored: it sounds at once";
        EXPECT_FALSE(source->Loop());
        EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
        RunFrames(30);
        EXPECT_EQ(calls, 0) << channel;
        EXPECT_EQ(OriginPlayers(), 0) << channel;
    }
    audio.PlayOneShot(Clip(0.1f), -1, 1.0f, 1.0f);
    EXPECT_EQ(OriginPlayers(), 1);
    // The one player counted after this call is the one-shot started just above, since no frames
    // have run to end it.
    audio.Play(VLAudio::AudioClipReference{}, -1, 0, false, false, nullptr, 1.0f);
    EXPECT_EQ(OriginPlayers(), 1) << "a reference without a clip plays nothing";
}

TEST_F(AudioTest, PlayingOnABusyChannelWithoutForceLeavesTheSoundAndItsCallback)
{
    AudioManager& audio = StartAudio();
    const int channel = ProjectAudioChannels::CHANNEL_ARROW;
    // The clips differ in length and volume, and the second call also asks for another pitch, so
    // anything the refused call changed would show on the source.
    VLAudio::AudioClipReference first = Clip(0.5f, 0.5f, "first"), second = Clip(0.3f, 1.0f, "second");
    std::vector<std::string> called;
    audio.Play(first, channel, 0, false, false, [&] { called.push_back("first"); }, 1.0f);
    RunFrames(6);
    audio.Play(second, channel, 0, false, false, [&] { called.push_back("second"); }, 1.5f);

    EXPECT_EQ(Source(channel).Clip(), first.audioClip);
    EXPECT_FLOAT_EQ(Source(channel).Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(Source(channel).Volume(), 0.5f);
    // Six frames are 0.1 seconds, so a restarted sound would be back near zero.
    EXPECT_GT(Source(channel).GetTime(), 0.09f) << "the first sound was not restarted";
    RunFrames(60);
    // The refused sound's callback is dropped with it, not kept for later.
    EXPECT_EQ(called, std::vector<std::string>{"first"});
}

TEST_F(AudioTest, AForcedRestartReportsOnlyTheNewSoundOnceOneLengthAfterItsStart)
{
    AudioManager& audio = StartAudio();
    const int channel = ProjectAudioChannels::CHANNEL_ENEMY_BANK_1;
    std::vector<std::string> called;
    audio.Play(Clip(0.5f), channel, 0, false, false, [&] { called.push_back("first"); }, 1.0f);
    // The first sound's timer is due at frame 30, which is 18 frames after the restart at frame
    // 12. The second sound is due 30 frames after the restart, so the 29 frames below pass the old
    // due time without reaching the new one.
    RunFrames(12);
    audio.Play(Clip(0.5f, 1.0f, "second"), channel, 0, true, false, [&] { called.push_back("second"); }, 1.0f);
    EXPECT_EQ(Source(channel).Clip()->Name(), "second");

    RunFrames(29);
    EXPECT_TRUE(called.empty()) << "the first sound's timer must not report the second sound early";
    RunFrames(1);
    EXPECT_EQ(called, std::vector<std::string>{"second"});
    RunFrames(60);
    EXPECT_EQ(called, std::vector<std::string>{"second"});
}

TEST_F(AudioTest, ALoopingClipCallsBackOnceAfterOneLengthAndKeepsLooping)
{
    AudioManager& audio = StartAudio();
    const int channel = AudioManager::CHANNEL_MUSIC;
    int calls = 0;
    audio.Play(Clip(0.5f), channel, 0, false, true, [&] { ++calls; }, 1.0f);

    RunFrames(29);
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    // Two more seconds are four more passes of the clip, and none of them may call back.
    RunFrames(120);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Source(channel).IsPlaying());
    EXPECT_TRUE(Source(channel).Loop());
}

TEST_F(AudioTest, PlaySetsVolumeFromTheChannelAndTheClipAndStartsAfterItsDelay)
{
    AudioManager& audio = StartAudio();
    const int channel = ProjectAudioChannels::CHANNEL_GENERAL;
    audio.GetChannel(channel)->SetVolume(0.5f);
    // Half a second of delay, counted in output samples.
    audio.Play(Clip(0.2f, 0.8f), channel, 22050, false, false, nullptr, 1.25f);

    // The channel's 0.5 times the clip's 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(Source(channel).Volume(), 0.4f);
    EXPECT_FLOAT_EQ(Source(channel).Pitch(), 1.25f);
    // 20 frames are about 0.33 seconds, inside the half-second delay; the 15 after them bring it
    // to about 0.58, past it. While it waits the source already counts as playing, so only its
    // time tells the two states apart.
    RunFrames(20);
    EXPECT_TRUE(Source(channel).IsPlaying());
    EXPECT_FLOAT_EQ(Source(channel).GetTime(), 0.0f) << "still waiting for its delayed start";
    RunFrames(15);
    EXPECT_GT(Source(channel).GetTime(), 0.0f);

    audio.Stop(channel);
    EXPECT_FALSE(Source(channel).IsPlaying());
    audio.Stop(-1);
    audio.Stop(audio.ChannelCount());
    EXPECT_TRUE(m_errors.empty()) << "stopping a channel that does not exist does nothing";
}

TEST_F(AudioTest, AMissingClipPlaysNothingOnAChannel)
{
    AudioManager& audio = StartAudio();
    const int channel = ProjectAudioChannels::CHANNEL_BARREL;
    int calls = 0;
    // Neither force nor a callback makes a difference without a clip: no voice reaches the back
    // end, and the callback is not run.
    audio.Play(VLAudio::AudioClipReference{}, channel, 0, true, false, [&] { ++calls; }, 1.0f);
    audio.PlayOneShot(VLAudio::AudioClipReference{}, channel, 1.0f, 1.0f);
    RunFrames(5);
    EXPECT_FALSE(Source(channel).IsPlaying());
    EXPECT_EQ(Backend().VoiceCount(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST_F(AudioTest, AOneShotOverlapsTheChannelsSoundAndItsPitchThenAppliesToTheChannel)
{
    AudioManager& audio = StartAudio();
    const int channel = ProjectAudioChannels::CHANNEL_GENERAL;
    audio.Play(Clip(1.0f), channel, 0, false, true, nullptr, 1.0f);
    audio.PlayOneShot(Clip(0.2f, 0.5f), channel, 0.8f, 1.5f);

    EXPECT_EQ(Backend().VoiceCount(), 2u) << "the main sound goes on under the one-shot";
    EXPECT_TRUE(Source(channel).IsPlaying());
    // The one-shot shares the channel's source, so its pitch also changes the looping sound that
    // is already playing.
    EXPECT_FLOAT_EQ(Source(channel).Pitch(), 1.5f);
    float oneShotVolume = -1;
    for (uint64_t id = 1; id <= 2; ++id)
        if (const auto* voice = Backend().Find(id); voice && !voice->loop) oneShotVolume = voice->volume;
    // The clip's 0.5 times the call's 0.8 gives 0.4, which the source's effective volume then
    // scales. The main sound loops, so the voice that does not loop is the one-shot.
    EXPECT_NEAR(oneShotVolume, 0.4f * Source(channel).EffectiveVolume(), 1e-5f);
}

TEST_F(AudioTest, AVolumeFadeReachesItsTargetExactlyAfterItsTimeAndTimeZeroIsImmediate)
{
    AudioManager& audio = StartAudio();
    const int channel = AudioManager::CHANNEL_MUSIC;
    RunFrames(1);
    VLCore::Velorn::SetChannelVolumeInTime(channel, 0.2f, 0.5f);
    RunFrames(14);
    // After 14 of the fade's 30 frames the volume is about 1 - 0.8 * 14 / 30 = 0.63, within the
    // tolerance around 0.6.
    EXPECT_NEAR(Source(channel).Volume(), 0.6f, 0.03f);
    RunFrames(16);
    // 14 and 16 frames make up the full half second, and the fade must land on its target without
    // passing it.
    EXPECT_FLOAT_EQ(Source(channel).Volume(), 0.2f);
    RunFrames(10);
    EXPECT_FLOAT_EQ(Source(channel).Volume(), 0.2f);

    VLCore::Velorn::SetChannelVolume(channel, 0.9f);
    EXPECT_FLOAT_EQ(Source(channel).Volume(), 0.9f);
    // A negative time is treated like zero, so the volume is set without a frame being run.
    audio.SetChannelVolumeInTime(channel, 0.3f, -1.0f);
    EXPECT_FLOAT_EQ(Source(channel).Volume(), 0.3f);
}

TEST_F(AudioTest, AVolumeFadeOnAChannelThatDoesNotExistIsReportedAndChangesNothing)
{
    AudioManager& audio = StartAudio();
    audio.SetChannelVolumeInTime(audio.ChannelCount(), 0.5f, 1.0f);
    audio.SetChannelVolumeInTime(-1, 0.5f, 0.0f);
    audio.PauseChannel(99, 1.0f);
    // Each of the three calls logs one error, even the one with time zero. Stop differs: it
    // ignores an unknown channel without a message.
    EXPECT_EQ(m_errors.size(), 3u);
    EXPECT_EQ(audio.GetChannel(99), nullptr);
}

TEST_F(AudioTest, APauseFadeLowersTheVolumeAtItsRateThenPausesAndTheResumeFadeBringsBackTheBaseVolume)
{
    AudioManager& audio = StartAudio();
    const int channel = ProjectAudioChannels::CHANNEL_ARROW;
    // The clip loops so that it is still sounding through fades longer than its half second.
    audio.Play(Clip(0.5f, 0.8f), channel, 0, false, true, nullptr, 1.0f);
    RunFrames(1);
    ASSERT_FLOAT_EQ(Source(channel).Volume(), 0.8f);

    audio.PauseChannel(channel, 1.0f);
    // The channel counts as paused as soon as the fade begins, while its source goes on playing
    // until the volume reaches zero.
    EXPECT_TRUE(audio.GetChannel(channel)->GetChannelPaused());
    RunFrames(30);
    // The rate is the starting volume over the fade time, 0.8 / 1.0, so half a second leaves 0.4.
    EXPECT_NEAR(Source(channel).Volume(), 0.4f, 0.02f) << "0.8 per second";
    EXPECT_TRUE(Source(channel).IsPlaying());
    RunFrames(31);
    EXPECT_FLOAT_EQ(Source(channel).Volume(), 0.0f);
    EXPECT_TRUE(Source(channel).IsPaused());
    EXPECT_FALSE(Source(channel).IsPlaying());

    audio.UnpauseChannel(channel, 1.0f);
    EXPECT_FALSE(audio.GetChannel(channel)->GetChannelPaused());
    EXPECT_TRUE(Source(channel).IsPlaying()) << "a fade up from silence resumes the source first";
    RunFrames(30);
    EXPECT_NEAR(Source(channel).Volume(), 0.5f, 0.02f);
    RunFrames(31);
    // The fade up ends at the channel's own 1.0, not at the 0.8 that playback had set, because the
    // clip's volume has no part in it.
    EXPECT_FLOAT_EQ(Source(channel).Volume(), 1.0f) << "back to the channel's base volume";
    EXPECT_TRUE(Source(channel).IsPlaying());
}

TEST_F(AudioTest, ANewPauseFadeReplacesTheRunningOneAndTimeZeroActsAtOnce)
{
    AudioManager& audio = StartAudio();
    const int channel = AudioManager::CHANNEL_MUSIC;
    audio.Play(Clip(0.5f), channel, 0, false, true, nullptr, 1.0f);
    RunFrames(1);
    audio.PauseChannel(channel, 1.0f);
    RunFrames(30);
    audio.UnpauseChannel(channel, 0.5f);
    // By now 70 frames have passed since the pause began. A pause fade still running would have
    // reached zero at frame 60 and paused the source.
    RunFrames(40);
    EXPECT_FLOAT_EQ(Source(channel).Volume(), 1.0f) << "the pause fade no longer pulls the volume down";
    EXPECT_TRUE(Source(channel).IsPlaying());

    audio.PauseChannel(channel, 0.0f);
    EXPECT_TRUE(Source(channel).IsPaused());
    audio.UnpauseChannel(channel, 0.0f);
    EXPECT_TRUE(Source(channel).IsPlaying());
}

TEST_F(AudioTest, TheAdHooksSilenceEverythingAndThenRestoreTheSwitchesState)
{
    AudioManager& audio = StartAudio();
    // With effects off, the state to come back to is "Music", so a hook that simply went back to
    // "All" would be caught.
    audio.SetSFXEnabled(false);
    audio.HandleAdStartedShow();
    EXPECT_EQ(audio.CurrentSnapshot(), "None");
    audio.HandleAdShown("interstitial");
    EXPECT_EQ(audio.CurrentSnapshot(), "Music");
    audio.MuteForAds();
    // An ad that fails to show must bring the switches' state back just as one that was shown
    // does.
    audio.HandleAdFailedShow();
    EXPECT_EQ(audio.CurrentSnapshot(), "Music");
}
