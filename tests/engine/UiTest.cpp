/*
 * Builds canvases, elements and buttons in code or from JSON, then checks where their rectangles
 * fall and which of them receives a press. Layout is read straight after a change, except for
 * ColumnLayout and FitIntoGap, which are given frames to arrange things. Presses go through a
 * scripted pointer installed as the input source: a test queues steps on it, RunFrames plays them,
 * and counters show who was reached. Expected numbers assume a canvas of 1080 by 1920 units with
 * its origin at the bottom left, unless a test changes the screen.
 */
#include <btBulletCollisionCommon.h> // a collider made here owns its shape
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/loop/App.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColumnLayout.h"
#include "engine/ui/FitIntoGap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "tests/support/TestApp.h"

using namespace engine;
using testing_support::AppTest;

namespace
{
// Counts the clicks that reach it through bound actions.
class ClickCounter : public Component
{
public:
    int m_count = 0;
    void Count() { ++m_count; }
    // The registered name is what the menu scene below uses to find this type, and "Count" is the
    // action its button is bound to.
    static void RegisterType()
    {
        ComponentRegistry::Instance().Register<ClickCounter>("UiTestClickCounter").Action("Count", &ClickCounter::Count);
    }
};

// Counts the presses that reach its object's collider from the world side.
class PressCounter : public Component
{
public:
    int m_presses = 0;
    // Reached only when a press gets past the interface to a collider on the same object, so the
    // count separates world presses from button clicks.
    void OnPress() override { ++m_presses; }
};

// The tolerance of a thousandth of a unit absorbs rounding from scaling. The text names the case,
// since many checks share these four lines.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what)
{
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

class UiTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterUiComponents();
        ClickCounter::RegisterType();
        // A new pointer for each test, so steps left unplayed by one cannot reach the next. The
        // fixture keeps its own share of it in order to queue more steps while Input reads from
        // it.
        m_pointer = std::make_shared<ScriptedPointer>();
        Input::SetSource(m_pointer);
    }

    // A match of 0 scales the canvas by the screen's width and 1 by its height, with values
    // between blending the two.
    Canvas& MakeCanvas(const std::string& name, int order = 0, float match = 0)
    {
        SceneObject& o = SceneObject::Create(name);
        Canvas& c = o.AddComponent<Canvas>();
        c.SetSortingOrder(order);
        o.AddComponent<UiScaler>().SetMatchWidthOrHeight(match);
        o.AddComponent<UiRect>();
        return c;
    }
    // An element with a rectangle of the given size centred on a point of its parent (in canvas units
    // from the parent's bottom-left corner).
    UiRect& MakeElement(const std::string& name, Component& parent, Vector2 center, Vector2 size)
    {
        SceneObject& o = SceneObject::Create(name, &parent.GetTransform());
        UiRect& r = o.AddComponent<UiRect>();
        // With both anchors on the parent's bottom-left corner there is nothing to stretch, so the
        // size delta is the full size and the anchored position counts from that corner.
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({0, 0});
        r.SetAnchoredPosition(center);
        r.SetSizeDelta(size);
        return r;
    }
    Button& MakeButton(const std::string& name, Component& parent, Vector2 center, Vector2 size, int& clicks)
    {
        UiRect& r = MakeElement(name, parent, center, size);
        // The image is the surface that presses hit. The button alone has none, which is why tests
        // switch the image's raycast flag to let presses through.
        r.Owner().AddComponent<Image>();
        Button& b = r.Owner().AddComponent<Button>();
        // Holds the caller's counter by reference, so that variable must live as long as the
        // button can still be clicked.
        b.AddClickListener([&clicks] { ++clicks; });
        return b;
    }
    // A press and release at a screen point, one frame each.
    void Tap(Vector2 at)
    {
        // Click only queues the press and the release. Nothing is delivered until the two frames
        // after it have run.
        m_pointer->Click(at);
        RunFrames(2);
    }

