/*
 * Drives the game in an X window by clicking where the interface dump places its controls, then
 * checks that switched-off sound and haptics are still off after a relaunch and that the haptics
 * row is absent at a small memory size. SetUp prepares the server and environment, Launch opens
 * the platform window on them, and TapElement turns a dumped rectangle into a mouse click. Element
 * lookups read m_platform, so they need a completed Launch. The clicks come from a separate
 * process, so frames are paced in real time to let them arrive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/ServiceSlot.h"
#include "core/save/BucketAudio.h"
#include "core/save/SaveDataManager.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiDump.h"
#include "game/screens/GameScreen.h"
#include "haptics/HapticsManager.h"
#include "tests/support/TestApp.h"
#include "tests/support/XServer.h"
#include "ui/PopUpBase.h"
#include "ui/ScreenManager.h"

using namespace engine;

namespace
{
// The shipped game in a real window on a private X server, pressed with xdotool where the
// interface dump says its controls are, as an outside tool would.
class XvfbSettingsTest : public testing_support::AppTest
{
protected:
    // The skip returns before AppTest::SetUp, so nothing is made on a machine without the tools.
    // The display variables must be set before Launch, because the window is opened under them.
    void SetUp() override
    {
        if (!testing_support::OnPath("Xvfb") || !testing_support::OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        AppTest::SetUp();
        ASSERT_TRUE(m_x.Start());
        m_useDisplay.emplace(m_x.Display());
        Project::Instance().Load();
    }
    void TearDown() override
    {
        // The window goes first, while the app it was opened on and the display settings are still
        // there.
        m_platform.reset();
        m_useDisplay.reset();
        // Replaces the size a test chose, so 4096 or 1023 does not carry over into the next test.
        Device::SetSystemMemorySizeMB(-1);
        // After a skip AppTest::SetUp has not run and m_app is null, yet GoogleTest still calls
        // TearDown.
        if (m_app) AppTest::TearDown();
    }
    // One launch of the game: a window, the first scene, the game screen up.
    void Launch()
    {
        Platform::Options options;
        options.audio = false;
        options.font = std::string(DARTLINE_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf";
        std::string error;
        m_platform = Platform::Open(App(), options, error);
        ASSERT_TRUE(m_platform) << error;
        ASSERT_NE(App().LoadSceneNow("Main"), nullptr);
        ASSERT_TRUE(RunUntil([] {
            auto* screens = VLUserInterface::ScreenManager::Instance();
            return screens && dynamic_cast<GameScreen*>(screens->GetCurrentScreen());
        }));
        // Twenty paced frames are at least 300 ms for the new window and screen to settle.
        PacedFrames(20);
    }
    // The end of a launch as the platform reports it, then the next launch on the same data.
    void Relaunch()
    {
        // Pause and quit are reported while window and app still exist. The platform is then
        // dropped before the app it was opened on, and the shared preferences are reset before the
        // new app is made. The data folder belongs to the fixture, so it outlives the relaunch.
        App().NotifyPause(true);
        App().NotifyQuit();
        m_platform.reset();
        m_app.reset();
        Preferences::ResetShared();
        m_app = std::make_unique<engine::App>();
        Launch();
    }
    // The element whose path ends with this name, from the interface dump.
    std::optional<Json> Element(const std::string& name)
    {
        Window& window = m_platform->GetWindow();
        // Rectangles are converted to window coordinates here, which is what lets TapElement hand
        // them to "mousemove --window" unchanged.
        Json dump = UiDump::Collect(App(), [&window](const Rect& r) { return window.ScreenToWindow(r); });
        for (const Json& e : dump)
        {
            std::string path = e["path"];
            // The match must begin at a path boundary: "SoundToggle" fits "Row/SoundToggle" but
            // not "Row/MySoundToggle". A name may itself contain a slash, as in
            // "SoundToggle/OnLabel". The first match in dump order wins.
            if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                (path.size() == name.size() || path[path.size() - name.size() - 1] == '/'))
                return e;
        }
        return std::nullopt;
    }
    void Xdotool(const std::string& command)
    {
        std::string line = "xdotool " + command;
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }
    void TapElement(const std::string& name)
    {
        std::optional<Json> e = Element(name);
        ASSERT_TRUE(e) << name << " is not on the interface";
        ASSERT_TRUE((*e)["reachable"].get<bool>()) << name << " is covered";
        // Aims at the centre: x 100 with width 51 gives 125.5, cut to pixel 125.
        int x = int((*e)["rect"]["x"].get<float>() + (*e)["rect"]["width"].get<float>() / 2);
        int y = int((*e)["rect"]["y"].get<float>() + (*e)["rect"]["height"].get<float>() / 2);
        Xdotool("mousemove --window " + std::to_string(m_platform->GetWindow().NativeX11Window()) + " " +
                std::to_string(x) + " " + std::to_string(y) + " click 1");
        PacedFrames(12);
    }
    std::string SwitchLabel(const std::string& toggle)
    {
        // Reads the state from which label the dump lists; if both were listed, the answer would
        // be "On".
        if (Element(toggle + "/OnLabel")) return "On";
        if (Element(toggle + "/OffLabel")) return "Off";
        return "(none)";
    }
    void PacedFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Sleeping before the step gives input from xdotool time to reach the window, so the
            // step can pick it up.
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            m_app->Step();
        }
    }
    bool PacedUntil(const std::function<bool()>& condition, int frames)
    {
        // The condition is tested before each frame and once more at the end, so a change made by
        // the last frame still counts.
        for (int i = 0; i < frames && !condition(); ++i) PacedFrames(1);
        return condition();
    }

    // Declared first and so destroyed last: the server outlives the window and the display
    // settings that depend on it.
    testing_support::XServer m_x;
    std::optional<testing_support::UseDisplay> m_useDisplay;
    std::unique_ptr<Platform> m_platform;
};
} // namespace

TEST_F(XvfbSettingsTest, SwitchesTappedInTheWindowAreKeptForTheNextLaunch)
{
    Device::SetSystemMemorySizeMB(4096); // a device that vibrates
    Launch();
    TapElement("SettingsButton");
    ASSERT_TRUE(Element("PopUpSettings"));
    EXPECT_EQ(SwitchLabel("SoundToggle"), "On");
    EXPECT_EQ(SwitchLabel("HapticsToggle"), "On");
    TapElement("SoundToggle");
    TapElement("HapticsToggle");
    EXPECT_EQ(SwitchLabel("SoundToggle"), "Off");
    TapElement("CloseButton");
    EXPECT_TRUE(PacedUntil([] { return VLCore::UI::PopUpBase::NumPopupsActive() == 0; }, 60));

    Relaunch();
    auto* store = VLCore::ServiceSlot<VLCore::SaveDataManager>::Get();
    ASSERT_NE(store, nullptr);
    // The fallback is 1, so a missing key would fail here; only a stored 0 passes.
    EXPECT_EQ(store->GetInt(VLCore::BucketAudio::KEY_SFX_ENABLED, "", 1), 0) << "\"SFX_ENABLED\":0 in the Audio bucket";
    EXPECT_FALSE(VLCore::ServiceSlot<VLHaptics::HapticsManager>::Get()->Enabled());
    TapElement("SettingsButton");
    EXPECT_EQ(SwitchLabel("SoundToggle"), "Off");
    EXPECT_EQ(SwitchLabel("HapticsToggle"), "Off");

    // Escape is the back press: the only pop-up closes.
    Xdotool("key --window " + std::to_string(m_platform->GetWindow().NativeX11Window()) + " Escape");
    EXPECT_TRUE(PacedUntil([] { return VLCore::UI::PopUpBase::NumPopupsActive() == 0; }, 60));
}

TEST_F(XvfbSettingsTest, WithoutHapticsTheRowIsHidden)
{
    // Set before Launch so that start-up already sees the small size.
    Device::SetSystemMemorySizeMB(1023);
    Launch();
    TapElement("SettingsButton");
    // Proves the pop-up is open, since otherwise the two absence checks below would pass for
    // nothing.
    ASSERT_TRUE(Element("SoundToggle"));
    EXPECT_FALSE(Element("HapticsRow"));
    EXPECT_FALSE(Element("HapticsToggle"));
}
