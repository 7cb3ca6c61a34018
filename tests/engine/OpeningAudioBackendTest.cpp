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
        bool closed = false;
        std::thread::id closedOn;
    };
    explicit RecordingDevice(Record& r) : record(r) {}
    ~RecordingDevice() override
    {
        record.closed = true;
        record.closedOn = std::this_thread::get_id();
    }
    VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop, uint64_t delay) override
    {
        ++record.plays;
        return NullAudioBackend::Play(clip, volume, pitch, loop, delay);
    }
    Record& record;
};

AudioClipPtr Tone() { return std::make_shared<AudioClip>("tone", 1, 22050, std::vector<int16_t>(2205, 100)); }

// An opener that waits until the test lets the device open.
struct HeldOpening
{
    std::promise<void> release;
    RecordingDevice::Record record;
    std::vector<std::string> failures;
    std::unique_ptr<OpeningAudioBackend> Start(bool succeeds)
    {
        std::shared_future<void> go = release.get_future().share();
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

TEST(OpeningAudioBackendTest, TheFirstSoundWaitsForTheDeviceAndPlaysOnIt)
{
    HeldOpening opening;
    auto backend = opening.Start(true);
    // While it opens nothing waits: there is no voice yet to ask about.
    backend->Update(1.0 / 60);
    EXPECT_FALSE(backend->IsSettled());
    EXPECT_EQ(backend->State(7), State::Stopped);
    backend->Stop(7);
    std::thread opener([&] { opening.release.set_value(); });
    const auto voice = backend->Play(Tone(), 1, 1, false, 0);
    opener.join();
    EXPECT_EQ(opening.record.plays, 1) << "the sound reached the device, not a stand-in";
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(backend->State(voice), State::Playing);
    backend->Update(0.2); // the device is driven once it is there
    EXPECT_EQ(backend->State(voice), State::Stopped);
    EXPECT_TRUE(opening.failures.empty());
    EXPECT_TRUE(backend->WaitForDevice());
}

TEST(OpeningAudioBackendTest, ADeviceThatCannotOpenIsReportedOnceAndPlaysSilently)
{
    HeldOpening opening;
    auto backend = opening.Start(false);
    opening.release.set_value();
    EXPECT_FALSE(backend->WaitForDevice());
    EXPECT_FALSE(backend->WaitForDevice());
    ASSERT_EQ(opening.failures.size(), 1u);
    EXPECT_EQ(opening.failures[0], "no card");
    const auto voice = backend->Play(Tone(), 1, 1, false, 0);
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(backend->State(voice), State::Playing);
    backend->Update(0.2);
    EXPECT_EQ(backend->State(voice), State::Stopped);
}

TEST(OpeningAudioBackendTest, EndedWhileOpeningItWaitsAndClosesTheDeviceOnItsOwnThread)
{
    HeldOpening opening;
    auto backend = opening.Start(true);
    std::thread opener([&] { opening.release.set_value(); });
    backend.reset();
    opener.join();
    EXPECT_TRUE(opening.record.closed);
    EXPECT_EQ(opening.record.closedOn, std::this_thread::get_id());
}
