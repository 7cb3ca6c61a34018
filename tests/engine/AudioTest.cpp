/*
 * Checks sound playback, mixer groups and snapshots, and the reading of WAV files, without a sound
 * device. The null back end counts its voices and moves them on with game time, so tests step
 * frames at 60 a second and know exactly when a clip must end. WAV files are built byte by byte in
 * memory, which allows valid and broken headers alike. The fixture collects logged errors, so a
 * test can check both that a failure was reported and what the text says.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "tests/support/TestApp.h"

using namespace engine;
using testing_support::AppTest;

namespace
{
// A WAV file image with the given header values, so tests can also write broken ones.
struct WavFormat
{
    // The defaults describe a valid 16-bit mono file at 44.1 kHz, so a test changes just the
    // values it is about.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int blockAlign = -1; // -1: what the format implies
    // Raw sample bytes, already in the layout that the header values describe.
    std::vector<uint8_t> data;
    int declaredDataSize = -1; // -1: the real size
    bool extraChunkFirst = false;
};

// WAV numbers are little-endian, so the low byte goes first: 44100 is 0xAC44 and is written as 44
// AC.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// Low half first, for the same byte order.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}
// Chunk names are exactly four characters with no terminator, which is why "fmt " carries a space.
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

std::vector<uint8_t> MakeWav(const WavFormat& s)
{
    // The body is built first, because the RIFF header in front of it needs its size.
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    if (s.extraChunkFirst)
    {
        // An odd-length chunk the reader must skip, padding byte included.
        PutTag(body, "LIST");
        // The size says 3 although four bytes follow: RIFF pads odd chunks to an even length and
        // does not count the padding.
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    PutTag(body, "fmt ");
    // Length of the plain PCM format block: the six fields below add up to 16 bytes.
    Put32(body, 16);
    Put16(body, s.format);
    Put16(body, s.channels);
    Put32(body, s.rate);
    // Bytes in one frame, across the channels: 2 channels of 16 bits make 4.
    uint16_t align = s.blockAlign >= 0 ? uint16_t(s.blockAlign) : uint16_t(s.channels * s.bits / 8);
    Put32(body, s.rate * align);
    Put16(body, align);
    Put16(body, s.bits);
    PutTag(body, "data");
    Put32(body, s.declaredDataSize >= 0 ? uint32_t(s.declaredDataSize) : uint32_t(s.data.size()));
    body.insert(body.end(), s.data.begin(), s.data.end());
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // This size counts what follows it, beginning with the WAVE tag. With no extra chunk that is
    // 36 bytes plus the samples.
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be loaded right after.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class AudioTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterAudioComponents();
        // The listener writes to this fixture, so TearDown has to remove it before the fixture
        // goes away.
        m_logToken = Log::AddListener([this](Log::Level level, const std::string& text) {
            if (level == Log::Level::Error) m_errors.push_back(text);
        });
    }
    void TearDown() override
    {
        Log::RemoveListener(m_logToken);
        AppTest::TearDown();
    }
    AudioSource& MakeSource(const std::string& name = "Speaker")
    {
        return SceneObject::Create(name).AddComponent<AudioSource>();
    }
    // A cast to a reference throws if another back end is running, so a test cannot go on with a
    // wrong one.
    NullAudioBackend& Backend() { return dynamic_cast<NullAudioBackend&>(AudioSystem::Get().Backend()); }
    // A silent clip of this many seconds at 44.1 kHz.
    static AudioClipPtr Clip(float seconds) { return AudioClip::Create("tone", int(seconds * 44100), 1, 44100); }

    // Error texts in the order they were logged; warnings are left out.
    std::vector<std::string> m_errors;
    int m_logToken = 0;
};

// Enemy sits below SFX, which sits below Master, while Music has no parent. A parent must be
// listed before its children, and the tests depend on this order, for example on Enemy having
// index 3. Volumes are in decibels, and each snapshot names just the groups it changes.
const char* MIXER_JSON = R"({
  "groups": [
    {"name": "Master"},
    {"name": "Music", "volume": 0},
    {"name": "SFX", "parent": "Master"},
    {"name": "Enemy", "parent": "SFX", "volume": -6}
  ],
  "snapshots": [
    {"name": "All"},
    {"name": "MusicOnly", "volumes": {"SFX": -80}},
    {"name": "Quiet", "volumes": {"Music": -20, "SFX": -20}}
  ],
  "exposed": [{"name": "MusicVolume", "group": "Music"}]
})";
} // namespace

TEST_F(AudioTest, NullBackEndPlaysForTheClipLengthInGameTime)
{
    struct Case
    {
        const char* what;
        float pitch;
        bool loop;
        // Clip length divided by pitch, times 60: 0.5 s at pitch 2 is 15 frames, and at pitch 0.5
        // it is 60.
        int framesPlaying; // at 60 frames a second; -1: still playing after five seconds
    };
    const Case cases[] = {
        {"half a second", 1.0f, false, 30},
        {"double speed", 2.0f, false, 15},
        {"half speed", 0.5f, false, 60},
        {"looping", 1.0f, true, -1},
    };
    for (const Case& c : cases)
    {
        AudioSource& source = MakeSource(c.what);
        source.SetClip(Clip(0.5f));
        source.SetPitch(c.pitch);
        source.SetLoop(c.loop);
        source.Play();
        EXPECT_TRUE(source.IsPlaying()) << c.what;
        if (c.framesPlaying < 0)
        {
            // Five seconds are ten passes of the half-second clip.
            RunFrames(300);
            EXPECT_TRUE(source.IsPlaying()) << c.what;
            EXPECT_LT(source.GetTime(), 0.5f) << c.what << ": time wraps round the clip";
        }
        else
        {
            // Stopping one frame short and then taking a single frame pins the end to an exact
            // frame, so a clip that ends early or late by one fails.
            RunFrames(c.framesPlaying - 1);
            EXPECT_TRUE(source.IsPlaying()) << c.what << ": one frame before the end";
            RunFrames(1);
            EXPECT_FALSE(source.IsPlaying()) << c.what << ": at the end";
            EXPECT_EQ(source.GetTime(), 0.0f) << c.what;
        }
        // The looping source would otherwise still hold a voice when the voices are counted at the
        // end.
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
    }
    EXPECT_EQ(Backend().VoiceCount(), 0u);
}

TEST_F(AudioTest, DelayedStartBeginsAfterItsDelay)
{
    AudioSource& bySeconds = MakeSource("seconds");
    AudioSource& bySamples = MakeSource("samples");
    for (AudioSource* s : {&bySeconds, &bySamples}) s->SetClip(Clip(0.5f));
    bySeconds.PlayDelayed(0.25f);
    // The delay is counted in samples at the output rate, not the clip's 44.1 kHz, so a quarter of
    // that rate equals 0.25 s.
    bySamples.Play(uint64_t(AudioBackend::OUTPUT_SAMPLE_RATE / 4));
    // Fifteen frames are exactly the 0.25 s delay, so the clip is about to start and its time is
    // still 0.
    RunFrames(15);
    for (AudioSource* s : {&bySeconds, &bySamples})
    {
        EXPECT_TRUE(s->IsPlaying()) << s->Name() << ": a scheduled start counts as playing";
        EXPECT_NEAR(s->GetTime(), 0.0f, 1e-6f) << s->Name() << ": nothing played during the delay";
    }
    // Six more frames are 0.1 s of sound.
    RunFrames(6);
    for (AudioSource* s : {&bySeconds, &bySamples}) EXPECT_NEAR(s->GetTime(), 0.1f, 1e-4f) << s->Name();
    // This makes 44 frames in total, one before the end.
    RunFrames(23);
    for (AudioSource* s : {&bySeconds, &bySamples}) EXPECT_TRUE(s->IsPlaying()) << s->Name();
    RunFrames(1); // 0.25 s delay + 0.5 s clip = 45 frames
    for (AudioSource* s : {&bySeconds, &bySamples}) EXPECT_FALSE(s->IsPlaying()) << s->Name();
}

TEST_F(AudioTest, OneShotsOverlapAndPauseHoldsEverything)
{
    AudioSource& source = MakeSource();
    source.SetClip(Clip(1.0f));
    source.SetVolume(0.5f);
    source.Play();
    // A one-shot gets a voice of its own with its own volume scale, and does not touch the
    // source's clip.
    source.PlayOneShot(Clip(0.25f), 0.5f);
    source.PlayOneShot(Clip(0.25f), 1.0f);
    EXPECT_EQ(Backend().VoiceCount(), 3u) << "one-shots play over the main clip and over each other";
    RunFrames(6);
    // A restart replaces the main voice instead of adding one, so the count stays at 3 and the
    // main time returns to 0.
    source.Play();
    EXPECT_EQ(Backend().VoiceCount(), 3u) << "restarting the main clip leaves the one-shots alone";

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    RunFrames(60);
    EXPECT_EQ(Backend().VoiceCount(), 3u) << "paused sounds do not run out";
    // No frame ran between the restart and the pause, so the held time is 0.
    EXPECT_EQ(source.GetTime(), 0.0f);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // The remaining 0.15 s is nine frames: eight here, and the last one below.
    RunFrames(8);
    EXPECT_EQ(Backend().VoiceCount(), 3u);
    RunFrames(1); // the one-shots had 0.15 s left after their first 0.1 s
    EXPECT_EQ(Backend().VoiceCount(), 1u);
    source.Stop();
    EXPECT_EQ(Backend().VoiceCount(), 0u);

    // Switching the source's object off silences it.
    source.PlayOneShot(Clip(1.0f));
    // Both kinds of voice are running when the object goes inactive, so the count of 0 covers the
    // one-shot as well as the main clip.
    source.Play();
    source.Owner().SetActive(false);
    EXPECT_EQ(Backend().VoiceCount(), 0u);
    source.Play();
    EXPECT_EQ(Backend().VoiceCount(), 0u) << "a switched-off source does not play";
}

TEST_F(AudioTest, MixerGroupsComeInAssetOrderAndSnapshotsBlendTheirVolumes)
{
    UseTempContent();
    WriteContent("audio/Mixer.json", nlohmann::json::parse(MIXER_JSON));
    AudioMixerPtr mixer = AudioMixer::Load("audio/Mixer");
    ASSERT_NE(mixer, nullptr);
    // The comparison is between pointers: a second load hands out the same object, so volumes
    // changed through one are seen through the other.
    EXPECT_EQ(AudioMixer::Load("audio/Mixer"), mixer) << "one instance per run";
    std::vector<std::string> names;
    // An empty text matches each of the groups, in the order of the file.
    for (auto& g : mixer->FindMatchingGroups("")) names.push_back(g->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Master", "Music", "SFX", "Enemy"}));
    EXPECT_EQ(mixer->FindGroup("Enemy")->Path(), "Master/SFX/Enemy");
    // Matches SFX itself and Enemy, whose path runs through it.
    EXPECT_EQ(mixer->FindMatchingGroups("Master/SFX").size(), 2u);

    AudioSource& music = MakeSource("music");
    music.SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
    music.SetClip(Clip(10.0f));
    music.SetLoop(true);
    // Started before the enemy source, so this is voice 1 and the enemy is voice 2 in the look-ups
    // further down.
    music.Play();
    AudioSource& enemy = MakeSource("enemy");
    enemy.SetOutputAudioMixerGroup(mixer->FindGroup("Enemy"));
    enemy.SetClip(Clip(10.0f));
    enemy.Play();
    RunFrames(1);
    // Master and SFX are still at 0 dB here, so the group's own -6 is the whole change.
    EXPECT_NEAR(enemy.EffectiveVolume(), AudioMixer::DecibelsToGain(-6), 1e-5f) << "a group's own volume applies";

    mixer->FindSnapshot("Quiet")->TransitionTo(1.0f);
    // Half of the one-second transition. Volumes move linearly in decibels, so 0 to -20 stands at
    // -10.
    RunFrames(30);
    EXPECT_NEAR(mixer->FindGroup("Music")->Volume(), -10.0f, 1e-3f) << "half-way through the transition";
    EXPECT_NEAR(mixer->FindGroup("SFX")->Volume(), -10.0f, 1e-3f);
    RunFrames(30);
    EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->Volume(), -20.0f);
    EXPECT_FLOAT_EQ(mixer->FindGroup("Enemy")->Volume(), -6.0f) << "a group the snapshot leaves out keeps its volume";
    // The transition ended with the frame before; this one runs with the final volumes before the
    // voices are read.
    RunFrames(1);
    // The voices follow: the groups above a source's group count too.
    EXPECT_NEAR(Backend().Find(1)->volume, 0.1f, 1e-5f);
    // Decibels add up along the path: SFX at -20 and Enemy at -6 give -26. For the music voice
    // above, -20 dB is a gain of 0.1.
    EXPECT_NEAR(Backend().Find(2)->volume, AudioMixer::DecibelsToGain(-26), 1e-5f);

    // A transition of 0 is immediate; silence is a gain of exactly 0.
    mixer->FindSnapshot("MusicOnly")->TransitionTo(0);
    EXPECT_EQ(mixer->TargetSnapshot()->Name(), "MusicOnly");
    // MusicOnly does not mention Music, which therefore returns to its own volume of 0 and does
    // not stay at the -20 of the snapshot before.
    EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->Volume(), 0.0f);
    // SFX at -80 and Enemy at -6 give -86 dB. The plain formula would leave a tiny gain, but the
    // result has to be exactly 0. No frame is needed for the source to see it.
    EXPECT_EQ(enemy.EffectiveVolume(), 0.0f);

    // An exposed parameter takes its group out of the snapshots' hands until it is cleared.
    float value = 1;
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -12));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -12);
    // Quiet asks for -20 on Music, but the value set through the parameter holds.
    mixer->FindSnapshot("Quiet")->TransitionTo(0);
    EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->Volume(), -12);
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    // Once cleared, the group takes the volume of the current snapshot at once, without a new
    // transition.
    EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->Volume(), -20);
    // An unknown parameter is answered with false.
    EXPECT_FALSE(mixer->SetFloat("NoSuchThing", 0));
    EXPECT_FALSE(mixer->GetFloat("NoSuchThing", value));
}

TEST_F(AudioTest, BrokenMixersAreReportedAndGiveNoMixer)
{
    // Each text has one fault, named by the label beside it.
    const std::pair<const char*, const char*> cases[] = {
        {"no groups", R"({"groups": []})"},
        {"parent listed later", R"({"groups": [{"name": "Master"}, {"name": "A", "parent": "B"}, {"name": "B"}]})"},
        {"same name twice", R"({"groups": [{"name": "Master"}, {"name": "A"}, {"name": "A"}]})"},
        {"volume as text", R"({"groups": [{"name": "Master", "volume": "loud"}]})"},
        {"snapshot names no group", R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "S", "volumes": {"X": 0}}]})"},
        {"exposed without group", R"({"groups": [{"name": "Master"}], "exposed": [{"name": "P"}]})"},
    };
    for (const auto& [what, json] : cases)
    {
        std::string error;
        // FromJson hands the reason back in the string and logs nothing, which the count of two
        // logged errors further down depends on.
        EXPECT_EQ(AudioMixer::FromJson(nlohmann::json::parse(json), "Test", error), nullptr) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    UseTempContent();
    std::filesystem::create_directories(Application::ContentPath() / "audio");
    // Written directly, because WriteContent takes parsed JSON and this text cannot be parsed.
    std::ofstream(Application::ContentPath() / "audio/Bad.json") << "{ not json";
    EXPECT_EQ(AudioMixer::Load("audio/Bad"), nullptr);
    EXPECT_EQ(AudioMixer::Load("audio/Missing"), nullptr);
    // One error for each of the two failed loads, in call order, so the first is about the
    // unreadable text.
    ASSERT_EQ(m_errors.size(), 2u);
    EXPECT_NE(m_errors[0].find("not valid JSON"), std::string::npos) << m_errors[0];
}

TEST_F(AudioTest, WavFilesRoundTrip)
{
    struct Case
    {
        const char* what;
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
        int frames;
        bool extraChunk;
    };
    const Case cases[] = {
        {"16-bit stereo", 2, 16, 22050, 11025, false},
        {"8-bit mono with a chunk to skip", 1, 8, 8000, 4000, true},
        {"16-bit mono at 48 kHz", 1, 16, 48000, 1200, true},
    };
    UseTempContent();
    for (const Case& c : cases)
    {
        WavFormat wav;
        wav.channels = c.channels;
        wav.bits = c.bits;
        wav.rate = c.rate;
        wav.extraChunkFirst = c.extraChunk;
        std::vector<int16_t> expected;
        // Runs over single samples, not frames: 11025 stereo frames are 22050 values, left and
        // right in turn.
        for (int i = 0; i < c.frames * c.channels; ++i)
        {
            if (c.bits == 8)
            {
                // The conversion to uint8_t wraps, so the bytes run through the whole range.
                uint8_t v = uint8_t(i * 7);
                wav.data.push_back(v);
                // 8-bit WAV samples are unsigned with silence at 128. Scaled to 16 bits, 0 becomes
                // -32768, 128 becomes 0 and 255 becomes 32512.
                expected.push_back(int16_t((int(v) - 128) * 256));
            }
            else
            {
                // A ramp from -20000 that wraps round at the 16-bit limit, so negative and
                // positive values, high bytes and low bytes are all exercised.
                int16_t v = int16_t(i * 37 - 20000);
                Put16(wav.data, uint16_t(v));
                expected.push_back(v);
            }
        }
        // Channels and bits together differ in each case, so no case overwrites or reloads the
        // file of another.
        std::string name = std::string("sounds/") + std::to_string(c.channels) + "_" + std::to_string(c.bits);
        WriteFile(Application::ContentPath() / (name + ".wav"), MakeWav(wav));
        AudioClipPtr clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << c.what;
        // Samples counts frames, so a stereo clip has twice as many entries in Data.
        EXPECT_EQ(clip->Samples(), c.frames) << c.what;
        EXPECT_EQ(clip->Channels(), c.channels) << c.what;
        EXPECT_EQ(clip->Frequency(), int(c.rate)) << c.what;
        EXPECT_FLOAT_EQ(clip->Length(), float(c.frames) / float(c.rate)) << c.what;
        EXPECT_EQ(clip->Data(), expected) << c.what;
    }
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(AudioTest, BrokenWavIsReportedAndYieldsNoClip)
{
    // Starts from a valid file with 400 bytes of silence and lets the caller change one thing, so
    // the rejection comes from that change.
    auto wav = [](auto change) {
        WavFormat s;
        s.data.assign(400, 0);
        change(s);
        return MakeWav(s);
    };
    std::vector<uint8_t> truncated = wav([](WavFormat&) {});
    // The header still promises 400 bytes of samples, but 300 are left.
    truncated.resize(truncated.size() - 100);
    // The data sizes keep to one fault per case: 402 bytes are 134 whole 24-bit samples and 408
    // bytes are 34 whole six-channel frames. In the last case 402 bytes are 100.5 stereo frames,
    // and that half frame is the fault.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty file", {}},
        {"not a RIFF file", std::vector<uint8_t>(64, 'x')},
        {"data cut short", truncated},
        {"floating-point samples", wav([](WavFormat& s) { s.format = 3; })},
        {"24-bit samples", wav([](WavFormat& s) { s.bits = 24; s.data.assign(402, 0); })},
        {"six channels", wav([](WavFormat& s) { s.channels = 6; s.data.assign(408, 0); })},
        {"zero sample rate", wav([](WavFormat& s) { s.rate = 0; })},
        {"block size contradicts the format", wav([](WavFormat& s) { s.blockAlign = 3; })},
        {"data ends inside a frame", wav([](WavFormat& s) { s.channels = 2; s.data.assign(402, 0); })},
    };
    for (const auto& [what, bytes] : cases)
    {
        std::string error;
        EXPECT_EQ(AudioClip::FromWav(bytes, "bad", error), nullptr) << what;
        EXPECT_FALSE(error.empty()) << what;
    }

    // Through content: the error names the file, and an object naming the sound still loads,
    // silent.
    UseTempContent();
    RegisterAudioComponents();
    WriteFile(Application::ContentPath() / "sounds/Broken.wav", truncated);
    EXPECT_EQ(AudioClip::Load("sounds/Broken"), nullptr);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("Broken.wav"), std::string::npos) << m_errors[0];
    EXPECT_EQ(AudioClip::Load("../outside"), nullptr) << "paths stay inside the content folder";

    WriteContent("scenes/Sound.json", nlohmann::json::parse(R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "m_clip": "sounds/Broken", "m_volume": 0.5}]}]})"));
    // Drops the errors of the direct loads above, so the counts below belong to the scene alone.
    m_errors.clear();
    ASSERT_NE(App().LoadSceneNow("Sound"), nullptr) << ContentLoader::LastError();
    AudioSource* source = App().FindObjectByName("Speaker")->GetComponent<AudioSource>();
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // Counted after Play, so playing a source without a clip adds no error of its own. The second
    // of the two names the object.
    ASSERT_EQ(m_errors.size(), 2u);
    EXPECT_NE(m_errors[1].find("Speaker"), std::string::npos) << "the content error says where: " << m_errors[1];
}

TEST_F(AudioTest, SourcesFromContentReachTheirMixerGroupAndPlayOnAwake)
{
    UseTempContent();
    RegisterAudioComponents();
    WriteContent("audio/Mixer.json", nlohmann::json::parse(MIXER_JSON));
    WavFormat wav;
    wav.data.assign(22050, 0); // 11025 samples: a quarter of a second
    WriteFile(Application::ContentPath() / "sounds/Click.wav", MakeWav(wav));
    WriteContent("scenes/Sound.json", nlohmann::json::parse(R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "m_clip": "sounds/Click", "m_playOnAwake": true,
          "m_outputAudioMixerGroup": {"mixer": "audio/Mixer", "group": "Enemy"}}]}]})"));
    ASSERT_NE(App().LoadSceneNow("Sound"), nullptr) << ContentLoader::LastError();
    AudioSource* source = App().FindObjectByName("Speaker")->GetComponent<AudioSource>();
    ASSERT_NE(source->OutputAudioMixerGroup(), nullptr);
    EXPECT_EQ(source->OutputAudioMixerGroup()->Name(), "Enemy");
    // The index is the zero-based place in the mixer's list, where Enemy is fourth.
    EXPECT_EQ(source->OutputAudioMixerGroup()->Index(), 3);
    // The source must share the one loaded mixer; with a separate copy, snapshot changes would not
    // reach it.
    EXPECT_EQ(&source->OutputAudioMixerGroup()->Mixer(), AudioMixer::Load("audio/Mixer").get());
    // No frame has run yet, so the sound was started by the load itself.
    EXPECT_TRUE(source->IsPlaying());
    // The quarter-second clip needs 15 frames, which leaves one to spare.
    EXPECT_TRUE(RunUntil([&] { return !source->IsPlaying(); }, 16));
}

TEST_F(AudioTest, ClipPlayedAtAPointRemovesItsObjectWhenDone)
{
    AudioSource* source = AudioSource::PlayClipAtPoint(Clip(0.5f), {1, 2, 3}, 0.25f);
    ASSERT_NE(source, nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested after the removal. The
    // plain source pointer must not be used from then on.
    Ref<SceneObject> object(&source->Owner());
    EXPECT_EQ(object->GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    EXPECT_TRUE(source->IsPlaying());
    // One frame short of the 30 that the clip lasts.
    RunFrames(29);
    EXPECT_TRUE(object);
    // One frame ends the clip, and the other leaves room for the object to be removed.
    RunFrames(2);
    EXPECT_FALSE(object) << "gone once the clip has ended";
    // Without a clip there is nothing to play, so no source is returned.
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}), nullptr);
}