    std::shared_ptr<ScriptedPointer> m_pointer;
};
} // namespace

TEST_F(UiTest, StretchedRectangleFollowsTheScaledCanvas)
{
    struct Case
    {
        Vector2 screen;
        float match;
        float scale; // expected pixels per canvas unit
    };
    // The reference size is 1080 by 1920. In the last case the width ratio is 2 and the height
    // ratio is 1, and the blend in log space gives 1.414, not the plain average of 1.5.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{540, 960}, 0.0f, 0.5f},
        {{1080, 2340}, 0.0f, 1.0f},        // taller phone, fitted by width
        {{1080, 2340}, 1.0f, 2340.0f / 1920.0f}, // fitted by height
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},   // twice as wide: half-way in log space
    };
    Canvas& canvas = MakeCanvas("Canvas");
    UiRect& panel = MakeElement("Panel", canvas, {0, 0}, {0, 0});
    // After stretching, the offsets are insets from the parent's edges: 10 left, 20 bottom, 30
    // right and 40 top. That is where the expected size of w - 40 by h - 60 comes from.
    panel.Stretch();
    panel.SetOffsetMin({10, 20});
    panel.SetOffsetMax({-30, -40});
    for (const Case& c : cases)
    {
        std::string what = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) + " match " +
                           std::to_string(c.match);
        Screen::SetSize(int(c.screen.x), int(c.screen.y));
        canvas.GetComponent<UiScaler>()->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << what;
        // The canvas size in its own units is the screen divided by the scale. For 540 by 960 at
        // 0.5 that is 1080 by 1920 again, so the panel keeps its size in units and only halves in
        // pixels.
        float w = c.screen.x / c.scale, h = c.screen.y / c.scale;
        ExpectRect(canvas.RootRect(), 0, 0, w, h, what + " root");
        ExpectRect(panel.CanvasRect(), 10, 20, w - 40, h - 60, what + " panel");
        ExpectRect(panel.ScreenRect(), 10 * c.scale, 20 * c.scale, (w - 40) * c.scale, (h - 60) * c.scale,
                   what + " panel on screen");
        // The local rectangle is measured from the pivot, which is in the middle here. For a
        // canvas of 1080 by 1920 it starts at (-520, -930) and is 1040 by 1860.
        ExpectRect(panel.GetRect(), -(w - 40) / 2, -(h - 60) / 2, w - 40, h - 60, what + " local");
    }
}

TEST_F(UiTest, AnchorsPivotAndTransformPlaceNestedRectangles)
{
    Canvas& canvas = MakeCanvas("Canvas");
    // A 400x200 box hanging from the top-right corner, its pivot at its own top-right.
    UiRect& box = MakeElement("Box", canvas, {0, 0}, {400, 200});
    box.SetAnchorMin({1, 1});
    box.SetAnchorMax({1, 1});
    box.SetPivot({1, 1});
    box.SetAnchoredPosition({-20, -50});
    // The pivot lands at (1060, 1870), which is 20 and 50 in from the corner. The box extends left
    // and down from there, so its lower left is (660, 1670).
    ExpectRect(box.CanvasRect(), 1080 - 20 - 400, 1920 - 50 - 200, 400, 200, "box");
    // Offsets count from the anchors, here the top-right corner. The upper one is the anchored
    // position itself because the pivot is that corner, and the lower one is less by the size of
    // 400 by 200.
    EXPECT_EQ(box.OffsetMin(), Vector2(-420, -250));
    EXPECT_EQ(box.OffsetMax(), Vector2(-20, -50));

    // A child stretched over the box's right half.
    SceneObject& half = SceneObject::Create("Half", &box.GetTransform());
    UiRect& halfRect = half.AddComponent<UiRect>();
    halfRect.SetAnchorMin({0.5f, 0});
    halfRect.SetAnchorMax({1, 1});
    // A zero size delta makes the element exactly as large as the area between its anchors, which
    // is 200 by 200 starting at x = 860.
    halfRect.SetSizeDelta({0, 0});
    ExpectRect(halfRect.CanvasRect(), 860, 1670, 200, 200, "half");

    // Scaling the box about its pivot (top-right) shrinks it and its child towards that corner;
    // its local position moves both.
    box.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The move is in the parent's units and is not halved by the box's own scale, so the top-right
    // corner goes from x = 1060 to 960. The box then spans 760 to 960.
    box.GetTransform().SetLocalPosition({-100, 0, 0});
    ExpectRect(box.CanvasRect(), 1060 - 200 - 100, 1870 - 100, 200, 100, "scaled box");
    ExpectRect(halfRect.CanvasRect(), 860, 1770, 100, 100, "scaled half");
    std::array<Vector3, 4> corners;
    halfRect.GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right, opposite each other, so these two
    // fix the whole rectangle.
    EXPECT_EQ(corners[0], Vector3(860, 1770, 0));
    EXPECT_EQ(corners[2], Vector3(960, 1870, 0));
}

