/*
 * Checks what the interface pass asks of a back end, without drawing anything. The fixture gives
 * the renderer a back end that writes rectangles and texts into the fixture's own lists; a test
 * builds canvases and elements, runs frames and reads the lists. They hold the last frame only, so
 * a test that compares two states has to copy the first. Elements are placed in canvas units,
 * while the recorded draws and the pointer are in screen pixels, half as many.
 */
#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/render/Renderer.h"
#include "engine/render/passes/InterfacePass.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace
{
// Records the interface draws a frame asks of the back end, in order.
class RecordingBackend : public RenderBackend
{
public:
    struct RectDraw
    {
        Rect rect;
        Color color;
        float radius;
    };
    // The lists belong to the fixture, because the renderer takes ownership of the back end; they
    // have to outlive every frame it draws.
    std::vector<RectDraw>* rects;
    std::vector<TextBlock>* texts;
    RecordingBackend(std::vector<RectDraw>& r, std::vector<TextBlock>& t) : rects(&r), texts(&t) {}
    void BeginFrame(const RenderView&) override
    {
        // Starting each frame empty keeps the counts exact: after RunFrames(2) the lists show the
        // second frame, not the sum of both.
        rects->clear();
        texts->clear();
    }
    void DrawMesh(PrimitiveMesh, const Matrix4&, const Color&) override {}
    void DrawLine(const std::vector<Vector3>&, const std::vector<float>&, const Color&) override {}
    void DrawParticles(const std::vector<ParticleVertex>&) override {}
    void DrawRect(const Rect& rect, const Color& color, float radius) override { rects->push_back({rect, color, radius}); }
    void DrawText(const TextBlock& text) override { texts->push_back(text); }
    void EndFrame() override {}
};

class InterfaceDrawTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Half of the 1080 x 1920 reference in both directions, so the scale is 0.5 whichever side
        // it is taken from.
        Screen::SetSize(540, 960);
        App().Service<Renderer>().SetBackend(std::make_unique<RecordingBackend>(m_rects, m_texts));
        App().Service<InterfacePass>();
        m_pointer = std::make_shared<ScriptedPointer>();
        Input::SetSource(m_pointer);
    }
    SceneObject& MakeCanvas(const std::string& name, int order)
    {
        auto& o = SceneObject::Create(name);
        o.AddComponent<Canvas>().SetSortingOrder(order);
        o.AddComponent<UiScaler>();
        return o;
    }
    // A rectangle centred at (x, y) of the canvas (units of the 1080 x 1920 reference).
    SceneObject& Element(SceneObject& parent, const std::string& name, float x, float y, float w, float h)
    {
        auto& o = SceneObject::Create(name, &parent.GetTransform());
        auto& r = o.AddComponent<UiRect>();
        // With both anchors on the same corner the parent's size adds nothing: the size delta is
        // the element's whole size, and the position counts from the canvas's lower left.
        r.SetAnchorMin(Vector2(0, 0));
        r.SetAnchorMax(Vector2(0, 0));
        r.SetAnchoredPosition(Vector2(x, y));
        r.SetSizeDelta(Vector2(w, h));
        return o;
    }
    std::vector<RecordingBackend::RectDraw> m_rects;
    std::vector<TextBlock> m_texts;
    std::shared_ptr<ScriptedPointer> m_pointer;
};
} // namespace

TEST_F(InterfaceDrawTest, CanvasesDrawInSortingOrderInScreenPixels)
{
    // Created first but with the higher order, so drawing in order of creation would put red
    // before blue and fail.
    auto& top = MakeCanvas("Top", 5);
    auto& bottom = MakeCanvas("Bottom", -1);
    Element(top, "A", 540, 960, 200, 100).AddComponent<Image>().SetColor(Color::Red());
    Element(bottom, "B", 540, 960, 200, 100).AddComponent<Image>().SetColor(Color::Blue());
    RunFrames(1);
    ASSERT_EQ(m_rects.size(), 2u);
    EXPECT_EQ(m_rects[0].color, Color::Blue());
    EXPECT_EQ(m_rects[1].color, Color::Red());
    // Half the reference resolution: canvas units are half a pixel.
    EXPECT_FLOAT_EQ(m_rects[1].rect.width, 100);
    // The left edge is (540 - 200 / 2) * 0.5 = 220.
    EXPECT_FLOAT_EQ(m_rects[1].rect.x, 220);
    EXPECT_EQ(m_rects[1].radius, 0);
}

