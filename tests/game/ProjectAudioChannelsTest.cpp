/*
 * Checks that the game's sound channels are bound to mixer groups by name rather than by position.
 * One test walks the channels against the shipped mixer, where numbers and groups agree. The other
 * starts the audio with a small reordered mixer, so that the resolved number has to come from the
 * name, and then asks for a group that mixer lacks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "game/audio/ProjectAudioChannels.h"
#include "tests/audio/AudioFixture.h"

using audio_tests::AudioTest;
using VLAudio::AudioManager;

namespace
{
// A mixer from text and nothing else, for mixers the game does not ship.
class MixerOnly : public AudioManager::IDelegate
{
public:
    explicit MixerOnly(const nlohmann::json& groups)
    {
        std::string error;
        m_mixer = engine::AudioMixer::FromJson({{"groups", groups}, {"snapshots", nlohmann::json::array()}}, "Test",
                                               error);
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // be used in a constructor.
        EXPECT_TRUE(m_mixer) << error;
    }
    engine::AudioMixerPtr GetAudioMixer() override { return m_mixer; }
    engine::AudioMixerSnapshotPtr GetAllSnapshot() override { return nullptr; }
    engine::AudioMixerSnapshotPtr GetNoneSnapshot() override { return nullptr; }
    engine::AudioMixerSnapshotPtr GetMusicSnapshot() override { return nullptr; }
    engine::AudioMixerSnapshotPtr GetSFXSnapshot() override { return nullptr; }
    const VLAudio::AudioSoundList* GetAudioSoundList() override { return nullptr; }

private:
    engine::AudioMixerPtr m_mixer;
};
} // namespace

TEST_F(AudioTest, TheShippedMixerPutsEveryGameChannelOnTheGroupOfItsName)
{
    AudioManager& audio = StartAudio();
    // Relies on the channel constants being consecutive from CHANNEL_GENERAL to CHANNEL_ARROW.
    for (int channel = ProjectAudioChannels::CHANNEL_GENERAL; channel <= ProjectAudioChannels::CHANNEL_ARROW; ++channel)
    {
        const std::string group = ProjectAudioChannels::GroupName(channel);
        ASSERT_FALSE(group.empty()) << channel;
        EXPECT_EQ(ProjectAudioChannels::Resolve(channel), channel) << group;
        EXPECT_EQ(audio.GetChannel(channel)->GetAudioMixerGroup()->Name(), group);
    }
    EXPECT_EQ(ProjectAudioChannels::GroupName(ProjectAudioChannels::CHANNEL_ENEMY_BANK_10), "EnemyBank10");
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

TEST_F(AudioTest, AGameChannelFollowsItsGroupByNameAndAMissingGroupIsReportedOnce)
{
    // Channel numbers follow the order of this list from 0: Master 0, Arrow 1, SFX 2, EnemyBank1
    // 3. CHANNEL_GENERAL resolves to 2, so its group is SFX.
    MixerOnly reordered(nlohmann::json::array({{{"name", "Master"}},
                                               {{"name", "Arrow"}, {"parent", "Master"}},
                                               {{"name", "SFX"}, {"parent", "Master"}},
                                               {{"name", "EnemyBank1"}, {"parent", "SFX"}}}));
    AudioManager& audio = StartAudio(&reordered);

    EXPECT_EQ(audio.FindChannel("Arrow"), 1);
    EXPECT_EQ(audio.FindChannel("NoSuchGroup"), AudioManager::CHANNEL_ONESHOT);
    EXPECT_EQ(ProjectAudioChannels::Resolve(ProjectAudioChannels::CHANNEL_ARROW), 1);
    EXPECT_EQ(ProjectAudioChannels::Resolve(ProjectAudioChannels::CHANNEL_GENERAL), 2);
    EXPECT_EQ(ProjectAudioChannels::Resolve(ProjectAudioChannels::CHANNEL_ENEMY_BANK_1), 3);
    // Numbers the game does not name pass through untouched.
    EXPECT_EQ(ProjectAudioChannels::Resolve(AudioManager::CHANNEL_MUSIC), AudioManager::CHANNEL_MUSIC);

    // Drops what was logged so far, so the count below covers the two Barrel lookups alone; the
    // second one has to stay silent.
    m_errors.clear();
    EXPECT_EQ(ProjectAudioChannels::Resolve(ProjectAudioChannels::CHANNEL_BARREL), AudioManager::CHANNEL_ONESHOT);
    EXPECT_EQ(ProjectAudioChannels::Resolve(ProjectAudioChannels::CHANNEL_BARREL), AudioManager::CHANNEL_ONESHOT);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors.front().find("\"Barrel\""), std::string::npos) << m_errors.front();
}