TEST_F(UiTest, AuthoredOffsetsMeanTheSameWhereverThePivotStandsInTheFile)
{
    UseTempContent();
    RegisterUiComponents();
    // Fields are read in name order, so the offsets come before the pivot they depend on.
    WriteContent("scenes/Ui.json", nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
            {"name": "Bar", "components": [{"type": "UiRect", "m_anchorMin": [0, 1], "m_anchorMax": [1, 1],
                                            "m_offsetMin": [16, -200], "m_offsetMax": [-16, -40],
                                            "m_pivot": [0.5, 1]}]}]}]})"));
    // Assertions guard this load and the lookup after it, because the lines that follow
    // dereference what was found.
    ASSERT_NE(App().LoadSceneNow("Ui"), nullptr) << ContentLoader::LastError();
    SceneObject* bar = App().FindObjectByName("Bar");
    ASSERT_NE(bar, nullptr);
    UiRect* rect = bar->GetComponent<UiRect>();
    // Anchored along the top edge, the bar runs from y = 1720 to 1880 and from x = 16 to 1064,
    // whatever its pivot.
    ExpectRect(rect->CanvasRect(), 16, 1920 - 200, 1080 - 32, 160, "bar");
    // If the pivot were simply replaced after the offsets had been applied, going from the middle
    // to the top would shift the bar down by 80, half its height. Reading the offsets back
    // unchanged rules that out.
    EXPECT_EQ(rect->OffsetMin(), Vector2(16, -200));
    EXPECT_EQ(rect->OffsetMax(), Vector2(-16, -40));
}

TEST_F(UiTest, TopmostElementTakesThePress)
{
    int under = 0, over = 0, later = 0;
    // Both canvases cover the same screen, so between them the sorting order decides. Within one
    // canvas the order of siblings does.
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 5);
    Button& underButton = MakeButton("Under", back, {540, 960}, {1000, 1000}, under);
    // Made first but sorted higher: the front canvas draws over the back one.
    Button& overButton = MakeButton("Over", front, {540, 960}, {200, 200}, over);
    Button& laterSibling = MakeButton("Later", back, {540, 1400}, {200, 200}, later);
    (void)laterSibling;

    Tap({540, 960});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // The small button on the front canvas ends at y = 860, while the big one reaches from 460 to
    // 1460. At y = 700 the front canvas is passed because nothing on it is hit.
    Tap({540, 700}); // only the big one is there
    EXPECT_EQ(under, 1);
    // The later button spans y = 1300 to 1500 and overlaps the big one up to 1460, so this point
    // lies inside both.
    Tap({540, 1400}); // the later sibling draws over the earlier one
    EXPECT_EQ(later, 1);
    EXPECT_EQ(under, 1);
    laterSibling.GetTransform().SetAsFirstSibling();
    Tap({540, 1400});
    EXPECT_EQ(under, 2) << "moved beneath its sibling, it no longer takes the press";
    EXPECT_EQ(later, 1);
    // Below the big button's lower edge at 460. The total stays at one click for over, two for
    // under and one for later.
    Tap({50, 50});
    EXPECT_EQ(under + over + later, 4) << "a press beside every element clicks nothing";
    EXPECT_FALSE(UiFocus::Get().IsOverInterface({50, 50}));

    // Lower sorting order sends the front canvas behind.
    front.SetSortingOrder(-1);
    Tap({540, 960});
    EXPECT_EQ(under, 3);
    EXPECT_EQ(over, 1);
    (void)underButton;
    (void)overButton;
}

