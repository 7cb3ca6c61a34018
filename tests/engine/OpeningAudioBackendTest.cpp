/*
 * Drives OpeningAudioBackend with a device whose opening the test holds back, to pin down what
 * happens before, during and after it. The opener blocks on a future until the test fulfils the
 * promise in HeldOpening. Until then the backend keeps the sounds itself, and once WaitForDevice
 * returns they are on the device or, if it could not open, go on silently. What the device saw
 * goes to a Record outside it, which can be read after the device is gone.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpeningAudioBackend.h"

using namespace engine;
using State = AudioBackend::VoiceState;

namespace
{
// A device that says which sounds reached it and on which thread it was closed.
struct RecordingDevice : NullAudioBackend
{
    struct Record
    {
        int plays = 0;
        RecordingDevice* device = nullptr;
        bool closed = false;
        std::thread::id closedOn;
    };
    explicit RecordingDevice(Record& r) : record(r) { record.device = this; }
    ~RecordingDevice() override
    {
        record.closed = true;
        // Cleared so that a test cannot follow the pointer to a device that is closed.
        record.device = nullptr;
        record.closedOn = std::this_thread::get_id();
    }
    VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop, uint64_t delay) override
    {
        ++record.plays;
        return NullAudioBackend::Play(clip, volume, pitch, loop, delay);
    }
    Record& record;
};

// 2205 samples at 22050 per second last 0.1 s, so the Update(0.2) calls below run past the end of
// the sound.
AudioClipPtr Tone() { return std::make_shared<AudioClip>("tone", 1, 22050, std::vector<int16_t>(2205, 100)); }

// An opener that waits until the test lets the device open.
struct HeldOpening
{
    std::promise<void> release;
    RecordingDevice::Record record;
    std::vector<std::string> failures;
    std::unique_ptr<OpeningAudioBackend> Start(bool succeeds)
    {
        // A shared future can be copied along with the lambda, which a plain future cannot. A
        // promise gives out its future once, so Start may be called once per HeldOpening.
        std::shared_future<void> go = release.get_future().share();
        // Both lambdas keep this, so the HeldOpening has to outlive the backend; the tests declare
        // it first, which destroys it last.
        return std::make_unique<OpeningAudioBackend>(
            [go, succeeds, this](std::string& error) -> std::unique_ptr<AudioBackend> {
                go.wait();
                if (succeeds) return std::make_unique<RecordingDevice>(record);
                error = "no card";
                return nullptr;
            },
            [this](const std::string& error) { failures.push_back(error); });
    }
};
} // namespace

// Sounds asked for while the device opens are kept, with what is asked of them meanwhile, and
// start on the device when it is there; nothing waits for it.
TEST(OpeningAudioBackendTest, SoundsAskedForWhileItOpensStartOnTheDeviceOnceItIs)
{
    HeldOpening opening;
    auto backend = opening.Start(true);
    const auto quiet = backend->Play(Tone(), 1, 1, false, 0);
    const auto held = backend->Play(Tone(), 1, 1, true, 0);
    const auto dropped = backend->Play(Tone(), 1, 1, false, 0);
    // The delay is counted in output samples: 100 times the rate is 100 s, long enough to stay
    // scheduled through the whole test.
    const auto later = backend->Play(Tone(), 1, 1, false, 100 * AudioBackend::OUTPUT_SAMPLE_RATE);
    ASSERT_TRUE(quiet && held && dropped && later);
    backend->SetVolume(quiet, 0.25f);
    backend->Pause(held);
    backend->Stop(dropped);
    backend->Update(1.0 / 60); // does not wait for the device
    EXPECT_FALSE(backend->IsSettled());
    EXPECT_EQ(backend->State(quiet), State::Playing);
    EXPECT_EQ(backend->State(held), State::Paused);
    EXPECT_EQ(backend->State(dropped), State::Stopped);
    EXPECT_EQ(backend->State(later), State::Scheduled);
    EXPECT_EQ(opening.record.plays, 0);

    opening.release.set_value();
    EXPECT_TRUE(backend->WaitForDevice());
    EXPECT_TRUE(opening.failures.empty());
    ASSERT_NE(opening.record.device, nullptr);
    EXPECT_EQ(opening.record.plays, 3) << "the stopped sound never reaches the device";
    EXPECT_EQ(backend->State(quiet), State::Playing);
    EXPECT_EQ(backend->State(held), State::Paused);
    EXPECT_EQ(backend->State(later), State::Scheduled);
    // The device's voices carry what was asked: the volume, the loop, the delay less the wait.
    const RecordingDevice& device = *opening.record.device;
    ASSERT_EQ(device.VoiceCount(), 3u);
    std::vector<const NullAudioBackend::Voice*> voices;
    // The device numbers its own voices from 1 in the order they reach it. The stopped sound took
    // no number, so voice 3 is the delayed one, which was asked for fourth.
    for (AudioBackend::VoiceId id = 1; id <= 3; ++id) voices.push_back(device.Find(id));
    ASSERT_TRUE(voices[0] && voices[1] && voices[2]);
    EXPECT_EQ(voices[0]->volume, 0.25f);
    EXPECT_TRUE(voices[1]->loop);
    EXPECT_TRUE(voices[1]->paused);
    EXPECT_LE(voices[2]->delay, 100.0);
    // The voice holds its delay in seconds: 100 less the time spent opening. The wide margin keeps
    // a slow machine from failing the test.
    EXPECT_GT(voices[2]->delay, 50.0);

    backend->Update(0.2); // the device is driven once it is there
    EXPECT_EQ(backend->State(quiet), State::Stopped);
    EXPECT_EQ(backend->State(held), State::Paused);
    backend->Resume(held);
    EXPECT_EQ(backend->State(held), State::Playing);
    // Sounds asked for from now on go straight to the device.
    const auto next = backend->Play(Tone(), 1, 1, false, 0);
    EXPECT_EQ(opening.record.plays, 4);
    EXPECT_EQ(backend->State(next), State::Playing);
}

TEST(OpeningAudioBackendTest, ADeviceThatCannotOpenIsReportedOnceAndPlaysSilently)
{
    HeldOpening opening;
    auto backend = opening.Start(false);
    const auto kept = backend->Play(Tone(), 1, 1, false, 0);
    opening.release.set_value();
    EXPECT_FALSE(backend->WaitForDevice());
    // The second call must give the same answer without reporting the failure again.
    EXPECT_FALSE(backend->WaitForDevice());
    ASSERT_EQ(opening.failures.size(), 1u);
    EXPECT_EQ(opening.failures[0], "no card");
    const auto voice = backend->Play(Tone(), 1, 1, false, 0);
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(backend->State(kept), State::Playing);
    EXPECT_EQ(backend->State(voice), State::Playing);
    // Silent voices still use up their time, so both 0.1 s sounds are over after 0.2 s.
    backend->Update(0.2);
    EXPECT_EQ(backend->State(kept), State::Stopped);
    EXPECT_EQ(backend->State(voice), State::Stopped);
}

TEST(OpeningAudioBackendTest, EndedWhileOpeningItWaitsAndClosesTheDeviceOnItsOwnThread)
{
    HeldOpening opening;
    auto backend = opening.Start(true);
    // The reset below blocks this thread until the opening has ended, so the release has to come
    // from another thread. Either may happen first.
    std::thread opener([&] { opening.release.set_value(); });
    backend.reset();
    opener.join();
    EXPECT_TRUE(opening.record.closed);
    EXPECT_EQ(opening.record.closedOn, std::this_thread::get_id());
}
