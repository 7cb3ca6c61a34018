/*
 * Checks the bank balance, named resources, score bests and the game-over score display, including
 * the values they leave in storage. Tests put stored values in place first and then fetch the
 * manager through Instance(), because a manager that is already alive keeps what it holds in
 * memory; where a fresh read is needed, its owner object is destroyed. Changes are observed
 * through static events, which outlive a single test, so subscriptions must be removed again. The
 * bank uses the fixture's store, while resources and scores use engine::Preferences.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "progression/ResourcesManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "progression/ScoreManager.h"
#include "progression/ScoreWidget.h"
#include "progression/SimpleBank.h"
#include "tests/progression/EconomyFixture.h"

using economy_test::EconomyTest;
using VLGameplay::ResourcesManager;
using VLGameplay::ScoreManager;
using VLGameplay::SimpleBank;

namespace
{
// Used both to plant a balance before the bank loads and to read back what it wrote, so it has to
// match the bank's own key.
const char* MONEY = "simple_bank_money";

// Records each announced balance in order, so a test can check how often the bank spoke as well as
// what it said.
class BankTest : public EconomyTest
{
protected:
    void SetUp() override
    {
        // The base is set up first, and the subscription is made before a test asks for the bank,
        // so that the announcement made at its creation is caught too.
        EconomyTest::SetUp();
        token = SimpleBank::MoneyValueChanged.Subscribe([this](int64_t v) { raised.push_back(v); });
    }
    void TearDown() override
    {
        // The handler captures this fixture and the event is static, so leaving it subscribed
        // would let a later change call into a destroyed object.
        SimpleBank::MoneyValueChanged.Unsubscribe(token);
        EconomyTest::TearDown();
    }
    // Stores the balance before calling Instance(), so a bank created here can load it. The
    // recordings are cleared afterwards, which keeps the start-up announcement out of a test's
    // counts.
    SimpleBank& BankWith(int64_t money)
    {
        Store().SetLong(MONEY, "", money);
        SimpleBank& bank = *SimpleBank::Instance();
        raised.clear();
        records.clear();
        return bank;
    }
    std::vector<int64_t> raised;
    engine::Event<int64_t>::Token token = 0;
};
} // namespace

TEST_F(BankTest, AnEmptyStoreStartsAtZeroAndAnnouncesItOnce)
{
    EXPECT_EQ(SimpleBank::Instance()->Money(), 0);
    // Comparing the whole vector checks the number of announcements as well as the value. The bank
    // was created by Instance() on the line before.
    EXPECT_EQ(raised, std::vector<int64_t>{0});
}

TEST_F(BankTest, EachChangeWritesTheKeyReportsTheTransactionAndAnnouncesTheBalance)
{
    struct Case
    {
        int64_t start;
        const char* operation;
        int64_t amount;
        bool succeeds;
        // Adding may take the balance below zero (1000 - 1500 = -500), while a purchase needs the
        // full price: 100 covers 100, but 99 does not. A purchase reports the negated price, so a
        // price of -5 reports 5 and raises 10 to 15. An override reports the new value, not the
        // difference: 7 to 5 reports 5.
        int64_t balance, reportedValue;
    } cases[] = {
        {1000, "add", 250, true, 1250, 250},      {1000, "add", -1500, true, -500, -1500},
        {7, "override", 5, true, 5, 5},           {100, "purchase", 100, true, 0, -100},
        {99, "purchase", 100, false, 99, 0},      {10, "purchase", -5, true, 15, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.amount) + " from " + std::to_string(c.start));
        SimpleBank& bank = BankWith(c.start);
        // A bank left over from an earlier row still holds that row's balance, so the start is
        // also set through the bank itself. That reports and announces a change, hence the second
        // clearing.
        bank.OverrideMoney(c.start);
        raised.clear();
        records.clear();
        bool ok = true;
        if (std::string(c.operation) == "add") bank.AddMoney(c.amount);
        else if (std::string(c.operation) == "override") bank.OverrideMoney(c.amount);
        else ok = bank.Purchase(c.amount);
        EXPECT_EQ(ok, c.succeeds);
        EXPECT_EQ(bank.Money(), c.balance);
        // The default of -1 tells a missing key from the stored 0 that the purchase of 100 out of
        // 100 leaves.
        EXPECT_EQ(Store().GetLong(MONEY, "", -1), c.balance);
        // A refused purchase leaves no trace: balance and store are unchanged, with no report and
        // no announcement.
        if (!c.succeeds)
        {
            EXPECT_TRUE(records.empty());
            EXPECT_TRUE(raised.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]["event"], "currency_transaction");
        EXPECT_EQ(records[0]["game_currency_adjustment"], c.reportedValue);
        EXPECT_EQ(records[0]["game_currency_balance"], c.balance);
        // Only "add" is reported under another name than the one used in the table.
        EXPECT_EQ(records[0]["game_currency_context"],
                  std::string(c.operation) == "add" ? "add_money" : std::string(c.operation));
        EXPECT_EQ(raised, std::vector<int64_t>{c.balance});
    }
}

TEST_F(BankTest, ADamagedStoredBalanceReadsAsZeroAndLeavesTheRestOfTheBucket)
{
    // Covers text without a number, a number too large for 64 bits and a fraction; the fraction is
    // not cut to 12 but read as 0.
    for (const char* stored : {"lots", "99999999999999999999", "12.5", ""})
    {
        SCOPED_TRACE(stored);
        Store().SetString(MONEY, "", stored);
        // A healthy neighbour in the same store, checked below to show that one bad entry does not
        // cost the others.
        Store().SetInt("progress_manager_level", "", 7);
        Store().Save();
        StartStore(); // the next launch reads the bucket again
        // The balance lives in the bank's memory, so the old bank has to go at once; the next
        // Instance() then builds one that reads the damaged text.
        if (SimpleBank* old = SimpleBank::Instance()) App().DestroyImmediate(old->Owner());
        EXPECT_EQ(SimpleBank::Instance()->Money(), 0);
        EXPECT_EQ(Store().GetInt("progress_manager_level", "", -1), 7);
    }
}

TEST_F(EconomyTest, ResourcesAreDecimalTextInThePreferenceStore)
{
    auto& prefs = engine::Preferences::Shared();
    // Planted before the ids are registered, under the prefix "Resource_" plus the id.
    prefs.SetString("Resource_gems", "not a number");
    prefs.SetString("Resource_keys", "100");
    std::vector<std::pair<std::string, int64_t>> raised;
    // The handler refers to a local vector, so it must be unsubscribed before the test returns.
    // The checks in between are EXPECTs, which carry on after a failure and so still reach that
    // line.
    auto token = ResourcesManager::ResourceValueChanged.Subscribe(
        [&](const std::string& id, int64_t v) { raised.emplace_back(id, v); });
    ResourcesManager& resources = *ResourcesManager::Instance();
    resources.RegisterResource("gems");
    resources.RegisterResource("keys");
    resources.RegisterResource("stars");
    EXPECT_EQ(resources.GetResource("gems"), 0);
    EXPECT_EQ(resources.GetResource("stars"), 0) << "no stored text";
    EXPECT_TRUE(resources.Purchase("keys", 30));
    // The new amount, 100 - 30, is already in the preferences as text right after the purchase.
    EXPECT_EQ(prefs.GetString("Resource_keys"), "70");
    EXPECT_EQ(resources.GetResource("keys"), 70);
    EXPECT_EQ(raised.back(), (std::pair<std::string, int64_t>{"keys", 70}));
    EXPECT_FALSE(resources.Purchase("keys", 71));
    EXPECT_EQ(resources.GetResource("keys"), 70);

    resources.Add("keys", 5);
    resources.RegisterResource("keys"); // refused: the value stays
    EXPECT_EQ(resources.GetResource("keys"), 75);
    // Only registered ids can be changed or queried this way. The second throw also shows that the
    // failed Add did not enter the id.
    EXPECT_THROW(resources.Add("coins", 1), std::out_of_range);
    EXPECT_THROW(resources.CanAfford("coins", 1), std::out_of_range);
    resources.OverrideValue("coins", 9); // enters the id
    EXPECT_EQ(resources.GetResource("coins"), 9);
    ResourcesManager::ResourceValueChanged.Unsubscribe(token);
}

TEST_F(EconomyTest, ScoreBestsAreKeptPerPlacement)
{
    auto& prefs = engine::Preferences::Shared();
    prefs.SetInt("bestScoreDetaulf", 100);
    prefs.SetInt("bestScoreArena", 40);
    int scoreChanges = 0, placementChanges = 0;
    auto t1 = ScoreManager::ScoreChanged.Subscribe([&](int) { ++scoreChanges; });
    auto t2 = ScoreManager::PlacementChanged.Subscribe([&] { ++placementChanges; });
    ScoreManager& score = *ScoreManager::Instance();

    // Each row: a game in a placement, its score, then the best and this run's best after it.
    struct Game
    {
        const char* placement;
        int score, best, sessionBest;
    } games[] = {
        {"Detaulf", 100, 100, 100}, // equal to the best: the best stays and is not rewritten
        {"Detaulf", 120, 120, 120}, {"Detaulf", 90, 120, 120}, {"Arena", 30, 40, 30},
        {"Arena", 55, 55, 55},      {"Detaulf", 10, 120, 120},
    };
    for (const Game& g : games)
    {
        SCOPED_TRACE(std::string(g.placement) + " " + std::to_string(g.score));
        score.ChangePlacement(g.placement);
        score.SetScore(g.score);
        // Cleared after SetScore, so that the check below sees only UpdateScores, which resets the
        // score to 0 without announcing it.
        scoreChanges = 0;
        score.UpdateScores();
        EXPECT_EQ(score.Score(), 0);
        EXPECT_EQ(scoreChanges, 0);
        EXPECT_EQ(score.BestScore(), g.best);
        EXPECT_EQ(score.BestSessionScore(), g.sessionBest);
        EXPECT_EQ(prefs.GetInt(std::string("bestScore") + g.placement, -1), g.best);
    }
    // Reads another placement's best while "Detaulf" is still the current one.
    EXPECT_EQ(score.GetBestScore("Arena"), 55);
    EXPECT_EQ(score.GetBestScore(""), 120);

    scoreChanges = 0;
    score.AddScore(0);
    EXPECT_EQ(scoreChanges, 1) << "an addition of 0 is still announced";
    score.SetScore(0);
    EXPECT_EQ(scoreChanges, 1) << "setting the same score is not";
    score.AddScore(7);
    placementChanges = 0;
    // Changing to the current placement does nothing, so the 7 points survive. A real change drops
    // them and is announced once.
    score.ChangePlacement("Detaulf");
    EXPECT_EQ(score.Score(), 7);
    EXPECT_EQ(placementChanges, 0);
    score.ChangePlacement("Arena");
    EXPECT_EQ(score.Score(), 0);
    EXPECT_EQ(placementChanges, 1);
    ScoreManager::ScoreChanged.Unsubscribe(t1);
    ScoreManager::PlacementChanged.Unsubscribe(t2);
}

TEST_F(EconomyTest, GameOverScoreWidgetMarksRecordsAndClosesTheScore)
{
    // (score, best, this run's best) -> best tag, daily-best tag, the arrays shown
    struct Case
    {
        int s, b, r;
        // 120 beats the stored best, so only the best tag shows and both arrays are hidden. 95
        // beats only this run's 90, so the daily tag shows and just the session array is hidden.
        // 80 beats neither and leaves both arrays visible.
        bool bestTag, dailyTag, onBestShown, onSessionBestShown;
    } cases[] = {{120, 100, 90, true, false, false, false}, {95, 100, 90, false, true, true, false},
                 {80, 100, 90, false, false, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("score " + std::to_string(c.s));
        engine::Preferences::Shared().SetInt("bestScoreDetaulf", c.b);
        // Forces a new manager, which loads the best just stored and starts without a session best
        // from the previous row.
        if (ScoreManager* old = ScoreManager::Instance()) App().DestroyImmediate(old->Owner());
        ScoreManager& scores = *ScoreManager::Instance();
        scores.SetScore(c.r);
        // Closing a game at 90 sets the session best but leaves the stored best of 100 alone. The
        // row's own score is then set and left open for the widget to close.
        scores.UpdateScores(); // this run's best so far
        scores.SetScore(c.s);

        engine::SceneObject& o = engine::SceneObject::Create("over");
        // Stays off until its references are bound, so the widget does not start with them empty.
        o.SetActive(false);
        auto Text = [&](const char* name) { return &engine::SceneObject::Create(name).AddComponent<engine::Text>(); };
        auto& widget = o.AddComponent<VLGameplay::ScoreWidget>();
        widget.m_where = VLGameplay::ScoreWidget::TYPE::GAMEOVER;
        widget.m_score.Reset(Text("score"));
        widget.m_bestScore.Reset(Text("best"));
        widget.m_sessionBestScore.Reset(Text("session"));
        widget.m_suffix = " pts";
        engine::SceneObject& best = engine::SceneObject::Create("bestTag");
        engine::SceneObject& daily = engine::SceneObject::Create("dailyTag");
        engine::SceneObject& onBest = engine::SceneObject::Create("onBest");
        engine::SceneObject& onSession = engine::SceneObject::Create("onSession");
        widget.m_bestTag.Reset(&best);
        widget.m_dailyBestTag.Reset(&daily);
        widget.m_toDisableOnBest = {engine::Ref<engine::SceneObject>(&onBest)};
        widget.m_toDisableOnSessionBest = {engine::Ref<engine::SceneObject>(&onSession)};
        o.SetActive(true);
        RunFrames(1);
        EXPECT_EQ(best.ActiveSelf(), c.bestTag);
        EXPECT_EQ(daily.ActiveSelf(), c.dailyTag);
        EXPECT_EQ(onBest.ActiveSelf(), c.onBestShown);
        EXPECT_EQ(onSession.ActiveSelf(), c.onSessionBestShown);
        // The texts show the game as it ended, even though its score is then recorded.
        EXPECT_EQ(widget.m_score->GetText(), std::to_string(c.s) + " pts");
        // The text keeps the old best: in the first row it reads "100 pts" although the recorded
        // best is 120 by then.
        EXPECT_EQ(widget.m_bestScore->GetText(), std::to_string(c.b) + " pts");
        EXPECT_EQ(widget.m_sessionBestScore->GetText(), std::to_string(c.r) + " pts");
        // The test does not close this game itself, so the 0 and the updated best show that the
        // widget did.
        EXPECT_EQ(scores.Score(), 0);
        EXPECT_EQ(scores.BestScore(), std::max(c.s, c.b));
    }
}