TEST_F(UiTest, ElementsThatLetPressesThroughAndOnesThatBlockThem)
{
    int below = 0, top = 0;
    Canvas& canvas = MakeCanvas("Canvas");
    MakeButton("Below", canvas, {540, 960}, {600, 600}, below);
    // Smaller than the button beneath and on the same centre, so each tap at that centre hits both
    // and the test decides which one answers.
    Button& covering = MakeButton("Covering", canvas, {540, 960}, {300, 300}, top);

    covering.SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(top, 0) << "a control that is not interactable is not clicked";
    EXPECT_EQ(below, 0) << "and it still covers what lies beneath";
    EXPECT_TRUE(UiFocus::Get().IsOverInterface({540, 960})) << "so the press does not reach the world";
    // A press caught by a control that cannot be used also selects nothing.
    EXPECT_EQ(UiFocus::Get().SelectedObject(), nullptr);

    // The control is still not interactable here, so the press gets through purely because its
    // graphic has stopped catching it.
    covering.GetComponent<Image>()->SetRaycastTarget(false);
    Tap({540, 960});
    EXPECT_EQ(below, 1) << "a graphic that is no raycast target lets the press through";

    covering.GetComponent<Image>()->SetRaycastTarget(true);
    covering.SetInteractable(true);
    // The button is made interactable again first, so what follows is the work of the group. The
    // group sits on the button's own object and still governs it.
    CanvasGroup& group = covering.Owner().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(top, 0) << "a group that is not interactable disables the controls in it";
    EXPECT_EQ(below, 1);
    // This is separate from being interactable: the flag set before disables the control but
    // leaves it covering, and this one removes the cover.
    group.SetBlocksRaycasts(false);
    Tap({540, 960});
    EXPECT_EQ(below, 2) << "a group that does not block raycasts lets presses through";

    covering.Owner().SetActive(false);
    // Blocking is switched back on after the object is deactivated, so the press can only be
    // passing because the element is inactive.
    group.SetBlocksRaycasts(true);
    Tap({540, 960});
    EXPECT_EQ(below, 3) << "an inactive element takes no presses";
}

