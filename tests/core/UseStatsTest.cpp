/*
 * Checks how boots, sessions, foreground time and plays are counted and kept across runs, and what
 * the session_length event carries. The app tests bring up the start-up object, move m_now by hand
 * and call NotifyPause to end or begin a foreground period. They then read the counters through
 * Stats(), the stored values through Store(), and the event through the journalling provider. The
 * TimeUtils tests run without the fixture, so they set and restore the global clock themselves.
 */
#include "core/CoreEvents.h"
#include "core/TimeUtils.h"
#include "core/save/BucketUseStats.h"
#include "core/stats/UseStatsManager.h"
#include "engine/ui/Canvas.h"
#include "tests/core/StartUpFixture.h"

using namespace core_tests;
using B = VLCore::BucketUseStats;
using VLCore::Bootstrap;

namespace
{
// Stand-ins for the interface layer's canvas and pop-up components.
class SortedCanvas : public engine::Component
{
public:
    SortedCanvas(int layer, int order) : layer(layer), order(order) {}
    int layer;
    int order;
};
class PopUpMark : public engine::Component
{
};

// Looks the manager up again on each call, so it follows the new start-up object after Restart.
// Call it only once Boot has run.
VLCore::UseStatsManager& Stats() { return *Bootstrap::Instance()->GetUseStatsManager(); }

// Types are tried in turn, and a value of any other type becomes "?". A session length stored as a
// floating-point number would therefore show up as "session_length=?" and fail the comparison.
std::string TextOf(const VLCore::SaveValue& v)
{
    if (auto* s = v.TryGet<std::string>()) return *s;
    if (auto* l = v.TryGet<int64_t>()) return std::to_string(*l);
    if (auto* b = v.TryGet<bool>()) return *b ? "true" : "false";
    return "?";
}

// name=value pairs of a table, in its order.
std::vector<std::string> Entries(const VLCore::SaveTable& table)
{
    std::vector<std::string> out;
    for (auto& [key, value] : table) out.push_back(key + "=" + TextOf(value));
    return out;
}
} // namespace

class UseStatsTest : public StartUpTest
{
protected:
    // The start-up object plus one frame, so the start-up resume has been counted.
    void BootAndResume()
    {
        Boot();
        RunFrames(1);
        // Needs the live analytics services, so it follows Boot. It also sets m_provider, which
        // SessionEvents dereferences.
        AttachJournal();
    }
    // The hooks are static and would carry over into later tests; StartUpTest::TearDown clears
    // them.
    void InstallCanvasProbes()
    {
        VLCore::VisibleItemProbe::SetCanvasReader(
            [](const engine::SceneObject& o) -> std::optional<VLCore::VisibleItemProbe::CanvasSorting> {
                if (auto* c = o.GetComponent<SortedCanvas>()) return VLCore::VisibleItemProbe::CanvasSorting{c->layer, c->order};
                // An empty result means the object has no canvas of its own, which is what lets a
                // child take the sorting of the core canvas.
                return std::nullopt;
            });
        VLCore::VisibleItemProbe::SetPopUpCheck(
            [](const engine::SceneObject& o) { return o.GetComponent<PopUpMark>() != nullptr; });
    }
    // The pair is layer, then order. Without it the child gets no canvas of its own. Children hang
    // under m_canvas, so Boot has to come first.
    engine::SceneObject& OnCanvas(const std::string& name, std::optional<std::pair<int, int>> sorting, bool popUp = false)
    {
        auto& o = engine::SceneObject::Create(name, &m_canvas->GetTransform());
        if (sorting) o.AddComponent<SortedCanvas>(sorting->first, sorting->second);
        if (popUp) o.AddComponent<PopUpMark>();
        return o;
    }
    std::vector<JournalProvider::Received> SessionEvents() const
    {
        std::vector<JournalProvider::Received> out;
        for (auto& e : m_provider->events)
            if (e.name == "session_length") out.push_back(e);
        return out;
    }
};

TEST_F(UseStatsTest, TheFirstBootStoresTheInstallAndCountsOneSession)
{
    BootAndResume();
    EXPECT_EQ(Stats().GetInstallTime(), m_now);
    EXPECT_EQ(Store().GetString(B::KEY_STATS_INSTALL_TIME), std::to_string(m_now)) << "kept as decimal text";
    EXPECT_EQ(Stats().GetNumberOfBoots(), 1);
    EXPECT_EQ(Stats().GetNumberOfBootsThisVersion(), 0) << "the first boot finds no stored version";
    EXPECT_EQ(Stats().GetNumberOfSessions(), 1);
    EXPECT_EQ(Stats().GetNumberOfSessionsThisVersion(), 1);
    EXPECT_EQ(Store().GetString(B::KEY_CURRENT_INSTALL_VERSION), "0.0.1.0");
    EXPECT_EQ(Store().GetString(B::KEY_ORIGINAL_INSTALL_VERSION), "0.0.1.0");
    EXPECT_FALSE(Stats().GetHasBeenUpdated());
}

