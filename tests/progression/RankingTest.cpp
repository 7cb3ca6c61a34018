/*
 * Checks the order of the ranking, how often it is sorted, and how a cell and the live widget
 * display it. Rows are components on scene objects that appear in one static list. Setting or
 * adding points only requests a sort, which happens as frames run, so tests run a frame before
 * they read the order. The fixture counts the change notifications, which lets a test tell one
 * sort from several.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/RankedPlayer.h"
#include "progression/Ranking.h"
#include "progression/RankingCell.h"
#include "progression/RealTimeRankingWidget.h"
#include "tests/support/TestApp.h"

using VLGameplay::RankedPlayer;
using VLGameplay::Ranking;
using VLGameplay::RankingCell;

namespace
{
// The listener captures the fixture, so it is removed before the app goes down. The check after
// the base tear-down holds the static list to being empty, since a row left in it would leak into
// the next test.
class RankingTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        token = Ranking::AddRankingChanged([this] { ++changes; });
    }
    void TearDown() override
    {
        Ranking::RemoveRankingChanged(token);
        AppTest::TearDown();
        EXPECT_TRUE(Ranking::RankedPlayers().empty()) << "rows outlived their objects";
    }
    // Init sets the name and the local flag first, then SetPoints requests the sort that uses
    // them.
    RankedPlayer& Row(const std::string& name, int points, bool local = false)
    {
        auto& player = engine::SceneObject::Create(name).AddComponent<RankedPlayer>();
        player.Init(name, local);
        player.SetPoints(points);
        return player;
    }
    std::vector<std::string> Order()
    {
        std::vector<std::string> names;
        for (RankedPlayer* p : Ranking::RankedPlayers()) names.push_back(p->Name());
        return names;
    }
    // Wires a cell by hand: three text children and an icon child are created, parented to the
    // cell's object and put into its references. The components belong to their scene objects, so
    // the returned reference is good only while the app keeps them.
    RankingCell& Cell(const std::string& name)
    {
        auto& object = engine::SceneObject::Create(name);
        auto& cell = object.AddComponent<RankingCell>();
        auto text = [&](const char* child) {
            auto& o = engine::SceneObject::Create(child);
            o.GetTransform().SetParent(&object.GetTransform());
            return &o.AddComponent<engine::Text>();
        };
        cell.m_nameText.Reset(text("Name"));
        cell.m_pointsText.Reset(text("Points"));
        cell.m_positionText.Reset(text("Position"));
        auto& icon = engine::SceneObject::Create("Icon");
        icon.GetTransform().SetParent(&object.GetTransform());
        cell.m_icon.Reset(&icon.AddComponent<engine::Image>());
        return cell;
    }

    // Tests set this back to 0 after their opening sort, so that only later notifications count.
    int changes = 0;
    Ranking::Token token = 0;
};
} // namespace

TEST_F(RankingTest, TiesPutTheLocalPlayerFirstThenTheLaterName)
{
    Row("Amy", 50);
    Row("Zed", 50);
    Row("Me", 50, true);
    Row("Top", 90);
    RunFrames(1);
    // 90 points lead. Among the three rows at 50 the local player comes first, then Zed before
    // Amy, because the later name wins a tie.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Top", "Me", "Zed", "Amy"}));
}

TEST_F(RankingTest, ChangesInOneFrameGiveOneSortAndInitAndResetDoNotSort)
{
    RankedPlayer& a = Row("A", 10);
    RankedPlayer& b = Row("B", 20);
    RankedPlayer& c = Row("C", 30);
    RunFrames(1);
    changes = 0;
    // The totals become 110, 120 and 31, giving B, A, C; three requests in one frame end in one
    // notification.
    a.AddPoints(100);
    b.AddPoints(100);
    c.AddPoints(1);
    RunFrames(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A", "C"}));

    // Neither call requests a sort, so the old order stands even after two frames.
    c.Reset();
    b.Init("B", false);
    RunFrames(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A", "C"})) << "no re-sort without a request";
    // A moves to the front with only 5 points, which shows that Reset and Init dropped the old
    // totals of 31 for C and 120 for B.
    a.SetPoints(5);
    RunFrames(1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C", "B"})) << "the next request sorts with the new values";
}

TEST_F(RankingTest, CellShowsPointsPositionAndWinningColours)
{
    RankedPlayer& me = Row("Me", 120, true);
    RankingCell& cell = Cell("Cell");
    cell.m_fontSizeChangePerPosition = 2;
    // The size is set once, before the first Init. The loop expects 40, 38, 36 from repeated calls
    // on the same cell, so the shrink is taken from this original size and does not add up.
    cell.m_nameText->SetFontSize(40);
    struct Case
    {
        int position;
        engine::Color icon;
        std::string shown;
        int maxSize;
    };
    // Positions count from 0 and are shown from 1. The size limit falls by 2 per position, so
    // position 7 shows "8" at 40 - 7 * 2 = 26.
    for (const Case& c : {Case{0, cell.m_firstColor, "1", 40}, Case{1, cell.m_secondColor, "2", 38},
                          Case{2, cell.m_thirdColor, "3", 36}, Case{7, cell.m_normalColor, "8", 26}})
    {
        cell.Init(me, c.position);
        EXPECT_EQ(cell.m_nameText->GetText(), "Me");
        EXPECT_EQ(cell.m_pointsText->GetText(), "120pts");
        EXPECT_EQ(cell.m_positionText->GetText(), c.shown);
        EXPECT_EQ(cell.m_icon->GetColor(), c.icon) << c.position;
        EXPECT_EQ(cell.m_nameText->BestFitMaxSize(), c.maxSize);
    }
}

TEST_F(RankingTest, LiveWidgetShowsTheTopRowsAndTheLocalPlayerOutsideThem)
{
    auto& widgetObject = engine::SceneObject::Create("Widget");
    std::vector<RankingCell*> cells = {&Cell("E0"), &Cell("E1"), &Cell("E2")};
    RankingCell& extra = Cell("Extra");
    // With 1 point the local player ranks fifth behind 50, 40, 30 and 20, outside the three
    // elements.
    RankedPlayer& me = Row("Me", 1, true);
    for (auto [name, points] : std::vector<std::pair<std::string, int>>{{"R1", 50}, {"R2", 40}, {"R3", 30}, {"R4", 20}})
        Row(name, points);
    RunFrames(1);
    auto& widget = widgetObject.AddComponent<VLGameplay::RealTimeRankingWidget>();
    for (RankingCell* c : cells) widget.m_elements.emplace_back(c);
    widget.m_extraElement.Reset(&extra);
    // The sort ran before the widget had its elements, so the first display has to be asked for.
    widget.UpdateScore();
    EXPECT_EQ(cells[2]->m_nameText->GetText(), "R3");
    EXPECT_TRUE(extra.Owner().ActiveSelf());
    EXPECT_EQ(extra.m_nameText->GetText(), "Me");
    EXPECT_EQ(extra.m_positionText->GetText(), "5");

    // 45 lies between R1 at 50 and R2 at 40, which is second place. UpdateScore is not called
    // here: the widget has to follow the ranking by itself.
    me.SetPoints(45);
    RunFrames(1);
    EXPECT_EQ(cells[1]->m_nameText->GetText(), "Me");
    EXPECT_FALSE(extra.Owner().ActiveSelf()) << "the local player is among the top rows";

    // Fewer rows than elements: the surplus is hidden.
    for (RankedPlayer* p : std::vector<RankedPlayer*>(Ranking::RankedPlayers()))
        if (p != &me) App().Destroy(p->Owner());
    // The loop went over a copy because a destroyed row leaves the static list. The frame lets the
    // removals take effect before the widget is updated.
    RunFrames(1);
    widget.UpdateScore();
    EXPECT_TRUE(cells[0]->Owner().ActiveSelf());
    EXPECT_FALSE(cells[1]->Owner().ActiveSelf());
    EXPECT_FALSE(cells[2]->Owner().ActiveSelf());
}