TEST_F(UiTest, PressSelectsTheButtonAndReleaseOverItRunsItsBoundActionsOnce)
{
    UseTempContent();
    RegisterUiComponents();
    WriteContent("scenes/Menu.json", nlohmann::json::parse(R"({"objects": [
        {"name": "Counter", "components": [{"type": "UiTestClickCounter"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiScaler"}, {"type": "UiRect"}], "children": [
            {"name": "Play", "components": [
                {"type": "UiRect", "m_sizeDelta": [400, 200]},
                {"type": "Image", "m_color": "#33AA55"},
                {"type": "Button", "m_onClick": [{"target": "Counter", "action": "Count"}]}],
             "children": [
                {"name": "Label", "components": [
                    {"type": "UiRect", "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]},
                    {"type": "Text", "m_text": "<b>Play</b>", "m_fontSize": 48, "m_alignment": 4}]}]}]}]})"));
    // On failure the loader's last error is printed, which names the fault in the JSON above.
    ASSERT_NE(App().LoadSceneNow("Menu"), nullptr) << ContentLoader::LastError();
    RunFrames(1);
    ClickCounter* counter = App().FindObjectByName("Counter")->GetComponent<ClickCounter>();
    SceneObject* play = App().FindObjectByName("Play");
    Text* label = App().FindObjectByName("Label")->GetComponent<Text>();
    EXPECT_EQ(label->GetText(), "<b>Play</b>") << "the text is kept as authored";
    EXPECT_EQ(label->VisibleText(), "Play");

    // The label covers the button; the press goes to the button above it.
    m_pointer->PressAt({540, 960});
    // The button has no anchors in the file and lies centred on the canvas, from 340 to 740 across
    // and 860 to 1060 up. The press point is its middle, under the label.
    RunFrames(1);
    EXPECT_EQ(UiFocus::Get().SelectedObject(), play) << "selected as soon as the press begins";
    EXPECT_TRUE(play->GetComponent<Button>()->IsPressed());
    EXPECT_EQ(counter->m_count, 0) << "nothing runs before the release";
    // The new point is still inside the button, so moving while pressed must not cancel the click.
    // Three frames play the move and the two waits.
    m_pointer->MoveTo({600, 1000}).Wait(2);
    RunFrames(3);
    EXPECT_EQ(counter->m_count, 0);
    m_pointer->Release();
    // More frames than the release needs, so a second click from the same release would show up in
    // the count.
    RunFrames(3);
    EXPECT_EQ(counter->m_count, 1) << "the release over the button clicks it once";
    EXPECT_FALSE(play->GetComponent<Button>()->IsPressed());
    EXPECT_EQ(UiFocus::Get().SelectedObject(), play) << "it stays selected after the click";

    // Dragging off before the release cancels the click, as on a real button.
    m_pointer->PressAt({540, 960}).MoveTo({100, 100}).Release();
    // The press, the move and the release take one frame each. The pointer ends at (100, 100),
    // well outside the button, so the count stays at 1.
    RunFrames(3);
    EXPECT_EQ(counter->m_count, 1);

    // A press on empty screen clears the selection.
    Tap({100, 100});
    EXPECT_EQ(UiFocus::Get().SelectedObject(), nullptr);
}

TEST_F(UiTest, PressesOnTheInterfaceDoNotReachTheWorld)
{
    SceneObject& cameraObject = SceneObject::Create("Camera");
    // The camera stands ten units back from the box at the origin, so the middle of the screen
    // looks straight at the collider. The button is placed over that same point.
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>();
    SceneObject& box = SceneObject::Create("Box");
    box.AddComponent<BoxCollider>().SetSize({4, 4, 4});
    PressCounter& world = box.AddComponent<PressCounter>();
    int clicks = 0;
    Canvas& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton("Button", canvas, {540, 960}, {300, 300}, clicks);
    RunFrames(1);

    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.m_presses, 0) << "the button took the press";
    // The same point is tapped again, so the only difference between the two presses is whether
    // the button is there.
    button.Owner().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(world.m_presses, 1) << "with the button gone the press reaches the collider";
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ColumnStacksItsRowsAgainOnlyWhenARowTheSpacingOrTheSafeAreaChanged)
{
    Canvas& canvas = MakeCanvas("Canvas");
    UiRect& list = MakeElement("List", canvas, {540, 960}, {600, 1000});
    ColumnLayout& column = list.Owner().AddComponent<ColumnLayout>();
    column.m_spacing = 10;
    UiRect* rows[3];
    // The heights are 100, 101 and 102, so any mix-up of the rows shows in the numbers. The width
    // of 50 is there to be overridden by the column.
    for (int i = 0; i < 3; ++i) rows[i] = &MakeElement("Row" + std::to_string(i), list, {0, 0}, {50, 100.0f + i});
    // Gives the top edge of each row by its index in the array, not by its place in the column,
    // and -1 for a hidden row. It reads the array through a reference, so a replaced row is picked
    // up.
    auto Tops = [&] {
        std::vector<float> tops;
        for (UiRect* r : rows) tops.push_back(r->Owner().ActiveSelf() ? r->CanvasRect().yMax() : -1);
        return tops;
    };
    // The list's top edge is at 960 + 500 on the canvas.
    RunFrames(1);
    // The first row starts at 1460. The next is lower by 100 and the spacing of 10, giving 1350,
    // and the third by 101 and 10, giving 1239.
    EXPECT_EQ(Tops(), (std::vector<float>{1460, 1350, 1239}));
    ExpectRect(rows[0]->CanvasRect(), 240, 1360, 600, 100, "stretched across the list, its own height");

    // A row moved by hand stays where it was put while nothing the column depends on changes.
    auto Nudge = [&] {
        // Whole numbers are exact as floats, so plain equality works. The row is left 7 units out
        // of place on purpose, and the next change can put it right only by arranging the column
        // again.
        std::vector<float> moved = Tops();
        moved[1] += 7;
        rows[1]->SetAnchoredPosition(rows[1]->AnchoredPosition() + Vector2(0, 7));
        RunFrames(2);
        EXPECT_EQ(Tops(), moved) << "a quiet frame does not arrange";
    };
    Nudge();

    struct Change
    {
        const char* what;
        std::function<void()> make;
        std::vector<float> tops;
    };
    // The third change makes row 0 150 high, giving 1460, 1460 - 160 = 1300 and 1300 - 111 = 1189.
    // Moving row 2 to the front gives 1460 for it, then 1348 for row 0 and 1188 for row 1. The
    // safe area leaves the numbers as they were, so there only the undone nudge shows the work.
    const Change changes[] = {
        {"a row hidden", [&] { rows[0]->Owner().SetActive(false); }, {-1, 1460, 1349}},
        {"a row shown", [&] { rows[0]->Owner().SetActive(true); }, {1460, 1350, 1239}},
        {"a row taller", [&] { rows[0]->SetSizeDelta({0, 150}); }, {1460, 1300, 1189}},
        {"rows reordered", [&] { rows[2]->GetTransform().SetAsFirstSibling(); }, {1348, 1188, 1460}},
        {"the spacing", [&] { column.m_spacing = 0; }, {1358, 1208, 1460}},
        {"the safe area", [&] { Screen::SetSafeArea({0, 60, 1080, 1800}); }, {1358, 1208, 1460}},
        {"a row replaced by a new one of the same size",
         [&] {
             // Read before the row is destroyed, since its transform goes with it. The new row
             // takes the same place and height, so the column must notice that the object differs,
             // not just its measurements.
             const int index = rows[1]->GetTransform().GetSiblingIndex();
             // Destroyed at once and not at the end of the frame, so the old row and the new one
             // are never both in the list.
             App().DestroyImmediate(rows[1]->Owner());
             rows[1] = &MakeElement("NewRow", list, {0, 0}, {0, 101});
             rows[1]->GetTransform().SetSiblingIndex(index);
         },
         {1358, 1208, 1460}},
    };
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.what);
        c.make();
        RunFrames(2);
        EXPECT_EQ(Tops(), c.tops) << "arranged again";
        if (rows[1]->Owner().ActiveSelf()) Nudge();
    }
    // The screen's safe area is shared by the whole process, so it is set back to the full screen
    // for tests that run later.
    Screen::SetSafeArea({0, 0, 1080, 1920});
}