TEST_F(UseStatsTest, ALaterBootOnTheSameVersionCountsOnAndKeepsTheInstall)
{
    BootAndResume();
    const int64_t installed = m_now;
    // The extra 5000 ms separate the two readings below: the day count drops the part day, while
    // the time since install keeps it.
    m_now += 3 * VLCore::TimeUtils::MS_IN_DAYS + 5000;
    Restart();
    Boot();
    RunFrames(1);
    EXPECT_EQ(Stats().GetInstallTime(), installed);
    EXPECT_EQ(Stats().GetNumberOfBoots(), 2);
    // One less than the total, because the very first boot counted 0 for its version. Sessions
    // have no such gap.
    EXPECT_EQ(Stats().GetNumberOfBootsThisVersion(), 1);
    EXPECT_EQ(Stats().GetNumberOfSessions(), 2);
    EXPECT_EQ(Stats().GetNumberOfSessionsThisVersion(), 2);
    EXPECT_EQ(Stats().NumberOfDaysSinceInstall(), 3);
    EXPECT_EQ(Stats().GetTimeSinceInstallTime(), 3 * VLCore::TimeUtils::MS_IN_DAYS + 5000);
}

TEST_F(UseStatsTest, ABootThatFindsAnotherVersionStartsTheVersionCountersAgain)
{
    BootAndResume();
    Store().SetString(B::KEY_CURRENT_INSTALL_VERSION, "", "0.0.0.9");
    Store().SetString(B::KEY_ORIGINAL_INSTALL_VERSION, "", "0.0.0.9");
    Restart();
    Boot();
    EXPECT_EQ(Stats().GetNumberOfBoots(), 2);
    EXPECT_EQ(Stats().GetNumberOfBootsThisVersion(), 0);
    // No frame has run since Boot, so the start-up resume is not counted yet and the reset value
    // is still visible.
    EXPECT_EQ(Stats().GetNumberOfSessionsThisVersion(), 0);
    EXPECT_EQ(Store().GetString(B::KEY_CURRENT_INSTALL_VERSION), "0.0.1.0");
    EXPECT_EQ(Store().GetString(B::KEY_ORIGINAL_INSTALL_VERSION), "0.0.0.9") << "the original install is kept";
    EXPECT_TRUE(Stats().GetHasBeenUpdated());
}

TEST_F(UseStatsTest, ACorruptInstallTimeIsReplacedAtTheNextBoot)
{
    BootAndResume();
    Store().SetString(B::KEY_STATS_INSTALL_TIME, "", "not a number");
    // Text that is not a number reads as 0, and the next boot stores the clock's time in its
    // place.
    EXPECT_EQ(Stats().GetInstallTime(), 0);
    Restart();
    Boot();
    EXPECT_EQ(Stats().GetInstallTime(), m_now);
}

TEST_F(UseStatsTest, APauseOfASecondOrLessSendsNoReportButStillCountsItsTime)
{
    BootAndResume();
    struct Case
    {
        int64_t foreground;
        bool reported;
    };
    for (Case c : {Case{1000, false}, Case{1001, true}})
    {
        SCOPED_TRACE(c.foreground);
        m_provider->events.clear();
        App().NotifyPause(false);
        // Read after the resume, so the difference covers just this foreground period. With 1000
        // ms no event is sent, yet the total still grows by 1000; with 1001 ms one event is sent
        // and the total grows by 1001.
        int64_t before = Store().GetLong(B::KEY_ACCUMULATIVE_SESSION_TIME);
        m_now += c.foreground;
        App().NotifyPause(true);
        EXPECT_EQ(SessionEvents().size(), c.reported ? 1u : 0u);
        EXPECT_EQ(Store().GetLong(B::KEY_STATS_SESSION_FINISHED_TIME_STAMP), m_now);
        EXPECT_EQ(Store().GetLong(B::KEY_ACCUMULATIVE_SESSION_TIME), before + c.foreground);
    }
}