TEST_F(InterfaceDrawTest, SpritesAreRoundedAndCirclesRound)
{
    auto& canvas = MakeCanvas("Canvas", 0);
    Element(canvas, "Panel", 300, 300, 400, 200).AddComponent<Image>().SetSprite("Panel");
    Element(canvas, "Dot", 700, 300, 100, 100).AddComponent<Image>().SetSprite("UI/Circle");
    RunFrames(1);
    ASSERT_EQ(m_rects.size(), 2u);
    // The panel is 200 x 100 pixels on the screen, and its rounding is taken from the shorter
    // side, 100. The circle is 50 pixels wide, so its radius is half of that, 25.
    EXPECT_FLOAT_EQ(m_rects[0].radius, 100 * InterfacePass::ROUNDING);
    EXPECT_FLOAT_EQ(m_rects[1].radius, 25);
}

TEST_F(InterfaceDrawTest, AHeldButtonDrawsPressedInWithItsLabel)
{
    auto& canvas = MakeCanvas("Canvas", 0);
    auto& button = Element(canvas, "Button", 540, 400, 600, 200);
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    auto& label = SceneObject::Create("Label", &button.GetTransform());
    label.AddComponent<UiRect>().Stretch();
    auto& text = label.AddComponent<Text>();
    text.SetText("<b>Next</b>");
    text.SetFontSize(60);
    text.SetAlignment(TextAlign::Centre);
    RunFrames(1);
    ASSERT_EQ(m_rects.size(), 1u);
    ASSERT_EQ(m_texts.size(), 1u);
    // A copy, since the next frame clears the list it comes from.
    Rect normal = m_rects[0].rect;
    EXPECT_FLOAT_EQ(m_texts[0].runs[0].pixelSize, 30);
    EXPECT_EQ(m_texts[0].runs[0].text, "Next");
    EXPECT_EQ(m_texts[0].alignment, int(TextAlign::Centre));

    // The button's centre, (540, 400) in canvas units, in screen pixels.
    m_pointer->PressAt(Vector2(270, 200));
    RunFrames(2);
    Rect pressed = m_rects[0].rect;
    EXPECT_NEAR(pressed.width, normal.width * InterfacePass::PRESSED_SCALE, 1e-3f);
    EXPECT_NEAR(pressed.x + pressed.width / 2, normal.x + normal.width / 2, 1e-3f); // about its centre
    EXPECT_LT(m_rects[0].color.r, 1.0f); // and tinted by its pressed colour
    // The label is a separate object under the button, so this shows that the pressed scale
    // reaches children and their font size too.
    EXPECT_NEAR(m_texts[0].runs[0].pixelSize, 30 * InterfacePass::PRESSED_SCALE, 1e-3f);

    m_pointer->Release();
    RunFrames(2);
    EXPECT_EQ(m_rects[0].rect, normal);
}

// Four separate reasons to draw nothing: a disabled component, a colour with zero alpha, an
// inactive object and a text without content.
TEST_F(InterfaceDrawTest, HiddenAndTransparentGraphicsAreNotDrawn)
{
    auto& canvas = MakeCanvas("Canvas", 0);
    Element(canvas, "Off", 100, 100, 50, 50).AddComponent<Image>().SetEnabled(false);
    Element(canvas, "Clear", 200, 100, 50, 50).AddComponent<Image>().SetColor(Color(1, 1, 1, 0));
    Element(canvas, "Inactive", 300, 100, 50, 50).AddComponent<Image>().Owner().SetActive(false);
    Element(canvas, "Empty", 400, 100, 50, 50).AddComponent<Text>();
    RunFrames(1);
    EXPECT_TRUE(m_rects.empty());
    EXPECT_TRUE(m_texts.empty());
}