TEST_F(UiTest, FitIntoGapShrinksAndSlidesTheGroupIntoTheRoomAndBack)
{
    Canvas& canvas = MakeCanvas("Canvas");
    UiRect& frame = MakeElement("Frame", canvas, {540, 960}, {400, 800}); // 560 .. 1360
    int clicks = 0;
    Button& button = MakeButton("Button", canvas, {540, 660}, {200, 100}, clicks);
    // It is not listed as a member. It must move and shrink only because it hangs under the
    // button, which is one.
    UiRect& inside = MakeElement("Label", button, {100, 50}, {100, 40}); // a child follows its member
    UiRect& above = MakeElement("Above", canvas, {540, 1700}, {1080, 100}); // bottom edge 1650
    UiRect& below = MakeElement("Below", canvas, {540, 300}, {1080, 200});  // top edge 400
    FitIntoGap& fit = canvas.Owner().AddComponent<FitIntoGap>();
    auto RefTo = [](Component& c) { return Ref<SceneObject>(&c.Owner()); };
    fit.m_frame = RefTo(frame);
    // The frame is listed among the members as well as being the rectangle measured, so it moves
    // together with the button and their arrangement is kept.
    fit.m_members = {RefTo(frame), RefTo(button)};
    fit.m_above = RefTo(above);
    fit.m_below = RefTo(below);
    // Kept free at both ends of the room. With the lower neighbour's top at 400 and the upper
    // one's bottom at 1650, the frame may use 410 to 1640.
    fit.m_gap = 10;

    struct Case
    {
        const char* what;
        float aboveBottom;
        bool belowActive;
        float scale;
        Rect frame, button;
    };
    // An upper edge of 1300 leaves 410 to 1290, enough for 800, so the frame slides down by 70. An
    // edge of 820 leaves 410 to 810, so it is halved. With no lower neighbour the room starts at
    // 10 and 800 fits again, unscaled.
    const Case cases[] = {
        {"room to spare: as authored", 1650, true, 1, {340, 560, 400, 800}, {440, 610, 200, 100}},
        {"the top comes down: slides only", 1300, true, 1, {340, 490, 400, 800}, {440, 540, 200, 100}},
        {"room of 400: half size, centred in it", 820, true, 0.5f, {440, 410, 200, 400}, {490, 435, 100, 50}},
        {"no neighbour below: slides down instead", 820, false, 1, {340, 10, 400, 800}, {440, 60, 200, 100}},
        {"room again: back as authored", 1650, true, 1, {340, 560, 400, 800}, {440, 610, 200, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The upper neighbour is 100 high and is placed by its centre, so half its height is added
        // to the wanted bottom edge.
        above.SetAnchoredPosition({540, c.aboveBottom + 50});
        below.Owner().SetActive(c.belowActive);
        RunFrames(1);
        EXPECT_FLOAT_EQ(fit.FittedScale(), c.scale);
        ExpectRect(frame.CanvasRect(), c.frame.x, c.frame.y, c.frame.width, c.frame.height, "frame");
        ExpectRect(button.GetComponent<UiRect>()->CanvasRect(), c.button.x, c.button.y, c.button.width, c.button.height,
                   "button");
        const Rect b = c.button;
        // The label was authored 25 to 75 of the button's 100 percent across and 30 to 70 up. The
        // same shares must hold at every scale.
        ExpectRect(inside.CanvasRect(), b.x + b.width * 0.25f, b.y + b.height * 0.3f, b.width * 0.5f, b.height * 0.4f,
                   "the button's child");
    }

    // A press lands where the button is drawn, not where it was authored.
    above.SetAnchoredPosition({540, 870});
    // A centre of 870 puts the bottom edge at 820 with the lower neighbour active, which is the
    // half-size case again. The button is drawn from (490, 435) at 100 by 50.
    RunFrames(1);
    const Rect drawn = button.GetComponent<UiRect>()->ScreenRect();
    Tap({drawn.x + drawn.width / 2, drawn.y + drawn.height / 2});
    EXPECT_EQ(clicks, 1);
    // The button now ends at y = 485, so this point, which lay within it at full size, must miss.
    Tap({540, 680}); // the authored centre, now outside the button
    EXPECT_EQ(clicks, 1);
}