TEST_F(UseStatsTest, ForegroundPeriodsAddUpAndTheReportCarriesThemInOrder)
{
    BootAndResume();
    int64_t before = Store().GetLong(B::KEY_ACCUMULATIVE_SESSION_TIME);
    // The clock has not moved since Boot, so this is also the moment of the start-up resume and
    // the start_time of the first report.
    const int64_t start = m_now;
    m_now += 5000;
    App().NotifyPause(true);
    m_now += 60000; // in the background
    App().NotifyPause(false);
    m_now += 7000;
    App().NotifyPause(true);
    // 5000 + 7000 = 12000; the 60000 ms between pause and resume are left out.
    EXPECT_EQ(Store().GetLong(B::KEY_ACCUMULATIVE_SESSION_TIME), before + 12000);

    auto events = SessionEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Entries(events[0].parameters),
              (std::vector<std::string>{"start_time=" + std::to_string(start), "end_time=" + std::to_string(start + 5000),
                                        "session_length=5000", "ad_showing=false"}))
        << "no canvas children: no names";
}

TEST_F(UseStatsTest, TheReportNamesTheTopPopUpAndTheTopScreen)
{
    InstallCanvasProbes();
    BootAndResume();
    // Screens and pop-ups are ranked apart. GameScreen beats HudScreen on order, 1 against 0,
    // within layer 0. PopUpSettings beats PopUpLower because layer 1 outranks layer 0 whatever the
    // order, and it does not take the screen name although its layer is higher.
    OnCanvas("GameScreen", std::pair{0, 1});
    OnCanvas("HudScreen", std::pair{0, 0});
    OnCanvas("PopUpSettings", std::pair{1, 0}, true);
    OnCanvas("PopUpLower", std::pair{0, 5}, true);
    m_now += 2000;
    App().NotifyPause(true);
    auto events = SessionEvents();
    ASSERT_EQ(events.size(), 1u);
    auto entries = Entries(events[0].parameters);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[3], "ad_showing=false");
    EXPECT_EQ(entries[4], "pop_up_name=PopUpSettings");
    EXPECT_EQ(entries[5], "screen_name=GameScreen");
}

