/*
 * Runs three small interface components inside a test app: the one that fits a panel to the safe
 * area, the spinner that counts requests, and a graphic that takes presses without being an image.
 * The fixture builds a canvas with a stretched panel, and the tests hang their own objects under
 * that canvas. Components that need references are added to an inactive object, wired, and only
 * then switched on, so that waking finds their fields set. The safe area is global state, so
 * teardown puts the full screen back.
 */
#include <gtest/gtest.h>

#include "app/RegisterAll.h"
#include "engine/camera/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "tests/support/TestApp.h"
#include "ui/LoadingSpinnerWidget.h"
#include "ui/NonDrawingGraphic.h"
#include "ui/VelornCanvas.h"

using namespace VLCore::UI;

namespace
{
// A 1080 x 1920 screen with a canvas and a panel stretched over it.
class InterfaceHelpersTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        dartline::RegisterAllComponents();
        engine::Screen::SetSize(1080, 1920);
        engine::SceneObject& canvas = engine::SceneObject::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::UiScaler>().SetReferenceResolution({1080, 1920});
        m_canvas = &canvas;
        m_panel = &engine::SceneObject::Create("SafeArea", &canvas.GetTransform());
        m_rect = &m_panel->AddComponent<engine::UiRect>();
        m_rect->Stretch();
    }
    void TearDown() override
    {
        engine::Screen::SetSafeArea({0, 0, 1080, 1920});
        AppTest::TearDown();
    }
    // Activation comes last, so the component first acts with its panel and both flags in place.
    // The insets can be read right after the call, with no frame run in between.
    VelornCanvas& Fit(bool top, bool bottom)
    {
        engine::SceneObject& o = engine::SceneObject::Create("Fitter", &m_canvas->GetTransform());
        o.SetActive(false);
        auto& fit = o.AddComponent<VelornCanvas>();
        fit.m_canvas.Reset(m_rect);
        fit.m_useTopSafeArea = top;
        fit.m_useBottomSafeArea = bottom;
        o.SetActive(true);
        return fit;
    }

    engine::SceneObject* m_canvas = nullptr;
    engine::SceneObject* m_panel = nullptr;
    // The rectangle the fitters change. It belongs to the panel, while each fitter sits on an
    // object of its own.
    engine::UiRect* m_rect = nullptr;
};
} // namespace

TEST_F(InterfaceHelpersTest, SafeAreaInsetsTheChosenEdgesOnlyWhenTheBottomIsInset)
{
    struct Case
    {
        engine::Rect safe;
        bool top, bottom;
        float lower, upper; // expected offsetMin.y and offsetMax.y
    };
    // Offsets are measured from the edges of the full screen. A safe area from 96 with height 1728
    // ends at 1824, so the lower offset is 96 and the upper one 1824 - 1920 = -96. In the last
    // case the upper one would be 1800 - 1920 = -120, yet 0 is expected.
    const Case cases[] = {
        {{0, 96, 1080, 1728}, true, true, 96, -96},    // both edges inset
        {{0, 96, 1080, 1728}, false, true, 96, 0},     // only the bottom asked for
        {{0, 96, 1080, 1728}, true, false, 0, -96},    // only the top asked for
        {{0, 0, 1080, 1800}, true, true, 0, 0},        // starts at the bottom edge: the top inset is ignored too
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "safe y " << c.safe.y << " top " << c.top << " bottom " << c.bottom);
        // The cases share one panel. Without this, the insets of the case before would still be
        // there where 0 is expected.
        m_rect->Stretch();
        engine::Screen::SetSafeArea(c.safe);
        Fit(c.top, c.bottom);
        EXPECT_FLOAT_EQ(m_rect->OffsetMin().y, c.lower);
        EXPECT_FLOAT_EQ(m_rect->OffsetMax().y, c.upper);
    }
}

TEST_F(InterfaceHelpersTest, SafeAreaIsFittedAgainWhenItChangesWithoutShrinkingFurther)
{
    engine::Screen::SetSafeArea({0, 96, 1080, 1728});
    Fit(true, true);
    RunFrames(3); // unchanged: the insets stay as they are
    EXPECT_FLOAT_EQ(m_rect->OffsetMin().y, 96);
    EXPECT_FLOAT_EQ(m_rect->OffsetMax().y, -96);
    // The new area ends at 48 + 1824 = 1872, which gives an upper offset of 1872 - 1920 = -48.
    // Insets added to the earlier ones would come to 144 and -144.
    engine::Screen::SetSafeArea({0, 48, 1080, 1824});
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_rect->OffsetMin().y, 48);
    EXPECT_FLOAT_EQ(m_rect->OffsetMax().y, -48);
}

TEST_F(InterfaceHelpersTest, SpinnerCountNeverGoesBelowZero)
{
    engine::SceneObject& spinnerObject = engine::SceneObject::Create("Spinner", &m_canvas->GetTransform());
    engine::SceneObject& extra = engine::SceneObject::Create("Blocker", &m_canvas->GetTransform());
    spinnerObject.SetActive(false);
    auto& spinner = spinnerObject.AddComponent<LoadingSpinnerWidget>();
    spinner.m_turnOnObjects.emplace_back(&extra);
    // Waking makes the widget turn itself and the listed objects off, so the object ends inactive
    // although it was just switched on.
    spinnerObject.SetActive(true);
    EXPECT_FALSE(spinnerObject.ActiveSelf() || extra.ActiveSelf()) << "hidden at creation";

    spinner.AddRequest();
    spinner.AddRequest();
    EXPECT_TRUE(spinnerObject.ActiveSelf() && extra.ActiveSelf());
    spinner.RemoveRequest();
    EXPECT_TRUE(spinnerObject.ActiveSelf()) << "one request still pending";
    // The count goes 2, 1, 0 and then stays at 0. At -1 the next AddRequest would only reach 0.
    spinner.RemoveRequest();
    spinner.RemoveRequest();
    EXPECT_EQ(spinner.NumPendingRequests(), 0);
    EXPECT_FALSE(spinnerObject.ActiveSelf() || extra.ActiveSelf());
    spinner.AddRequest();
    EXPECT_EQ(spinner.NumPendingRequests(), 1) << "the extra answer was not kept as a debt";
    spinner.Clear();
    EXPECT_EQ(spinner.NumPendingRequests(), 0);
    EXPECT_FALSE(spinnerObject.ActiveSelf());
}

TEST_F(InterfaceHelpersTest, NonDrawingGraphicTakesPressesOverWhatIsBeneath)
{
    engine::SceneObject& below = engine::SceneObject::Create("Below", &m_canvas->GetTransform());
    below.AddComponent<engine::UiRect>().Stretch();
    below.AddComponent<engine::Image>();
    engine::SceneObject& area = engine::SceneObject::Create("Area", &m_canvas->GetTransform());
    area.AddComponent<engine::UiRect>().Stretch();
    // Both rectangles cover the canvas and Area is the later sibling, so it is the top hit at the
    // centre of the screen.
    auto& graphic = area.AddComponent<NonDrawingGraphic>();
    RunFrames(1);
    EXPECT_EQ(engine::UiFocus::Get().RaycastTop({540, 960}), &graphic);
    // No frame runs after this, so the raycast has to read the flag at the time of the query.
    graphic.SetRaycastTarget(false);
    EXPECT_NE(engine::UiFocus::Get().RaycastTop({540, 960}), &graphic);
}
