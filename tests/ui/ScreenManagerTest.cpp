/*
 * Tests the stack of screens that ScreenManager keeps: pushing, popping, replacing, and loading
 * the models it copies from. Each screen put on the stack becomes a child of one root canvas, so
 * the tests read both the stack count and the order of the canvas's children. The fixture hands
 * the manager that canvas before any screen is pushed. A popped or replaced screen leaves the
 * stack at once but is destroyed when the frame runs, so tests run a frame before they expect it
 * to be gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiScaler.h"
#include "tests/support/TestApp.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"

using testing_support::AppTest;
using VLUserInterface::Screen;
using VLUserInterface::ScreenManager;

namespace
{
// Supplies four templates that differ only in their one-letter name, so that DrawOrder can join
// the names into a short string such as "AB".
class ScreenManagerTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UseTempContent();
        for (const char* name : {"A", "B", "C", "D"})
            WriteContent(std::string("Screens/") + name + ".json",
                         {{"root", {{"name", name}, {"components", {{{"type", "VLUserInterface.Screen"}}}}}}});
        // This file loads but has no Screen component, which makes it a different failure from a
        // path without a file.
        WriteContent("Screens/NoScreen.json", {{"root", {{"name", "Plain"}}}});
        auto& canvasObject = engine::SceneObject::Create("Canvas");
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::UiScaler>().SetReferenceResolution({1080, 1920});
        screens = ScreenManager::Instance();
        screens->SetRootCanvas(canvas);
    }

    // Names of the canvas's children in draw order (later over earlier).
    std::string DrawOrder() const
    {
        // Objects being destroyed are skipped, so the order is right straight after a replacement,
        // before a frame has removed the old screen.
        std::string out;
        for (engine::Transform* child : canvas->GetTransform().Children())
            if (!child->Owner().IsBeingDestroyed()) out += child->Owner().Name();
        return out;
    }

    engine::Canvas* canvas = nullptr;
    ScreenManager* screens = nullptr;
};
} // namespace

TEST_F(ScreenManagerTest, PushingOntoAnEmptyStackAndPoppingBack)
{
    EXPECT_EQ(screens->GetCurrentScreen(), nullptr) << "an empty stack has no current screen";
    Screen* a = screens->PushScreen("Screens/A", true); // nothing to push behind
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(screens->GetCurrentScreen(), a);
    EXPECT_TRUE(a->Owner().IsActiveInTree());
    EXPECT_EQ(&a->GetTransform().Root(), &canvas->GetTransform());

    Screen* b = screens->PushScreen("Screens/B", false);
    EXPECT_EQ(screens->GetScreenStackCount(), 2);
    EXPECT_FALSE(a->Owner().ActiveSelf()) << "covered screens stay on the stack, switched off";
    EXPECT_EQ(DrawOrder(), "AB");

    // Taken while the screen is alive. After the frame below, b itself must no longer be followed.
    engine::Ref<engine::SceneObject> bObject(&b->Owner());
    screens->PopScreen();
    EXPECT_EQ(screens->GetCurrentScreen(), a);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    RunFrames(1);
    EXPECT_FALSE(bObject) << "the popped screen is gone by the end of the frame";

    screens->PopScreen(); // the last screen stays
    EXPECT_EQ(screens->GetCurrentScreen(), a);
}

TEST_F(ScreenManagerTest, ReplacingKeepsOrCoversWhatWasDrawnOverTheOldScreen)
{
    screens->PushScreen("Screens/A", false);
    // This object is on the canvas but not on the stack, so its place among the children shows
    // where a new screen was put in.
    engine::SceneObject::Create("Overlay", &canvas->GetTransform());
    EXPECT_EQ(DrawOrder(), "AOverlay");

    Screen* b = screens->ReplaceScreen("Screens/B", true);
    EXPECT_EQ(DrawOrder(), "BOverlay") << "behind: the overlay still draws over the new screen";
    EXPECT_EQ(screens->GetScreenStackCount(), 1);

    screens->ReplaceScreen("Screens/C", false);
    EXPECT_EQ(DrawOrder(), "OverlayC") << "not behind: the new screen covers the overlay";
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
    // B was replaced above, but no frame has run since, so its pointer can still be wrapped in a
    // Ref.
    engine::Ref<Screen> old(b);
    RunFrames(1);
    EXPECT_FALSE(old);
}

TEST_F(ScreenManagerTest, ReplacingAllAndAtAStackLevel)
{
    screens->PushScreen("Screens/A", false);
    Screen* b = screens->PushScreen("Screens/B", false);
    screens->PushScreen("Screens/C", false);
    // Levels count from 0 at the bottom. The stack holds A, B and C, so level 5 is past the end
    // and D simply becomes the fourth screen.
    screens->ReplaceScreenAtStackLevel("Screens/D", 5); // at or above the size: nothing removed
    EXPECT_EQ(screens->GetScreenStackCount(), 4);

    // Level 2 keeps the two lowest screens, removes C and D and adds a new A: 2 + 1 = 3. The pop
    // that follows therefore uncovers B.
    screens->ReplaceScreenAtStackLevel("Screens/A", 2);
    EXPECT_EQ(screens->GetScreenStackCount(), 3);
    screens->PopScreen();
    EXPECT_EQ(screens->GetCurrentScreen(), b);

    Screen* last = screens->ReplaceAllScreens("Screens/D");
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
    EXPECT_EQ(screens->GetCurrentScreen(), last);
    RunFrames(1);
    EXPECT_EQ(DrawOrder(), "D");
}

TEST_F(ScreenManagerTest, ABadTemplateFailsBeforeAnythingChanges)
{
    Screen* a = screens->PushScreen("Screens/A", false);
    for (const char* path : {"Screens/Missing", "Screens/NoScreen"})
    {
        // Both calls must reject the path before they touch the stack. A replacement that removed
        // the old screen first would leave the stack empty here.
        EXPECT_THROW(screens->PushScreen(path, false), std::invalid_argument) << path;
        EXPECT_THROW(screens->ReplaceScreen(path, false), std::invalid_argument) << path;
    }
    EXPECT_EQ(screens->GetScreenStackCount(), 1);
    EXPECT_EQ(screens->GetCurrentScreen(), a);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    EXPECT_EQ(DrawOrder(), "A");
}

TEST_F(ScreenManagerTest, ModelsAreTemplatesNotInstancesAndReportTheCanvasSizes)
{
    Screen* model = screens->GetScreenModel("Screens/A");
    EXPECT_EQ(screens->GetScreenModel("Screens/A"), model) << "loaded once";
    EXPECT_FALSE(model->Owner().IsActiveInTree());
    EXPECT_EQ(screens->GetScreenStackCount(), 0);
    // PushScreen also accepts a model in place of a path. One model can be on the stack several
    // times, each time as a separate copy.
    Screen* first = screens->PushScreen(model, false);
    Screen* second = screens->PushScreen(model, false);
    EXPECT_NE(first, model);
    EXPECT_NE(second, first);

    EXPECT_EQ(screens->GetCanvasRefResolution(), engine::Vector2(1080, 1920));
    // The fixture fixes the reference resolution but not the size of the screen, so the actual
    // size is only required to be positive.
    engine::Vector2 size = screens->GetCanvasResolution();
    EXPECT_GT(size.x, 0.0f);
    EXPECT_GT(size.y, 0.0f);
}
