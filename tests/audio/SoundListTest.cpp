/*
 * Checks what AudioSoundList makes of its JSON file: the list held by the started audio service
 * must name playable clips, a list with broken entries must still load the rest, and an absent or
 * wrongly shaped list must come back as null. The first test goes through StartAudio, while the
 * other two call UseTempContent and then the static Load, so the files they write decide the
 * outcome. The three tests share one second output, the error texts in m_errors, which must name
 * exactly what went wrong.
 */
#include <string>
#include <vector>

#include "tests/audio/AudioFixture.h"

using namespace audio_tests;
using VLAudio::AudioClipReference;
using VLAudio::AudioSoundList;

TEST_F(AudioTest, TheGamesSoundListGivesEverySoundAShortMonoClip)
{
    const AudioSoundList* sounds = StartAudio().GetAudioSoundList();
    ASSERT_NE(sounds, nullptr);
    ASSERT_GE(sounds->EnemyHit.size(), 3u);
    // Holds pointers into the loaded list, with a name for the failure message; the list is not
    // changed below, so they stay valid, including those into the EnemyHit vector.
    std::vector<std::pair<std::string, const AudioClipReference*>> all = {
        {"ThrowDart", &sounds->ThrowDart},
        {"BarrelHit", &sounds->BarrelHit},
        {"Win", &sounds->Win},
        {"Lose", &sounds->Lose},
        {"Start", &sounds->Start},
        {"ButtonPositive", &sounds->ButtonPositive},
        {"ButtonNegative", &sounds->ButtonNegative},
        {"AutoButton", &sounds->AutoButton},
        {"UpgradeButton", &sounds->UpgradeButton},
        {"Talk", &sounds->Talk},
        {"NewRecord", &sounds->NewRecord},
        {"PrizeBoxCoins", &sounds->PrizeBoxCoins},
        {"PrizeBoxTopReward", &sounds->PrizeBoxTopReward},
        {"PrizeBoxKeyUnlocked", &sounds->PrizeBoxKeyUnlocked},
        {"MusicMain", &sounds->MusicMain},
        {"MusicMenu", &sounds->MusicMenu},
    };
    for (size_t i = 0; i < sounds->EnemyHit.size(); ++i)
        all.emplace_back("EnemyHit " + std::to_string(i), &sounds->EnemyHit[i]);
    for (const auto& [name, ref] : all)
    {
        // Fatal, because the lines below go through audioClip.
        ASSERT_TRUE(ref->HasClip()) << name;
        EXPECT_EQ(ref->audioClip->Channels(), 1) << name;
        EXPECT_EQ(ref->audioClip->Frequency(), 22050) << name;
        // At 22050 samples a second, more than 0.02 s means more than 441 samples and 1.0 s means
        // 22050.
        EXPECT_GT(ref->audioClip->Length(), 0.02f) << name;
        EXPECT_LE(ref->audioClip->Length(), 1.0f) << name;
        EXPECT_GT(ref->volume, 0.0f) << name;
        EXPECT_LE(ref->volume, 1.0f) << name;
        int16_t peak = 0;
        for (int16_t s : ref->audioClip->Data()) peak = std::max<int16_t>(peak, int16_t(std::abs(int(s))));
        // 8000 is about a quarter of the 16-bit full scale of 32767, so faint noise fails just as
        // plain zeros do.
        EXPECT_GT(peak, 8000) << name << " is not silent";
    }
    // The streamed part runs only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

TEST_F(AudioTest, ABrokenSoundListEntryIsReportedAndTheOthersStillLoad)
{
    UseTempContent();
    // ThrowDart and EnemyHit are valid: a null clip or a volume alone is allowed. The others each
    // break one rule: a clip that is a number, a negative volume, a path with no clip behind it, a
    // name the list does not know, and text where an object belongs.
    WriteContent("Audio/SoundList.json", {
        {"ThrowDart", {{"audioClip", nullptr}, {"volume", 0.5}}},
        {"Win", {{"audioClip", 12}}},
        {"Lose", {{"volume", -1}}},
        {"Talk", {{"audioClip", "sounds/NotThere"}, {"volume", 0.3}}},
        {"Applause", {{"audioClip", nullptr}}},
        {"EnemyHit", {{{"volume", 0.25}}, {{"volume", 0.75}}}},
        {"NewRecord", "loud"},
    });
    auto sounds = AudioSoundList::Load("Audio/SoundList");
    ASSERT_NE(sounds, nullptr);

    EXPECT_FALSE(sounds->ThrowDart.HasClip());
    EXPECT_FLOAT_EQ(sounds->ThrowDart.volume, 0.5f);
    EXPECT_FLOAT_EQ(sounds->Lose.volume, 1.0f) << "a refused entry keeps nothing of what it said";
    EXPECT_FALSE(sounds->Talk.HasClip());
    ASSERT_EQ(sounds->EnemyHit.size(), 2u);
    EXPECT_FLOAT_EQ(sounds->EnemyHit[1].volume, 0.75f);
    // Talk is looked for by its clip path, the others by their quoted entry name.
    const std::vector<std::string> named = {"\"Win\"", "\"Lose\"", "NotThere", "\"Applause\"", "\"NewRecord\""};
    for (const std::string& what : named)
    {
        bool reported = false;
        for (const std::string& e : m_errors) reported = reported || e.find(what) != std::string::npos;
        EXPECT_TRUE(reported) << what;
    }
    for (const std::string& e : m_errors)
    {
        EXPECT_EQ(e.find("ThrowDart"), std::string::npos) << e;
        EXPECT_EQ(e.find("EnemyHit"), std::string::npos) << e;
    }
}

TEST_F(AudioTest, AMissingOrUnreadableSoundListIsReported)
{
    UseTempContent();
    EXPECT_EQ(AudioSoundList::Load("Audio/SoundList"), nullptr);
    WriteContent("Audio/SoundList.json", nlohmann::json::array({1, 2}));
    EXPECT_EQ(AudioSoundList::Load("Audio/SoundList"), nullptr);
    // One error for the absent file and one for the array, which is good JSON but not an object.
    EXPECT_EQ(m_errors.size(), 2u);
}
