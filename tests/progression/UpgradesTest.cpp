/*
 * Checks the upgrade economy from the price formulas up to the button the player presses. The
 * curve tests work on plain data, without the app. The others use the economy fixture, where the
 * upgrade manager, the bank and the save store act together: a purchase takes coins and raises a
 * level in one commit, and time away is turned into coins by the rate of the offline upgrade. Time
 * is faked, so a test moves the clock by changing a number.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/save/ProjectSaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/device/Culture.h"
#include "engine/loop/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/OfflineEarningsPopUp.h"
#include "progression/SimpleBank.h"
#include "progression/UpgradeButton.h"
#include "progression/UpgradeData.h"
#include "progression/UpgradeManager.h"
#include "tests/progression/EconomyFixture.h"
#include "ui/UIAnimState.h"
#include "ui/UIAnimator.h"

using economy_test::EconomyTest;
using namespace VLGameplay;

namespace
{
// Uses the same curve for cost and value, so one case can show where the two differ. The table
// goes to the cost only; the value keeps following the curve, as the table case shows with 1, 2,
// 1024.
UpgradeData Curve(bool exponential, bool quadratic, int64_t initial, float increase, std::vector<float> table = {})
{
    UpgradeData data;
    data.m_cost = UpgradeCost{exponential, quadratic, initial, increase, 0, -1, std::move(table)};
    data.m_value = UpgradeValue{exponential, quadratic, float(initial), increase, {}};
    return data;
}
} // namespace

TEST(UpgradeCurves, CostAndValueAtLevelsZeroOneTenAndAHundred)
{
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    struct Case
    {
        const char* name;
        // The rounded step is what gets multiplied: with 2.5 the cost at level 10 is 100 + 10 * 2
        // = 120, while the value is 100 + 10 * 2.5 = 125.
        UpgradeData data;
        int64_t cost[4];
        float value[4];
    } cases[] = {
        // Linear: the cost step rounds half to even (2.5 -> 2, 3.5 -> 4); the value step does not.
        {"linear 2.5", Curve(false, false, 100, 2.5f), {100, 102, 120, 300}, {100, 102.5f, 125, 350}},
        {"linear 3.5", Curve(false, false, 100, 3.5f), {100, 104, 140, 500}, {100, 103.5f, 135, 450}},
        // Exponential in single precision, truncated: 50 * 1.5^2 = 112.5 -> 112. Past the 64-bit
        // range the cost holds at the largest amount.
        {"exponential", Curve(true, false, 50, 1.5f), {50, 75, 2883, MAX}, {50, 75, 2883.252f, 2.0328059e19f}},
        // Quadratic: 10 + 0.5 * level^2, truncated.
        {"quadratic", Curve(false, true, 10, 0.5f), {10, 10, 60, 5010}, {10, 10.5f, 60, 5010}},
        {"both set: exponential wins", Curve(true, true, 50, 1.5f), {50, 75, 2883, MAX}, {50, 75, 2883.252f, 2.0328059e19f}},
        // A table overrides the curves; past its end the last entry; 19.9 costs 19.
        {"table", Curve(true, false, 1, 2, {10, 19.9f, 30}), {10, 19, 30, 30}, {1, 2, 1024, 1.2676506e30f}},
    };
    // In the same order as the four expected costs and values of a case.
    const int levels[4] = {0, 1, 10, 100};
    for (const Case& c : cases)
        for (int i = 0; i < 4; ++i)
        {
            // Costs are whole numbers and must match exactly. Values are single precision and
            // reach about 2e19, where a fixed tolerance would mean nothing, so the tolerance is a
            // 1e-5 share of the expected value.
            EXPECT_EQ(c.data.GetCost(levels[i]), c.cost[i]) << c.name << " cost at level " << levels[i];
            EXPECT_NEAR(c.data.GetValue(levels[i], true), c.value[i], std::abs(c.value[i]) * 1e-5f)
                << c.name << " value at level " << levels[i];
        }
}

TEST(UpgradeCurves, CapsStopPurchasesOrOnlyTheValue)
{
    UpgradeData data = Curve(false, false, 10, 1);
    // Capped at level 5, and not as an internal cap. Level 5 itself already counts as capped,
    // level 4 does not.
    data.m_levelCap = {true, false, 5};
    EXPECT_FALSE(data.IsAtLevelCap(4));
    EXPECT_TRUE(data.IsAtLevelCap(5));
    data.m_levelCap.cappedInternal = true;
    EXPECT_FALSE(data.IsAtLevelCap(9)) << "an internal cap never stops purchases";
    // Level 9 gives the value of level 5, 10 + 5 = 15, whereas the label is worked out from the
    // level itself, 10 + 9 = 19.
    EXPECT_EQ(data.GetValue(9, true), data.GetValue(5, true));
    EXPECT_EQ(data.GetValueFormatted(9), "19s") << "the label keeps rising";
    // Fixes the group and decimal separators, so the expected texts do not depend on the machine's
    // settings.
    engine::Culture::Set(",", ".");
    data.m_cost.initialValue = 12500;
    EXPECT_EQ(data.GetCostFormatted(0, "#,##0"), "$12,500");
    data.m_value.initialValue = 1.5f;
    EXPECT_EQ(data.GetValueFormatted(0), "1.5s");
}

namespace
{
// Adds a clock under the test's control to the economy fixture. The clock function captures the
// fixture, so the system clock is put back before the fixture goes away.
class UpgradeTest : public EconomyTest
{
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        // The test keeps time in seconds and the clock expects milliseconds. The field is read at
        // the moment of the call, so changing it moves the clock at once.
        engine::Clock::SetNow([this] { return now * 1000; });
    }
    void TearDown() override
    {
        engine::Clock::UseSystem();
        EconomyTest::TearDown();
    }
    std::shared_ptr<UpgradeData> OfflineData()
    {
        auto data = std::make_shared<UpgradeData>(Curve(true, false, 50, 2));
        // The rate grows linearly from 2.5 a minute at level 0 to 3.5 at level 1, both of which
        // end in a half and so expose the rounding.
        data->m_value = UpgradeValue{false, false, 2.5f, 1.0f, {}};
        return data;
    }
    // Registers the offline-earnings upgrade and configures the manager, as the content does.
    UpgradeManager& Manager(int level = 0)
    {
        UpgradeManager& upgrades = *UpgradeManager::Instance();
        // The rate has to be registered before the manager looks at the time away, which the tests
        // expect to happen within a frame of Configure.
        upgrades.RegisterOfflineEarnings("offline", OfflineData(), level);
        upgrades.Configure(false);
        return upgrades;
    }
    int64_t now = 1'700'000'000;
};
} // namespace

TEST_F(UpgradeTest, OfflineEarningsAreOfferedForWholeMinutesAwayUpToTwoHours)
{
    // (seconds away, rate per minute, coins offered; -1: no pop-up)
    struct Case
    {
        int64_t away;
        int level;
        // The rate is rounded half to even before it is multiplied: 2.5 gives 2 and 3.5 gives 4,
        // so 600 seconds earn 20 or 40. Exactly 60 seconds offer nothing, 61 count as one minute.
        // 7500 seconds are 125 minutes, held to 120, which gives 240. A stamp in the future offers
        // nothing.
        int coins;
    } cases[] = {{59, 0, -1}, {60, 0, -1}, {61, 0, 2}, {600, 0, 20}, {600, 1, 40}, {7500, 0, 240}, {-3600, 0, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("away " + std::to_string(c.away) + " level " + std::to_string(c.level));
        Store().SetInt("while_away_time_stamp", "", int(now - c.away));
        Store().SetInt("upgrade_manager_upgrade", "offline", c.level);
        // The manager of the previous case goes at once, so the next one starts from the stamp and
        // level stored for this case. Manager(0) passes level 0, yet the level 1 case earns 40, so
        // the stored level takes precedence.
        if (UpgradeManager* old = UpgradeManager::Instance()) App().DestroyImmediate(old->Owner());
        Manager(0);
        RunFrames(1);
        auto* popup = App().FindObjectOfType<OfflineEarningsPopUp>();
        EXPECT_EQ(OfflineEarningsPopUp::IsShowing(), c.coins >= 0);
        if (c.coins < 0)
        {
            EXPECT_EQ(popup, nullptr);
            EXPECT_EQ(Store().GetInt("while_away_time_stamp", "", 0), int(now - c.away)) << "the stamp is left alone";
            continue;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Amount(), c.coins);
        // Removed immediately, because a pop-up left open would still count as showing in the next
        // case.
        App().DestroyImmediate(popup->Owner());
    }
}

TEST_F(UpgradeTest, CollectingPaysTheBankOnceAndResetsTheStamp)
{
    Store().SetInt("while_away_time_stamp", "", int(now - 3600));
    SimpleBank& bank = *SimpleBank::Instance();
    bank.OverrideMoney(10);
    UpgradeManager& upgrades = Manager();
    RunFrames(1);
    auto* popup = App().FindObjectOfType<OfflineEarningsPopUp>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->m_amountUI);
    EXPECT_EQ(popup->m_amountUI->GetText(), "$120");
    EXPECT_EQ(popup->Amount(), 120) << "2.5 per minute rounds to 2, for 60 minutes";
    // A resume while it is up opens no second one.
    now += 600;
    // The ten minutes added to the clock do not change the open offer either: 70 minutes would be
    // 140 coins, but 120 are paid.
    upgrades.CheckOfflineEarnings();
    RunFrames(1);
    EXPECT_EQ(App().FindObjectsOfType<OfflineEarningsPopUp>().size(), 1u);
    // Two presses before a frame has run: the second must not pay again, so the balance is 10 +
    // 120 = 130 and not 250.
    popup->OnContinueButtonPressed();
    popup->OnContinueButtonPressed();
    EXPECT_EQ(bank.Money(), 130);
    // The stamp is the time of collecting, not the time the offer was made, so the ten minutes in
    // between are not counted again.
    EXPECT_EQ(Store().GetInt("while_away_time_stamp", "", 0), int(now));
    RunFrames(2);
    EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
}

TEST_F(UpgradeTest, PauseWritesTheStampAndResumeChecksIt)
{
    Manager();
    VLCore::CoreEvents::SendHighPriorityPause(true);
    EXPECT_EQ(Store().GetInt("while_away_time_stamp", "", 0), int(now));
    // Thirty seconds is less than the minute needed for an offer.
    now += 30;
    VLCore::CoreEvents::SendHighPriorityPause(false);
    RunFrames(1);
    EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
    // The second pause writes a new stamp, and 125 seconds from there hold two whole minutes,
    // worth 2 * 2 = 4 coins.
    VLCore::CoreEvents::SendHighPriorityPause(true);
    now += 125;
    VLCore::CoreEvents::SendHighPriorityPause(false);
    RunFrames(1);
    ASSERT_TRUE(OfflineEarningsPopUp::IsShowing());
    EXPECT_EQ(App().FindObjectOfType<OfflineEarningsPopUp>()->Amount(), 4);
}

TEST_F(UpgradeTest, APurchaseReachesTheDiskWholeOrNotAtAll)
{
    UpgradeManager& upgrades = *UpgradeManager::Instance();
    upgrades.Register("speed", std::make_shared<UpgradeData>(Curve(false, false, 100, 10)), 0);
    SimpleBank& bank = *SimpleBank::Instance();
    bank.OverrideMoney(100);
    // Puts the balance of 100 on disk, so the reading taken during the purchase has a known state
    // to be compared with.
    Store().Save();

    engine::SceneObject& o = engine::SceneObject::Create("button");
    // The object stays inactive while its parts are added and connected, so the button first
    // becomes active with its type and control already set.
    o.SetActive(false);
    engine::Button& control = o.AddComponent<engine::Button>();
    UpgradeButton& button = o.AddComponent<UpgradeButton>();
    button.m_type = "speed";
    button.m_button.Reset(&control);
    o.SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(control.Interactable());
    EXPECT_EQ(button.UpgradeCost(), 100);

    // What another process would read from the file at the moment the coins are taken.
    auto OnDisk = [] {
        engine::Preferences file(engine::Preferences::Shared().File());
        auto& holder = engine::SceneObject::Create("disk").AddComponent<VLCore::ProjectSaveDataInterface>();
        VLCore::SaveDataManager store(file);
        store.Initialise(&holder);
        return std::make_pair(store.GetLong("simple_bank_money", "", -1), store.GetInt("upgrade_manager_upgrade", "speed", -1));
    };
    std::pair<int64_t, int> duringPurchase{};
    // The bank raises this event when the coins are taken, which is in the middle of the purchase,
    // so the listener reads the file at just that point.
    auto token = SimpleBank::MoneyValueChanged.Subscribe([&](int64_t) { duringPurchase = OnDisk(); });
    // Leaves only the events caused by the press, which are counted below.
    events.clear();
    button.OnPressed();
    // Removed here because the AddMoney further down would otherwise fire the listener again and
    // overwrite the reading.
    SimpleBank::MoneyValueChanged.Unsubscribe(token);

    // The file still has the old balance, and -1 means that no level was written for this upgrade
    // yet.
    EXPECT_EQ(duringPurchase, (std::pair<int64_t, int>{100, -1})) << "nothing is committed between the two writes";
    EXPECT_EQ(OnDisk(), (std::pair<int64_t, int>{0, 1})) << "both are committed together";
    EXPECT_EQ(upgrades.GetLevel("speed"), 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "upgrade_pressed");
    EXPECT_EQ(events[0]["upgrade_id"], "speed");
    // The event carries the price that was paid and the level that was reached, not the next price
    // of 110.
    EXPECT_EQ(events[0]["upgrade_cost"], 100);
    EXPECT_EQ(events[0]["upgrade_level"], 1);
    EXPECT_EQ(events[0]["reward_used"], false);
    EXPECT_FALSE(control.Interactable()) << "110 coins are now out of reach";
    EXPECT_EQ(Store().GetInt("upgrade_purchased", "speed", 0), 1);

    button.OnPressed(); // cannot pay: nothing changes
    EXPECT_EQ(bank.Money(), 0);
    EXPECT_EQ(upgrades.GetLevel("speed"), 1);
    // A balance equal to the price is enough, as it was with 100 coins for the first level.
    bank.AddMoney(110);
    EXPECT_TRUE(control.Interactable()) << "a balance change refreshes the button";
    EXPECT_THROW(upgrades.GetLevel("unknown"), std::out_of_range);
}

TEST_F(UpgradeTest, TheButtonsAnimatorShowsDefaultDisabledAndMax)
{
    // A step of 0 keeps the price at 50, so changes in the animator come from the balance and the
    // cap alone.
    auto data = std::make_shared<UpgradeData>(Curve(false, false, 50, 0));
    // One purchase reaches the cap.
    data->m_levelCap = {true, false, 1};
    UpgradeManager::Instance()->Register("cap", data, 0);
    SimpleBank& bank = *SimpleBank::Instance();
    bank.OverrideMoney(10);

    auto controller = std::make_shared<engine::AnimatorController>("button");
    for (const char* state : {"Default", "Disabled", "Max", "Press"}) controller->AddState(0, state, nullptr);
    engine::SceneObject& o = engine::SceneObject::Create("button");
    // Kept inactive until the animator, the control and the references are in place, for the same
    // reason as in the purchase test.
    o.SetActive(false);
    o.AddComponent<engine::Animator>().SetController(controller);
    auto& ui = o.AddComponent<VLCore::UI::UIAnimator>();
    for (const char* state : {"Default", "Disabled", "Max", "Press"}) ui.m_animStates.push_back(VLCore::UI::UIAnimState{state});
    engine::Button& control = o.AddComponent<engine::Button>();
    UpgradeButton& button = o.AddComponent<UpgradeButton>();
    button.m_type = "cap";
    button.m_button.Reset(&control);
    button.m_uiAnimator.Reset(&ui);
    o.SetActive(true);
    RunFrames(2);
    EXPECT_EQ(ui.GetCurrentAnim(), "Disabled");
    EXPECT_FALSE(control.Interactable());
    // 10 + 40 is exactly the price, which switches the button from Disabled to Default.
    bank.AddMoney(40);
    RunFrames(1);
    EXPECT_EQ(ui.GetCurrentAnim(), "Default");
    EXPECT_TRUE(control.Interactable());
    button.OnPressed();
    RunFrames(1);
    // The balance is 0 again, so the button could not be paid for either; Max takes precedence
    // over Disabled.
    EXPECT_EQ(ui.GetCurrentAnim(), "Max");
    EXPECT_FALSE(control.Interactable());
    // With 1000 coins the price is no obstacle, so only the cap can stop this press.
    bank.AddMoney(1000);
    button.OnPressed();
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("cap"), 1) << "a capped upgrade is never paid for";
    EXPECT_EQ(bank.Money(), 1000);
}
