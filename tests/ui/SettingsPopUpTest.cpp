/*
 * Boots the shipped Main scene and works the settings pop-up mostly as a player would, by tapping
 * elements found by name through a scripted pointer. Boot waits for the game screen and then
 * registers a journal of analytics events; the tests compare that journal with the state of the
 * switches, the audio and haptics services and the preferences file. Tests that need another
 * device or safe area build a new app, clear the analytics providers and boot again. Memory size,
 * clock, network and safe area are global, so they are set back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticParameterTypes.h"
#include "analytics/AnalyticsHandler.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/BaseProvider.h"
#include "analytics/BaseSchema.h"
#include "analytics/Provider.h"
#include "audio/AudioManager.h"
#include "core/CoreEvents.h"
#include "core/ServiceSlot.h"
#include "core/save/BucketAudio.h"
#include "core/save/BucketHaptic.h"
#include "core/save/SaveDataManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/flow/GameScreenManager.h"
#include "game/screens/GameScreen.h"
#include "game/screens/StartScreen.h"
#include "game/throw/Player.h"
#include "haptics/HapticsManager.h"
#include "startup/Bootstrap.h"
#include "startup/Velorn.h"
#include "tests/support/TestApp.h"
#include "ui/PopUpBase.h"
#include "ui/PopUpInfo.h"
#include "ui/PopUpSettings.h"
#include "ui/ScreenManager.h"
#include "ui/SoundToggleWidget.h"
#include "ui/UIAnimator.h"

using VLCore::UI::PopUpBase;
using VLUserInterface::PopUpSettings;

namespace
{
// Every named event the game sends, with its "status" when it has one.
class EventJournal : public VLAnalytics::Provider
{
public:
    // The list is held by reference and belongs to the fixture, so the test can go on reading it
    // after the provider has been handed over to the analytics handler.
    explicit EventJournal(std::vector<std::string>& out) : Provider("journal"), m_out(out) {}
    void LogEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters) override
    {
        std::string line = eventName;
        // Only a status that is text is added. A sound_toggled event with status "off" becomes
        // "sound_toggled off", and an event without a status keeps its bare name.
        if (parameters)
            if (const VLCore::SaveValue* status = parameters->Find("status"))
                if (const std::string* text = status->TryGet<std::string>()) line += " " + *text;
        m_out.push_back(line);
    }

private:
    std::vector<std::string>& m_out;
};

// The shipped first scene with the game screen up, pressed through the scripted pointer.
class SettingsPopUpTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        engine::Project::Instance().Load();
        m_pointer = std::make_shared<engine::ScriptedPointer>();
        engine::Input::SetSource(m_pointer);
    }
    void TearDown() override
    {
        m_app.reset();
        // Providers are cleared through a static call and do not simply go with the app. The
        // journal refers to the events member, so it has to be gone before the fixture is.
        VLAnalytics::AnalyticsHandler::ClearProviders();
        engine::Device::SetSystemMemorySizeMB(-1);
        engine::Clock::UseSystem();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        AppTest::TearDown();
    }
    // Can be called several times in one test, once for each app that the test builds.
    void Boot()
    {
        engine::Input::SetSource(m_pointer); // the pointer of this run's input
        // A failed ASSERT in a helper returns from the helper only. The calling test goes on,
        // which is why tests check what they need again afterwards.
        ASSERT_NE(App().LoadSceneNow("Main"), nullptr);
        ASSERT_TRUE(RunUntil([&] { return Current<GameScreen>() != nullptr; }));
        RunFrames(2);
        // Registered once the game screen is up, so the journal holds no startup events and a test
        // can compare the whole list with what it triggered itself.
        VLCore::Bootstrap::Instance()->GetAnalyticsHandler()->RegisterProvider(std::make_unique<EventJournal>(events));
    }
    // Gives null both when there is no manager and when the current screen is of another type, so
    // Boot can poll it while the scene is still loading.
    template <typename T> T* Current() const
    {
        auto* screens = VLUserInterface::ScreenManager::Instance();
        return screens ? dynamic_cast<T*>(screens->GetCurrentScreen()) : nullptr;
    }
    // The newest live object of that name (the one on the pop-up opened last).
    engine::SceneObject* Find(const std::string& name) const
    {
        // Each match overwrites the one before, so the last in the list wins. Inactive objects are
        // skipped, so null can mean that the element exists but is not shown.
        engine::SceneObject* found = nullptr;
        for (const auto& o : engine::App::Current().Objects())
            if (o && o->Name() == name && !o->IsBeingDestroyed() && o->IsActiveInTree()) found = o.get();
        return found;
    }
    // A tap at the middle of a named element, as a finger would give it.
    void Tap(const std::string& name)
    {
        engine::SceneObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        // An element at x 40 with width 160 is tapped at 120. The click goes to the screen
        // position and not to the object, so whatever lies on top there receives it, even if that
        // is something else.
        engine::Rect r = engine::UiRect::ScreenRectOf(o->GetTransform());
        m_pointer->Click({r.x + r.width / 2, r.y + r.height / 2});
        // The frames let the press and the release reach the interface before the test looks at
        // the outcome.
        RunFrames(4);
    }
    PopUpSettings* Settings() const { return engine::App::Current().FindObjectOfType<PopUpSettings>(); }
    // The text "(hidden)" covers both an element that is not shown and one without a UIAnimator.
    // It differs from the empty name of an animator that has not played anything.
    std::string SwitchState(const std::string& name) const
    {
        engine::SceneObject* o = Find(name);
        auto* animator = o ? o->GetComponent<VLCore::UI::UIAnimator>() : nullptr;
        return animator ? animator->GetCurrentAnim() : "(hidden)";
    }
    std::string LabelShown(const std::string& name) const
    {
        engine::SceneObject* o = Find(name);
        if (!o) return "(hidden)";
        // Expects the switch to have children named OnLabel and OffLabel, and goes by which one is
        // visible. If both were, "On" would win.
        if (o->GetTransform().Find("OnLabel")->Owner().IsActiveInTree()) return "On";
        if (o->GetTransform().Find("OffLabel")->Owner().IsActiveInTree()) return "Off";
        return "(none)";
    }
    // Looked up on each call and not kept, because a test can replace the app and its services. A
    // manager has to be registered, so call it after Boot.
    VLAudio::AudioManager& Audio() { return *VLCore::ServiceSlot<VLAudio::AudioManager>::Get(); }

    // Shared with engine::Input, which reads the pointer while the fixture keeps scripting it.
    std::shared_ptr<engine::ScriptedPointer> m_pointer;
    std::vector<std::string> events;
};
} // namespace

TEST_F(SettingsPopUpTest, GearOpensTheSettingsOverTheGameAndTheSoundSwitchFlipsAndReports)
{
    Boot();
    engine::SceneObject* gear = Find("SettingsButton");
    ASSERT_NE(gear, nullptr);
    engine::Rect r = engine::UiRect::ScreenRectOf(gear->GetTransform());
    // Screen y grows upwards, so a high y means near the top. At 1080 x 1920 the limits are x
    // below 216, y above 1536 and a width of at least 129.6.
    EXPECT_LT(r.x, engine::Screen::Width() * 0.2f) << "top left";
    EXPECT_GT(r.y, engine::Screen::Height() * 0.8f);
    EXPECT_GE(r.width, 0.12f * engine::Screen::Width()) << "large enough for a thumb";

    Tap("SettingsButton");
    ASSERT_NE(Settings(), nullptr);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
    EXPECT_EQ(&Settings()->GetTransform().Parent()->Owner(), Find("CoreCanvas")) << "on the core canvas";
    EXPECT_EQ(SwitchState("SoundToggle"), "On");
    EXPECT_FALSE(Find("FeedbackButton") || Find("PrivacyPolicyButton"));
    // The whole list is compared, so opening the pop-up has to send this event once and nothing
    // else.
    EXPECT_EQ(events, (std::vector<std::string>{"settings_pressed"}));

    Tap("SoundToggle");
    EXPECT_FALSE(Audio().SFXEnabled());
    // The switch opens in the resting state "On". After a flip the animator reports the slide
    // towards the new side, so the expected names differ from the one above.
    EXPECT_EQ(SwitchState("SoundToggle"), "SlideOff");
    Tap("SoundToggle");
    EXPECT_TRUE(Audio().SFXEnabled());
    EXPECT_EQ(SwitchState("SoundToggle"), "SlideOn");
    EXPECT_EQ(LabelShown("SoundToggle"), "On");
    EXPECT_EQ(events, (std::vector<std::string>{"settings_pressed", "sound_toggled off", "sound_toggled on"}));

    Tap("CloseButton");
    EXPECT_TRUE(RunUntil([&] { return Settings() == nullptr; }, 60)) << "the Outro plays, then it is gone";
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(SettingsPopUpTest, HapticsRowFollowsTheDevice)
{
    struct Case
    {
        int memoryMB;
        bool rowShown;
    };
    // The two sizes lie on either side of the limit for haptics: the larger shows the row and the
    // smaller hides it.
    for (Case c : {Case{4096, true}, Case{1023, false}})
    {
        SCOPED_TRACE(c.memoryMB);
        // Set before the new app exists, so that everything created during the boot already sees
        // this size.
        engine::Device::SetSystemMemorySizeMB(c.memoryMB);
        // The old app has to be gone before the next one is made. The old journal goes too, since
        // Boot registers another on the same list and events could otherwise be logged twice.
        m_app.reset();
        VLAnalytics::AnalyticsHandler::ClearProviders();
        m_app = std::make_unique<engine::App>();
        events.clear();
        Boot();
        Tap("SettingsButton");
        ASSERT_NE(Settings(), nullptr);
        EXPECT_EQ(Find("HapticsRow") != nullptr, c.rowShown);
        // Reached through the pop-up's own field, because Find skips inactive objects and would
        // give null for the hidden row.
        auto* hapticsSwitch = Settings()->m_hapticToggle.Get();
        EXPECT_EQ(hapticsSwitch->GetCurrentAnim(), c.rowShown ? "On" : "") << "a hidden switch is not animated";
        if (!c.rowShown) continue;
        Tap("HapticsToggle");
        auto* haptics = VLCore::ServiceSlot<VLHaptics::HapticsManager>::Get();
        EXPECT_FALSE(haptics->Enabled());
        EXPECT_EQ(SwitchState("HapticsToggle"), "SlideOff");
        EXPECT_EQ(events.back(), "haptic_toggled off");
    }
}

TEST_F(SettingsPopUpTest, OpenPopUpTakesEveryPressAndTheBackPressClosesIt)
{
    Boot();
    Tap("SettingsButton");
    ASSERT_NE(Settings(), nullptr);
    // A press on the thrower's spot starts no throw while the pop-up is open.
    Player* thrower = App().FindObjectOfType<Player>();
    ASSERT_NE(thrower, nullptr);
    // The thrower stands in the world and not on the canvas, so the camera has to turn its
    // position into screen pixels for the pointer.
    engine::Vector3 at = engine::Camera::Main()->WorldToScreen(thrower->GetTransform().Position());
    // Presses on the thrower and drags 60 to the right and 160 up. The result is read while the
    // pointer is still down, because the release ends the gesture. Both uses make the same
    // movement, so a different answer can only come from the pop-up.
    auto pressThrower = [&] {
        m_pointer->PressAt({at.x, at.y}).MoveTo({at.x + 60, at.y + 160}, 8);
        RunFrames(10);
        bool drawing = thrower->IsDrawing();
        m_pointer->Release();
        RunFrames(2);
        return drawing;
    };
    EXPECT_FALSE(pressThrower()) << "the dim in front takes the press";
    // The gear is still active beneath the pop-up, so Tap finds it and clicks its position, and
    // the pop-up takes the click.
    Tap("SettingsButton"); // covered by the pop-up: no second one opens
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);

    App().NotifyBackPressed(); // Escape, or the phone's back key
    EXPECT_TRUE(RunUntil([&] { return Settings() == nullptr; }, 60));
    App().NotifyBackPressed(); // with nothing open it does nothing in play
    RunFrames(2);
    EXPECT_NE(Current<GameScreen>(), nullptr);
    EXPECT_TRUE(pressThrower()) << "the same press reaches the thrower once the pop-up is gone";
}

TEST_F(SettingsPopUpTest, StartScreenHasTheGearToo)
{
    Boot();
    // The model is only loaded, never shown, so the test can look at the start screen without
    // leaving the game screen.
    auto* model = VLUserInterface::ScreenManager::Instance()->GetScreenModel(
        GameScreenManager::GetScreenDir(GameScreenManager::ScreenID::START_SCREEN));
    engine::Transform* gear = model->GetTransform().Find("SafeArea/SettingsButton");
    ASSERT_NE(gear, nullptr);
    auto* button = gear->Owner().GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Nothing is pressed here; the wiring itself is checked. There must be exactly one binding,
    // and it has to call OnPress on the gear's own object.
    ASSERT_EQ(button->OnClick().Bindings().size(), 1u);
    EXPECT_EQ(button->OnClick().Bindings()[0].action, "OnPress");
    EXPECT_EQ(button->OnClick().Bindings()[0].target.Get(), &gear->Owner());
}

TEST_F(SettingsPopUpTest, OfflineFeedbackShowsTheInformationPopUpAndVelornCallsBackWhenItCloses)
{
    Boot();
    Tap("SettingsButton");
    // The network goes away only after the boot, so the game itself has started online.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Called on the pop-up directly, since the feedback button is not visible in this build and
    // there is nothing to tap.
    Settings()->OnEmailPressed();
    auto* info = App().FindObjectOfType<VLCore::UI::PopUpInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_bodyText->GetText(), "You are offline. Check your connection and try again.");
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    App().NotifyBackPressed();
    // Half a second is given to any close that the back press might have started, so that it would
    // show in the count.
    RunFrames(30);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2) << "with two open the back press closes neither";

    int closed = 0;
    VLCore::Velorn::ShowPopUpInfo([&] { ++closed; }, "Try later");
    // The offline message is still open, so there are two information pop-ups and the last in the
    // list is the new one. With the settings that makes three open, and closing one leaves the 2
    // expected at the end.
    auto infos = App().FindObjectsOfType<VLCore::UI::PopUpInfo>();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos.back()->m_bodyText->GetText(), "Try later");
    RunFrames(20);
    Tap("CloseButton"); // the topmost close control: the newest pop-up's
    EXPECT_TRUE(RunUntil([&] { return closed == 1; }, 60)) << "the opener is called back";
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
}

TEST_F(SettingsPopUpTest, SessionReportNamesThePopUpOverTheScreen)
{
    // The time is in milliseconds. The clock returns whatever this variable holds, so the test
    // moves time by changing it, and it is installed before Boot so that the session starts at
    // this moment.
    int64_t now = 1'800'000'000'000;
    engine::Clock::SetNow([&now] { return now; });
    Boot();
    Tap("SettingsButton");
    now += 5000; // a session longer than a second
    events.clear();
    std::vector<std::string> named;
    class Names : public VLAnalytics::Provider
    {
    public:
        explicit Names(std::vector<std::string>& out) : Provider("names"), m_out(out) {}
        void LogEventInternal(const std::string& eventName, const VLCore::SaveTable* p) override
        {
            // Keeps the session report only. The pop-up's name is looked up before the screen's,
            // so it comes first in the list if the report has one, and the check on the first
            // entry relies on that.
            if (eventName != "session_length" || !p) return;
            for (const char* key : {"pop_up_name", "screen_name"})
                if (const VLCore::SaveValue* v = p->Find(key)) m_out.push_back(std::string(key) + "=" + v->Get<std::string>());
        }

    private:
        std::vector<std::string>& m_out;
    };
    VLCore::Bootstrap::Instance()->GetAnalyticsHandler()->RegisterProvider(std::make_unique<Names>(named));
    // Pausing the app sends the session report. The list is read straight afterwards, without a
    // frame in between.
    App().NotifyPause(true);
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.front(), "pop_up_name=PopUpSettings");
}

TEST_F(SettingsPopUpTest, SoundWidgetSwitchesMusicAndEffectsTogether)
{
    Boot();
    engine::SceneObject& widget = engine::SceneObject::Create("SoundWidget");
    engine::SceneObject& on = engine::SceneObject::Create("OnLook", &widget.GetTransform());
    engine::SceneObject& off = engine::SceneObject::Create("OffLook", &widget.GetTransform());
    // Kept off while the two looks are wired, so that on waking the widget can show the one that
    // fits the audio state.
    widget.SetActive(false);
    auto& toggle = widget.AddComponent<VLGameplay::SoundToggleWidget>();
    toggle.m_on.Reset(&on);
    toggle.m_off.Reset(&off);
    // Music on with effects off is the mixed state that tells the two ways of switching apart.
    // Flipping each flag by itself would give music off and effects on, whereas here both follow
    // the music: first both off, then both on.
    Audio().SetSFXEnabled(false);
    widget.SetActive(true);
    EXPECT_TRUE(on.ActiveSelf() && !off.ActiveSelf()) << "music is on";
    toggle.OnMusicTooglePressed();
    EXPECT_FALSE(Audio().MusicEnabled() || Audio().SFXEnabled()) << "music on, effects off: both off";
    EXPECT_TRUE(!on.ActiveSelf() && off.ActiveSelf());
    toggle.OnMusicTooglePressed();
    EXPECT_TRUE(Audio().MusicEnabled() && Audio().SFXEnabled());
    EXPECT_TRUE(on.ActiveSelf() && !off.ActiveSelf());
}

TEST_F(SettingsPopUpTest, EverySwitchIsOnDiskAsSoonAsItIsFlipped)
{
    engine::Device::SetSystemMemorySizeMB(4096); // a device with haptics
    Boot();
    // What the next run reads after the game is killed now: a second store on the same file.
    auto OnDisk = [](const char* key) {
        // A new store on the same file sees only what has been written out, not what the running
        // game still holds in memory. A switch saved later, on pause or exit, would fail here.
        engine::Preferences disk(engine::Preferences::Shared().File());
        VLCore::SaveDataManager afterKill(disk);
        afterKill.Initialise(nullptr);
        return afterKill.GetBool(key, "", true);
    };
    Tap("SettingsButton");
    Tap("SoundToggle");
    EXPECT_FALSE(OnDisk(VLCore::BucketAudio::KEY_SFX_ENABLED));
    Tap("HapticsToggle");
    EXPECT_FALSE(OnDisk(VLCore::BucketHaptic::KEY_HAPTIC_ENABLED));
    // Flipping back has to overwrite the stored false, so the write is checked in both directions.
    Tap("SoundToggle");
    EXPECT_TRUE(OnDisk(VLCore::BucketAudio::KEY_SFX_ENABLED));

    engine::SceneObject& widget = engine::SceneObject::Create("SoundWidget");
    // Neither look is wired here, and the press has to work without them. Music and effects are
    // both on at this point, so one press turns both off, and each is stored under its own key.
    widget.AddComponent<VLGameplay::SoundToggleWidget>().OnMusicTooglePressed();
    EXPECT_FALSE(OnDisk(VLCore::BucketAudio::KEY_MUSIC_ENABLED));
    EXPECT_FALSE(OnDisk(VLCore::BucketAudio::KEY_SFX_ENABLED));
}

TEST(MyEscapeURL, SpacesBecomePercentTwentyNeverPlus)
{
    EXPECT_EQ(PopUpSettings::MyEscapeURL("Dart line feedback"), "Dart%20line%20feedback");
    // The text's own plus becomes %2B, which keeps it apart from a space. The last letter takes
    // two bytes in UTF-8, C3 and A9, and each is escaped by itself.
    EXPECT_EQ(PopUpSettings::MyEscapeURL("a+b c&d=é"), "a%2Bb%20c%26d%3D%C3%A9") << "a plus of its own stays escaped";
    EXPECT_EQ(PopUpSettings::MyEscapeURL(""), "");
}

TEST_F(SettingsPopUpTest, TheGameScreensControlsKeepInsideTheSafeAreaOfTheShippedScreen)
{
    struct Case
    {
        engine::Rect safe;
        float safeTop; // where the top row hangs from, screen pixels from the bottom
    };
    // A safe area that starts at the bottom edge is not fitted at all, so the top row stays where
    // the full screen puts it.
    struct Element
    {
        const char* name;
        float below; // its top edge below the safe area's top
    };
    // Distances in pixels from the top of the fitted area down to each element's upper edge.
    // Moving one of these controls in the scene means changing its number here.
    const Element topRow[] = {{"SettingsButton", 140}, {"LevelBadge", 150}, {"LevelLabel", 150},
                              {"RetryButton", 150}, {"CoinCounter", 320}};
    // The first area ends at 60 + 1740 = 1800, so the top of SettingsButton is expected at 1800 -
    // 140 = 1660. The second ends at 1800 too but starts at 0, so its row hangs from 1920 and the
    // button's top is at 1780.
    for (Case c : {Case{{0, 60, 1080, 1740}, 1800}, Case{{0, 0, 1080, 1800}, 1920}})
    {
        SCOPED_TRACE(c.safe.y);
        m_app.reset();
        VLAnalytics::AnalyticsHandler::ClearProviders();
        m_app = std::make_unique<engine::App>();
        // Set before Boot, so that the game screen is fitted to this area from the start.
        engine::Screen::SetSafeArea(c.safe);
        Boot();
        for (const Element& e : topRow)
        {
            engine::SceneObject* o = Find(e.name);
            ASSERT_NE(o, nullptr) << e.name;
            // With y growing upwards, yMax is the upper edge. Half a pixel is allowed for rounding
            // in the layout.
            EXPECT_NEAR(engine::UiRect::ScreenRectOf(o->GetTransform()).yMax(), c.safeTop - e.below, 0.5f) << e.name;
        }
        // The enemies-left count along the bottom keeps 36 above the safe area's bottom edge.
        engine::Rect count = engine::UiRect::ScreenRectOf(Find("EnemiesLeft")->GetTransform());
        // Expected at 60 + 36 = 96 in the first case and at 36 in the second.
        EXPECT_NEAR(count.y, c.safe.y + 36, 0.5f);
    }
    // The safe area outlives the app, so the full screen is put back for the tests that follow.
    engine::Screen::SetSafeArea({0, 0, 1080, 1920});
}

TEST_F(SettingsPopUpTest, PopUpRecordIsClosedOnceWithHowThePopUpWasClosed)
{
    struct Sent
    {
        std::string name, type, closeType;
    };
    // Copies the three values out during the call, because the pop-up lets go of its schema once
    // the record is sent.
    class Records : public VLAnalytics::BaseProvider
    {
    public:
        explicit Records(std::vector<Sent>& out) : m_out(out) {}
        void LogEventInternal(VLAnalytics::BaseSchema& s) override
        {
            m_out.push_back({s.EventName(), s.GetDictValue<VLAnalytics::AnalyticParameterTypes::AppActionType, std::string>(),
                             s.GetDictValue<VLAnalytics::AnalyticParameterTypes::AppActionContext, std::string>()});
        }

    private:
        std::vector<Sent>& m_out;
    };
    Boot();
    std::vector<Sent> sent;
    // Schema records go through the analytics manager, not through the handler that feeds the
    // journal, so this provider is registered there.
    VLCore::Bootstrap::Instance()->GetAnalyticsManager()->RegisterProvider(std::make_unique<Records>(sent));
    Tap("SettingsButton");
    PopUpSettings* settings = Settings();
    settings->CreateSchema();
    settings->CreateSchema(); // one record per pop-up
    ASSERT_NE(settings->GetSchema(), nullptr);
    // This way of closing writes "Close" into the record and sends it. No frame runs before the
    // second Close, so the pop-up still exists and that call meets one whose schema is already
    // gone.
    settings->OnClosedPopUpPressed();
    settings->Close(); // a second close sends no second, empty record
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "player_popup");
    EXPECT_EQ(sent[0].type, "VLUserInterface.PopUpSettings");
    EXPECT_EQ(sent[0].closeType, "Close");
    EXPECT_EQ(settings->GetSchema(), nullptr);
}
