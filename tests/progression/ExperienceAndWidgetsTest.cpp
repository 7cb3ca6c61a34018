/*
 * Checks the experience rules and the widgets that show them, together with the coin counter, the
 * countdown timer and the touch area. Most components are put on an inactive object, given their
 * fields and then switched on, so that they start with their settings in place. The counting tests
 * fix the frame time, change the manager's points or the bank's money, step frame by frame and
 * compare the values shown with a worked series. Listeners on static events capture locals, so
 * each test unsubscribes its own at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CoinWidget.h"
#include "progression/Experience.h"
#include "progression/ExperienceManager.h"
#include "progression/ExperienceWidget.h"
#include "progression/SimpleBank.h"
#include "progression/TimerWidget.h"
#include "progression/TouchArea.h"
#include "tests/support/TapFixture.h"
#include "tests/progression/EconomyFixture.h"

using economy_test::EconomyTest;
using namespace VLGameplay;

namespace
{
// Row i gets the reward 10 * i + 5, so the rows pay 5, 15 and 25 and a reward in a result tells
// which row it came from.
std::shared_ptr<ExpData> Table(std::vector<int> targets)
{
    auto table = std::make_shared<ExpData>();
    for (size_t i = 0; i < targets.size(); ++i) table->levelData.push_back({targets[i], int(i) * 10 + 5});
    return table;
}

class ExperienceTest : public EconomyTest
{
protected:
    // The manager on an object of its own with its counter, as the content places them.
    ExperienceManager& Manager(std::vector<int> targets, bool accumulative, bool save)
    {
        // Authored before it comes to life, as a loaded object is.
        engine::SceneObject& o = engine::SceneObject::Create("Experience");
        o.SetActive(false);
        Experience& xp = o.AddComponent<Experience>();
        xp.SetTable(Table(std::move(targets)));
        xp.m_accumulativeXP = accumulative;
        ExperienceManager& manager = o.AddComponent<ExperienceManager>();
        manager.m_saveBetweenBoots = save;
        o.SetActive(true);
        // Returned through Instance() and not from the local, so an older manager has to be
        // destroyed first or the caller could be given that one.
        return *ExperienceManager::Instance();
    }
};
} // namespace

// 120 points pass the first target of 100, giving level 1 and the reward of row 1, 15. Progress is
// then measured between the two targets around the total: (120 - 100) / (250 - 100) = 20 / 150.
TEST_F(ExperienceTest, PointsLevelUpOnceAndAnnounceTheLevelBeforeTheProgress)
{
    std::vector<std::string> order;
    auto t1 = ExperienceManager::LevelUp.Subscribe([&](int level, int reward) {
        order.push_back("level " + std::to_string(level) + " reward " + std::to_string(reward));
    });
    // Only the arrival is noted, not the value, because this listener is here for the order of the
    // two events.
    auto t2 = ExperienceManager::XPChanged.Subscribe([&](float v) { order.push_back("progress"); });
    ExperienceManager& manager = Manager({100, 250, 450}, true, true);
    manager.GiveXP(120);
    EXPECT_EQ(manager.Level(), 1);
    EXPECT_NEAR(manager.CurrentXPNormalized(), 20.0f / 150.0f, 1e-6);
    EXPECT_EQ(order, (std::vector<std::string>{"level 1 reward 15", "progress"}));
    EXPECT_EQ(engine::Preferences::Shared().GetInt("current_level", -1), 1);
    // The accumulated total is stored, not the 20 points past the target.
    EXPECT_EQ(engine::Preferences::Shared().GetInt("current_xp", -1), 120);
    ExperienceManager::LevelUp.Unsubscribe(t1);
    ExperienceManager::XPChanged.Unsubscribe(t2);
}

TEST_F(ExperienceTest, LevelsTableCases)
{
    // Without accumulation the target is taken off: 120 - 100 leaves 20, measured against the next
    // target of 250. With accumulation the total stays and progress runs from the previous target:
    // 500 at level 1 is (500 - 100) / (250 - 100), which is above 1 because progress is not
    // capped. At the top row, 1500 gives (1500 - 250) / (450 - 250).
    struct Case
    {
        bool accumulative;
        std::vector<int> gifts;
        int level, xp;
        float progress;
    } cases[] = {
        {false, {120}, 1, 20, 20.0f / 250.0f},
        {true, {500}, 1, 500, 400.0f / 150.0f},   // one level per call, however many targets pass
        {true, {500, 0}, 2, 500, 250.0f / 200.0f}, // the next call takes the next level
        // The top row is the ceiling: no more level-ups, a finite progress.
        {true, {500, 0, 0, 1000}, 2, 1500, 1250.0f / 200.0f},
    };
    for (const Case& c : cases)
    {
        engine::SceneObject& o = engine::SceneObject::Create("xp");
        Experience& xp = o.AddComponent<Experience>();
        xp.SetTable(Table({100, 250, 450}));
        xp.m_accumulativeXP = c.accumulative;
        // Experience is used here without its manager, so the starting level and points are given
        // directly and no preferences are read.
        xp.Init(0, 0);
        int levelUps = 0;
        for (int g : c.gifts) levelUps += xp.GiveXP(g) ? 1 : 0;
        EXPECT_EQ(xp.Level(), c.level);
        // Starting from level 0 with at most one level per call, the number of calls that report a
        // level-up must equal the level reached.
        EXPECT_EQ(levelUps, c.level);
        EXPECT_EQ(xp.CurrentXP(), c.xp);
        EXPECT_NEAR(xp.CurrentXPNormalized(), c.progress, 1e-5);
        EXPECT_TRUE(std::isfinite(xp.CurrentXPNormalized()));
    }
}

TEST_F(ExperienceTest, StoredLevelAndPointsOutOfRangeAreClampedAtStart)
{
    auto& prefs = engine::Preferences::Shared();
    // Three targets allow levels 0 to 2, so a stored 7 becomes 2 while its 300 points stay.
    // Negative values become 0, and a pair within range passes unchanged.
    struct Case
    {
        int storedLevel, storedXP, level, xp;
    } cases[] = {{7, 300, 2, 300}, {-3, -50, 0, 0}, {1, 180, 1, 180}};
    for (const Case& c : cases)
    {
        prefs.SetInt("current_level", c.storedLevel);
        prefs.SetInt("current_xp", c.storedXP);
        // The preferences are set before the new manager starts, since it reads them then. The old
        // one is destroyed at once because no frame runs before its successor is made.
        if (ExperienceManager* old = ExperienceManager::Instance()) App().DestroyImmediate(old->Owner());
        ExperienceManager& manager = Manager({100, 250, 450}, true, true);
        EXPECT_EQ(manager.Level(), c.level);
        EXPECT_EQ(manager.CurrentXP(), c.xp);
    }
    // Text under a key that is read as a number must give 0 points.
    prefs.SetString("current_xp", "damaged");
    if (ExperienceManager* old = ExperienceManager::Instance()) App().DestroyImmediate(old->Owner());
    EXPECT_EQ(Manager({100, 250, 450}, true, true).CurrentXP(), 0);
}

TEST_F(ExperienceTest, TheBarFillsByAQuarterOfTheGapThenByTheSmallestStepAndSnaps)
{
    // The steps expected below belong to this frame time; with real frame times the number of
    // steps could vary.
    engine::Time::UseFixedFrameTime(0.03);
    ExperienceManager& manager = Manager({100, 200}, true, false);
    manager.GiveXP(20);
    engine::SceneObject& o = engine::SceneObject::Create("widget");
    o.SetActive(false);
    engine::Image& bar = engine::SceneObject::Create("bar").AddComponent<engine::Image>();
    engine::Text& level = engine::SceneObject::Create("level").AddComponent<engine::Text>();
    engine::Text& next = engine::SceneObject::Create("next").AddComponent<engine::Text>();
    auto& widget = o.AddComponent<ExperienceWidget>();
    widget.m_progressImage.Reset(&bar);
    widget.m_levelText.Reset(&level);
    widget.m_nextLevelText.Reset(&next);
    widget.m_prefix = "Lv";
    o.SetActive(true);
    RunFrames(2);
    // Levels count from 0 inside and from 1 on screen. The trailing space is part of the text.
    EXPECT_EQ(level.GetText(), "Lv 1 ");
    EXPECT_EQ(next.GetText(), "Lv 2 ");
    // 20 of the first target's 100 points.
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.2f);

    manager.GiveXP(60); // 0.2 -> 0.8
    std::vector<float> fills;
    for (int i = 0; i < 20 && (fills.empty() || fills.back() < 0.8f); ++i)
    {
        RunFrames(1);
        // Only changes are recorded, so a frame in which the bar stands still does not add a step.
        if (fills.empty() || bar.FillAmount() != fills.back()) fills.push_back(bar.FillAmount());
    }
    // Expected: each step a quarter of the gap while that is at least 0.02, then 0.02, then the snap.
    std::vector<float> expected;
    // From 0.2 the gap is 0.6, so the first step adds 0.15 and gives 0.35, the next adds 0.1125
    // and gives 0.4625. Once the gap is below 0.08 a quarter of it is less than 0.02 and the fixed
    // step takes over. The snap covers the last bit, so the bar cannot overshoot.
    for (float f = 0.2f; f < 0.8f;)
    {
        const float gap = 0.8f - f;
        if (gap < 0.02f) f = 0.8f;
        else f += std::max(gap / 4.0f, 0.02f);
        expected.push_back(f);
    }
    ASSERT_EQ(fills.size(), expected.size());
    for (size_t i = 0; i < fills.size(); ++i) EXPECT_NEAR(fills[i], expected[i], 1e-5) << "step " << i;
    EXPECT_FLOAT_EQ(fills.back(), 0.8f);
}

TEST_F(EconomyTest, CoinWidgetCountsToTheExactBalance)
{
    engine::Time::UseFixedFrameTime(0.03);
    SimpleBank& bank = *SimpleBank::Instance();
    // Builds a counter on an object of its own with the given divisor and runs one frame so that
    // it shows the balance. It is called again later with other divisors.
    auto Widget = [&](int interp) -> std::pair<CoinWidget*, engine::Text*> {
        engine::SceneObject& o = engine::SceneObject::Create("coins");
        o.SetActive(false);
        engine::Text& text = o.AddComponent<engine::Text>();
        CoinWidget& w = o.AddComponent<CoinWidget>();
        w.m_currentMoney.Reset(&text);
        w.m_currencyPrefix = "$";
        w.m_valueInterpSpeed = interp;
        o.SetActive(true);
        RunFrames(1);
        return {&w, &text};
    };
    auto [widget, text] = Widget(4);
    EXPECT_EQ(text->GetText(), "$0");
    bank.AddMoney(100);
    std::vector<int64_t> shown{widget->ShownValue()};
    for (int i = 0; i < 40 && shown.back() != 100; ++i)
    {
        RunFrames(1);
        if (widget->ShownValue() != shown.back()) shown.push_back(widget->ShownValue());
    }
    // Each step adds the gap divided by 4, rounded down, but at least 1: 100 / 4 gives 25, 75 / 4
    // gives 18 and so 43, 57 / 4 gives 14 and so 57. From 97 the quotient is 0, and the minimum of
    // 1 is what brings the count to exactly 100.
    EXPECT_EQ(shown, (std::vector<int64_t>{0, 25, 43, 57, 67, 75, 81, 85, 88, 91, 93, 94, 95, 96, 97, 98, 99, 100}));
    EXPECT_EQ(text->GetText(), "$100");

    // A change during a count starts again from the value that was to be shown.
    bank.AddMoney(100);
    RunFrames(2);
    // Makes sure the count towards 200 is still running, as the next change is meant to interrupt
    // it.
    ASSERT_LT(widget->ShownValue(), 200);
    bank.AddMoney(-50);
    EXPECT_EQ(widget->ShownValue(), 200);
    // A structured binding cannot be captured by a lambda in C++17, so the pointer is copied into
    // an ordinary variable.
    auto* counter = widget;
    RunUntil([counter] { return counter->ShownValue() == 150; }, 100);
    EXPECT_EQ(text->GetText(), "$150");

    // 0 cannot be divided by, and a negative divisor would move the value away from its target.
    for (int interp : {0, -3})
    {
        auto [jumping, jumpingText] = Widget(interp);
        bank.AddMoney(1000);
        RunFrames(2);
        EXPECT_EQ(jumping->ShownValue(), bank.Money()) << "a divisor of " << interp << " counts in one step";
    }
}

TEST_F(EconomyTest, CountDownFiresItsActionsAtTheirSecondsAndTheCallbackAtZero)
{
    engine::Time::UseFixedFrameTime(0.1);
    engine::SceneObject& o = engine::SceneObject::Create("timer");
    engine::Text& display = o.AddComponent<engine::Text>();
    TimerWidget& timer = o.AddComponent<TimerWidget>();
    timer.SetDisplay(&display);
    timer.m_displayFormat = TimerWidget::Format::SECONDS_PLUS_1;
    std::vector<std::string> log;
    timer.AddTimeAction(0, [&] { log.push_back("action 0 at " + display.GetText()); });
    timer.AddTimeAction(2, [&] { log.push_back("action 2 at " + display.GetText()); });
    RunFrames(1);
    timer.StartCountDown(3.0f, [&] { log.push_back("done"); });
    std::vector<float> times;
    // The timer is ticked by hand so that every step can be recorded. Three seconds need about 30
    // ticks of 0.1; the limit of 100 keeps a timer that never stops from hanging the test.
    while (timer.IsRunning() && times.size() < 100)
    {
        timer.Tick(0.1f);
        times.push_back(timer.GetTime());
        // Marks the end of the first tick in the log, which proves that action 2 fired within it:
        // 3.0 - 0.1 = 2.9, whose whole second is 2 and whose display, one higher, is "3".
        if (log.size() == 1 && times.size() == 1) log.push_back("first frame");
    }
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "action 2 at 3") << "fires in the first frame: the whole second is then 2";
    EXPECT_EQ(log[1], "first frame");
    EXPECT_EQ(log[2], "action 0 at 1") << "fires in the first frame below 1 s";
    EXPECT_EQ(log[3], "done");
    EXPECT_EQ(TimerWidget::ActionTime(), 0);
    EXPECT_EQ(timer.GetTime(), 0.0f);
    EXPECT_FALSE(timer.IsRunning());

    // Fractions are dropped before formatting: 65.4 is one minute and 5 seconds, and 2.9 shows as
    // 2, or as 3 with the added one.
    struct Shown
    {
        TimerWidget::Format format;
        float time;
        const char* text;
    } shown[] = {{TimerWidget::Format::MINUTES_SECONDS, 65.4f, "01:05"},
                 {TimerWidget::Format::SECONDS_PLUS_1, 2.9f, "3"},
                 {TimerWidget::Format::SECONDS, 2.9f, "2"},
                 {TimerWidget::Format::MINUTES_SECONDS, 3599.0f, "59:59"}};
    for (const Shown& s : shown)
    {
        timer.m_displayFormat = s.format;
        // The rows' times do not add up, so starting the timer has to begin from 0 again. The tick
        // of 0 then refreshes the text without letting time pass.
        timer.StartTimer();
        timer.AddTime(s.time);
        timer.Tick(0.0f);
        EXPECT_EQ(display.GetText(), s.text);
    }
}

TEST_F(EconomyTest, TouchAreaTurnsPressesOnItIntoDownAndUpAndDeliversAReleaseLostInATransition)
{
    testing_support::TapFixture taps;
    taps.Start();
    std::vector<TouchArea::PressType> seen;
    auto token = TouchArea::Input.Subscribe([&](TouchArea::PressType p) { seen.push_back(p); });
    engine::SceneObject& area = taps.MakeElement("Area", {300, 300}, false);
    area.AddComponent<TouchArea>();
    // Has no TouchArea of its own, so a tap on it must leave the list empty.
    taps.MakeElement("Elsewhere", {300, 900}, false);
    RunFrames(1);

    taps.QueueTap({300, 900});
    RunFrames(4);
    EXPECT_TRUE(seen.empty()) << "a press elsewhere is not the area's";
    taps.QueueTap({300, 300});
    RunFrames(4);
    EXPECT_EQ(seen, (std::vector<TouchArea::PressType>{TouchArea::PressType::DOWN, TouchArea::PressType::UP}));
    EXPECT_FALSE(TouchArea::Pressed());

    // The screen changes while the finger is down: the next screen's area delivers the release once.
    seen.clear();
    taps.m_pointer->PressAt({300, 300}).Wait(2);
    RunFrames(3);
    ASSERT_TRUE(TouchArea::Pressed());
    // Destroyed while pressed, so this area never sees the release and the static pressed state
    // outlives it.
    App().DestroyImmediate(area);
    engine::SceneObject& next = taps.MakeElement("Next", {300, 900}, false);
    // The flag lets the new area take over a press it did not receive. The finger is still at
    // (300, 300) while this area sits at (300, 900), so the release is delivered without a hit on
    // it.
    next.AddComponent<TouchArea>().m_workInScreenTransition = true;
    RunFrames(1);
    taps.m_pointer->Release();
    RunFrames(3);
    // The DOWN came from the destroyed area and the single UP from the new one.
    EXPECT_EQ(seen, (std::vector<TouchArea::PressType>{TouchArea::PressType::DOWN, TouchArea::PressType::UP}));
    EXPECT_FALSE(TouchArea::Pressed());
    // The flag is used up by the delivery, so later releases are handled in the usual way.
    EXPECT_FALSE(next.GetComponent<TouchArea>()->m_workInScreenTransition);
    TouchArea::Input.Unsubscribe(token);
}
