/*
 * Follows haptic requests from their source to a recorded pulse. A direct request, a tap or a
 * burst goes through the manager, which lets it pass only with device support and the stored
 * switch on, and it ends in the static pulse record of HapticsAndroid that the tests read back.
 * Each test starts the service itself with StartHaptics, because the memory size that decides
 * support has to be set before that. The burst tests step frames and read the engine clock instead
 * of waiting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "startup/OstrelHapticsAccess.h"
#include "startup/Velorn.h"
#include "core/save/BucketHaptic.h"
#include "engine/device/Application.h"
#include "engine/loop/Time.h"
#include "haptics/HapticsAndroid.h"
#include "haptics/HapticsManager.h"
#include "tests/support/SaveHub.h"
#include "tests/support/TapFixture.h"
#include "tests/support/TestApp.h"

using VLHaptics::HapticsAndroid;
using VLHaptics::HapticsManager;
using HapticType = VLHaptics::HapticsManager::HapticType;

namespace
{
// The haptics service as start-up makes it (its own object "Haptics", reached through the hub),
// on a device with memory enough to count as supporting haptics.
class HapticsTest : public testing_support::AppTest
{
protected:
    // The memory size and the pulse record are static, so values left by an earlier test in the
    // same process would leak in if they were not set afresh here. 4096 lies well above the 1024
    // at which support begins.
    void SetUp() override
    {
        AppTest::SetUp();
        engine::Device::SetSystemMemorySizeMB(4096);
        HapticsAndroid::ResetPulses();
        m_hub.Start();
        m_taps.Start();
    }
    // The hub stops while the app of the base fixture is still up, so AppTest::TearDown has to
    // come last.
    void TearDown() override
    {
        m_hub.Stop();
        engine::Device::SetSystemMemorySizeMB(-1);
        AppTest::TearDown();
    }
    // The component is initialised before the hub gets it, so nobody can reach a half-prepared
    // manager through Ostrel or Velorn. The returned reference is good only until the owner object
    // is destroyed.
    HapticsManager& StartHaptics()
    {
        engine::SceneObject& object = engine::SceneObject::Create("Haptics");
        m_app->KeepAcrossSceneLoads(object);
        HapticsManager& manager = object.AddComponent<HapticsManager>();
        manager.Initialise();
        VLCore::Ostrel::Instance().InitialiseHapticsOstrel(&manager);
        return manager;
    }
    int Pulses() const { return HapticsAndroid::PulsesPerformed(); }

    testing_support::SaveHub m_hub;
    testing_support::TapFixture m_taps;
};
} // namespace

TEST_F(HapticsTest, SupportStartsAboveAThousandAndTwentyThreeMegabytes)
{
    struct Case
    {
        int megabytes;
        bool supported;
    };
    // 1023 and 1024 pin the boundary from both sides; 512 and 8192 show that it is a threshold and
    // not one matching value.
    for (const Case& c : {Case{1024, true}, Case{1023, false}, Case{512, false}, Case{8192, true}})
    {
        engine::Device::SetSystemMemorySizeMB(c.megabytes);
        HapticsAndroid::ResetPulses();
        HapticsAndroid android;
        EXPECT_EQ(android.IsSupported(), c.supported) << c.megabytes;

        HapticsManager& manager = StartHaptics();
        EXPECT_EQ(manager.Supported(), c.supported) << c.megabytes;
        VLCore::Velorn::TriggerHaptics(HapticType::HEAVY);
        EXPECT_EQ(Pulses(), c.supported ? 1 : 0) << c.megabytes;
        // The next case's manager is a new one.
        m_app->DestroyImmediate(manager.Owner());
        // The hub instance is shared by the cases, so it is cleared between them, and the save hub
        // that SetUp started has to be started again afterwards.
        VLCore::Ostrel::Instance().Clear();
        m_hub.Start();
    }
}

TEST_F(HapticsTest, EveryTypeGivesTheSameVirtualKeyFeedback)
{
    StartHaptics();
    // The record must hold exactly eight equal entries, so a type that was dropped fails on the
    // length and one mapped to another constant fails on the value.
    for (int type = 0; type <= 7; ++type) VLCore::Ostrel::Instance().Haptics()->Trigger(HapticType(type));
    EXPECT_EQ(HapticsAndroid::PerformedFeedback(), std::vector<int>(8, HapticsAndroid::VIRTUAL_KEY));
}

TEST_F(HapticsTest, TheSwitchIsReadFromTheStoreEveryTimeAndOffSilencesRequestsAndTaps)
{
    HapticsManager& manager = StartHaptics();
    m_taps.MakeElement("Play", {300, 300}, true);
    RunFrames(1);
    EXPECT_TRUE(manager.Enabled()) << "on by default";

    // Writes to the store directly, without telling the manager: a value it had cached at start
    // would still read as on here.
    m_hub.Store().SetInt(VLCore::BucketHaptic::KEY_HAPTIC_ENABLED, "", 0);
    EXPECT_FALSE(manager.Enabled());
    EXPECT_FALSE(VLCore::Ostrel::Instance().Haptics()->GetEnabled());
    // Three routes are tried while the switch is off: through the hub, on the manager itself, and
    // by a tap on an interactive element, which needs frames to be processed. A single total of 0
    // covers them.
    VLCore::Velorn::TriggerHaptics(HapticType::MEDIUM);
    manager.Trigger(HapticType::SUCCESS);
    m_taps.QueueTap({300, 300});
    RunFrames(2);
    EXPECT_EQ(Pulses(), 0);

    VLCore::Ostrel::Instance().Haptics()->SetEnabled(true);
    // The fallback of -1 differs from both 0 and 1, so a missing key cannot pass for a stored
    // setting.
    EXPECT_EQ(m_hub.Store().GetInt(VLCore::BucketHaptic::KEY_HAPTIC_ENABLED, "", -1), 1);
    VLCore::Velorn::TriggerHaptics(HapticType::MEDIUM);
    EXPECT_EQ(Pulses(), 1);
}

TEST_F(HapticsTest, ATapOnAControlGivesOneSelectionPulseUnlessTaggedOrNotInteractive)
{
    StartHaptics();
    m_taps.MakeElement("Play", {300, 300}, true);
    m_taps.MakeElement("Still", {300, 600}, true, HapticsManager::DONT_TRIGGER_HAPTIC_TAG);
    m_taps.MakeElement("Picture", {300, 900}, false);
    RunFrames(1);
    struct Case
    {
        const char* what;
        engine::Vector2 at;
        int pulses;
    };
    const Case cases[] = {
        {"a button", {300, 300}, 1},
        {"a button tagged to stay still", {300, 600}, 0},
        {"an image with no control", {300, 900}, 0},
        {"empty screen", {800, 1500}, 0},
    };
    for (const Case& c : cases)
    {
        // Resetting for each row keeps the counts independent, and the three frames leave room for
        // a second, late pulse to show up as a failure.
        HapticsAndroid::ResetPulses();
        m_taps.QueueTap(c.at);
        RunFrames(3);
        EXPECT_EQ(Pulses(), c.pulses) << c.what;
    }
}

TEST_F(HapticsTest, AnUnsupportedDeviceIgnoresTapsToo)
{
    // One megabyte short of support, set before the manager is made. The element and the tap are
    // the ones that give a pulse on a supported device.
    engine::Device::SetSystemMemorySizeMB(1023);
    StartHaptics();
    m_taps.MakeElement("Play", {300, 300}, true);
    RunFrames(1);
    m_taps.QueueTap({300, 300});
    RunFrames(3);
    EXPECT_EQ(Pulses(), 0);
}

TEST_F(HapticsTest, ABurstGivesItsPulsesEachFollowedByARandomPauseBelowTheGap)
{
    HapticsManager& manager = StartHaptics();
    for (bool realTime : {false, true})
    {
        HapticsAndroid::ResetPulses();
        std::vector<double> times;
        // Game time slowed down: a burst in real time must not follow it.
        engine::Time::SetTimeScale(realTime ? 0.25f : 1.0f);
        VLCore::Ostrel::Instance().Haptics()->TriggerBurst(3, 0.2f, HapticType::LIGHT, realTime);
        // Reads the clock the burst is meant to follow. At scale 0.25 a burst wrongly tied to game
        // time could stretch a pause of nearly 0.2 seconds to nearly 0.8 real seconds, past the
        // bound below.
        auto now = [realTime] { return realTime ? engine::Time::RealtimeAsDouble() : engine::Time::TimeAsDouble(); };
        const double start = now();
        int seen = 0;
        for (int frame = 0; frame < 120; ++frame)
        {
            // Runs before the frame is stepped, so a pulse given inside TriggerBurst itself is
            // stamped with exactly the start time. Catching up in a loop also records several
            // pulses that fall in one frame.
            for (; seen < Pulses(); ++seen) times.push_back(now());
            RunFrames(1);
        }
        for (; seen < Pulses(); ++seen) times.push_back(now());
        ASSERT_EQ(times.size(), 3u) << (realTime ? "real time" : "game time");
        EXPECT_DOUBLE_EQ(times[0], start) << "the first pulse comes at once";
        // Each pause lasts less than the gap (plus the frame it ends in).
        for (size_t i = 1; i < times.size(); ++i) EXPECT_LE(times[i] - times[i - 1], 0.2 + 1.0 / 60 + 1e-9);
        // Two pauses and the two frames they end in: 0.4 + 2/60, about 0.433 seconds.
        EXPECT_LE(times[2] - times[0], 0.4 + 2.0 / 60 + 1e-9);
    }
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(manager.Owner().Name(), "Haptics");
}

TEST_F(HapticsTest, ABurstStopsWithItsObjectAndAGoneManagerIgnoresRequests)
{
    HapticsManager& manager = StartHaptics();
    manager.TriggerBurst(50, 0.2f, HapticType::LIGHT, false);
    RunFrames(10);
    EXPECT_GE(Pulses(), 1);
    // Destruction takes effect at the end of the frame, which may still pulse once.
    m_app->Destroy(manager.Owner());
    RunFrames(1);
    const int sofar = Pulses();
    // Proves the burst was cut short and not already complete; otherwise the unchanged count over
    // the next 120 frames would show nothing.
    EXPECT_LT(sofar, 50);
    RunFrames(120);
    EXPECT_EQ(Pulses(), sofar);
    EXPECT_NE(VLCore::Ostrel::Instance().Haptics(), nullptr);
    VLCore::Velorn::TriggerHaptics(HapticType::LIGHT);
    EXPECT_EQ(Pulses(), sofar) << "the hub holds the manager weakly: a gone manager does nothing";
}