TEST_F(UseStatsTest, CandidateRulesTiesInactiveChildrenAndInheritedCanvases)
{
    InstallCanvasProbes();
    BootAndResume();
    struct Child
    {
        const char* name;
        std::optional<std::pair<int, int>> sorting;
        bool active;
    };
    struct Case
    {
        const char* what;
        // Puts a SortedCanvas on the core canvas itself, so that a child without one has something
        // to inherit.
        bool canvasHasSorting;
        std::vector<Child> children;
        std::string screen; // "" for none
    };
    const std::vector<Case> cases = {
        {"a full tie names the later child", false, {{"Earlier", std::pair{0, 2}, true}, {"Later", std::pair{0, 2}, true}}, "Later"},
        {"a greater order wins on the same layer", false, {{"High", std::pair{0, 3}, true}, {"Low", std::pair{0, 2}, true}}, "High"},
        {"a greater layer beats any order", false, {{"Top", std::pair{2, -5}, true}, {"Busy", std::pair{1, 99}, true}}, "Top"},
        {"an inactive child is skipped", false, {{"Shown", std::pair{0, 0}, true}, {"Hidden", std::pair{5, 5}, false}}, "Shown"},
        {"a child without any canvas is skipped", false, {{"Bare", std::nullopt, true}}, ""},
        {"a child inherits the core canvas's sorting", true, {{"Plain", std::nullopt, true}}, "Plain"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<engine::SceneObject*> made;
        if (c.canvasHasSorting) m_canvas->AddComponent<SortedCanvas>(0, 0);
        for (const Child& child : c.children)
        {
            made.push_back(&OnCanvas(child.name, child.sorting));
            made.back()->SetActive(child.active);
        }
        m_provider->events.clear();
        // Opens a new foreground period for this case; the 2000 ms that follow are over the
        // one-second limit, so a report is sent.
        App().NotifyPause(false);
        m_now += 2000;
        App().NotifyPause(true);
        auto events = SessionEvents();
        ASSERT_EQ(events.size(), 1u);
        const VLCore::SaveValue* screen = events[0].parameters.Find("screen_name");
        if (c.screen.empty()) EXPECT_EQ(screen, nullptr);
        else
        {
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(TextOf(*screen), c.screen);
        }
        EXPECT_EQ(events[0].parameters.Find("pop_up_name"), nullptr);
        // All cases share m_canvas, so each must leave it bare. Leftover children would compete in
        // the next ranking, and a leftover canvas would let a bare child inherit a sorting. The
        // frame at the end lets the component's removal take effect.
        for (auto* o : made) App().DestroyImmediate(*o);
        if (auto* sorted = m_canvas->GetComponent<SortedCanvas>()) App().Destroy(*sorted);
        RunFrames(1);
    }
}

TEST_F(UseStatsTest, RecordingAPlayCountsItAndAnnouncesIt)
{
    BootAndResume();
    int announced = 0;
    // The lambda holds announced by reference, so the subscription must not outlive it; declared
    // later, it is destroyed first.
    engine::Subscription heard(VLCore::CoreEvents::newPlayRecorded, [&] { ++announced; });
    Stats().RecordANewPlay();
    Stats().RecordANewPlay();
    EXPECT_EQ(Stats().GetNumberOfPlaysThisBoot(), 2);
    EXPECT_EQ(Stats().GetTotalNumberOfPlays(), 2);
    EXPECT_EQ(announced, 2);
}

TEST(TimeUtilsTest, UtcOffsetIsWholeHoursTruncatedTowardZero)
{
    struct Case
    {
        int minutes;
        int hours;
    };
    // Negative offsets tell truncation from flooring: -210 / 60 is -3.5 and gives -3, not -4, and
    // -30 gives 0, not -1.
    for (Case c : {Case{330, 5}, Case{-210, -3}, Case{0, 0}, Case{-30, 0}, Case{-60, -1}, Case{765, 12}})
    {
        // Captures c by value because the clock keeps the function after this iteration's c is
        // gone.
        engine::Clock::SetUtcOffsetMinutes([c] { return c.minutes; });
        EXPECT_EQ(VLCore::TimeUtils::GetUTCOffsetHours(), c.hours) << c.minutes << " minutes";
    }
    engine::Clock::UseSystem();
}

TEST(TimeUtilsTest, EpochSecondsTruncateAndDatesCountFromTheEpoch)
{
    engine::Clock::SetNow([] { return int64_t(1999); });
    EXPECT_EQ(VLCore::TimeUtils::GetEpochTimeMills(), 1999);
    // 1999 ms is 1 second; rounding would give 2.
    EXPECT_EQ(VLCore::TimeUtils::GetEpochTimeSeconds(), 1);
    engine::Clock::UseSystem();
    auto date = VLCore::TimeUtils::GetDateTimeFromEpochTime(VLCore::TimeUtils::MS_IN_DAYS + 1);
    // The one extra millisecond shows that the date keeps millisecond precision and is not cut to
    // a whole day.
    EXPECT_EQ(date.time_since_epoch().count(), VLCore::TimeUtils::MS_IN_DAYS + 1);
}

TEST_F(UseStatsTest, DaysSinceInstallIgnoringTimeCountsMidnights)
{
    // Installed at 23:00 UTC; one hour and a half later it is another calendar day.
    m_now = 20 * VLCore::TimeUtils::MS_IN_DAYS + 23 * int64_t(VLCore::TimeUtils::HOUR);
    // Boots after m_now is set, since the first boot stores the clock's time as the install time.
    BootAndResume();
    // 23:00 on day 20 plus 90 minutes is 00:30 on day 21. Only 1.5 hours have passed, so the
    // elapsed count is 0, but one midnight was crossed, so the calendar count is 1. The fixture
    // fixes the UTC offset at 0, which keeps midnight where the numbers put it.
    m_now += 90 * int64_t(VLCore::TimeUtils::MINUTE);
    EXPECT_EQ(Stats().NumberOfDaysSinceInstall(), 0);
    EXPECT_EQ(Stats().NumberOfDaysSinceInstallIgnoringTime(), 1);
}

TEST_F(UseStatsTest, TheEngineCanvasesRankTheScreensWithoutAnyReaderInstalled)
{
    BootAndResume();
    auto& lower = engine::SceneObject::Create("LowerScreen", &m_canvas->GetTransform());
    // LowerScreen has the explicit order of 4, yet UpperScreen wins through its layer, the same
    // rule as with the installed reader. WithoutCanvas is created last and still must not be
    // named.
    lower.AddComponent<engine::Canvas>().SetSortingOrder(4);
    auto& upper = engine::SceneObject::Create("UpperScreen", &m_canvas->GetTransform());
    upper.AddComponent<engine::Canvas>().SetSortingLayer(1);
    engine::SceneObject::Create("WithoutCanvas", &m_canvas->GetTransform());
    m_now += 2000;
    App().NotifyPause(true);
    auto events = SessionEvents();
    ASSERT_EQ(events.size(), 1u);
    const VLCore::SaveValue* screen = events[0].parameters.Find("screen_name");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf(*screen), "UpperScreen");
}
