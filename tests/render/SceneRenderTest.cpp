/*
 * Draws small scenes offscreen and checks the result by reading single pixels back. Each test
 * starts from the same camera and floor, adds its own objects, runs a frame or two, and then looks
 * up where a world point landed and compares the colour there with the one expected. Objects must
 * be in place before the frames run, and pixels mean something only afterwards. The last test
 * checks the screenshot file rather than the pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/passes/ShadowPass.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "tests/render/OffscreenApp.h"

using namespace engine;
using render_test::Pixel;

namespace
{
// The colours are far enough apart that a pixel tells which object was drawn there, even with some
// tolerance.
const Color FLOOR{0.87f, 0.78f, 0.60f};
const Color CRATE{0.85f, 0.22f, 0.20f};
const Color PATH{0.15f, 0.75f, 0.30f};
const Color LABEL{1, 1, 1};

class SceneRenderTest : public render_test::OffscreenAppTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the camera and floor below are added to what it sets
        // up.
        OffscreenAppTest::SetUp();
        m_camera = &AddMainCamera();
        m_camera->GetTransform().SetPosition(Vector3(0, 10, -10));
        // Ten up and ten back, so the view slopes down at 45 degrees and meets the floor at the
        // origin, in the middle of the picture. The position has to be set first because the
        // direction is worked out from it.
        m_camera->GetTransform().LookAt(Vector3(0, 0, 0));

        auto& floor = SceneObject::Create("Floor");
        floor.SetTag("Floor");
        auto& floorRenderer = floor.AddComponent<MeshRenderer>();
        floorRenderer.SetMesh(Mesh::Primitive(PrimitiveMesh::Plane));
        floorRenderer.SetSharedMaterial(std::make_shared<Material>("Floor", FLOOR));
    }

    // Sets no mesh and so relies on the renderer's default being a box; the shadow test replaces
    // it to get a ball. Each object gets a material of its own, so colours do not affect one
    // another. The renderer is returned, and its owner is reached through it for tagging.
    MeshRenderer& Box(const std::string& name, const Vector3& position, const Vector3& scale, const Color& color)
    {
        auto& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalScale(scale);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::make_shared<Material>(name, color));
        return r;
    }

    // Reads whatever is in front at that point, so the point must not be hidden from the camera.
    // Call it after the frame has been drawn.
    Pixel Project(const Vector3& world)
    {
        Vector3 s = m_camera->WorldToScreen(world);
        return At(int(std::lround(s.x)), int(std::lround(s.y)));
    }

    // Not owned: it points at the camera component added in SetUp.
    Camera* m_camera = nullptr;
};
} // namespace

TEST_F(SceneRenderTest, FloorFillsTheCentreAndABoxShowsWhereItProjects)
{
    Box("Crate", Vector3(2, 0.5f, 1), Vector3(1), CRATE).Owner().SetTag("Crate");
    RunFrames(2);
    ASSERT_EQ(m_platform->Backend().FrameWidth(), 540);
    ASSERT_EQ(m_platform->Backend().FrameHeight(), 960);
    EXPECT_EQ(Screen::Width(), 540);

    // The camera looks at the origin, on the floor; a face turned up keeps its colour exactly.
    Pixel centre = At(270, 480);
    EXPECT_TRUE(Near(centre, Expect(FLOOR))) << centre;
    // The crate is one unit wide and centred at (2, 0.5, 1), so its top is at y = 1 and the face
    // towards the camera at z = 0.5.
    Pixel top = Project(Vector3(2, 1, 1));
    EXPECT_TRUE(Near(top, Expect(CRATE))) << top;
    // The side facing the camera is lit less but stays the same hue.
    Pixel front = Project(Vector3(2, 0.5f, 0.5f));
    // The expected value comes from the backend's own shading for a normal facing -z, so this
    // checks that the drawn face matches that formula. The next check, red over twice the green,
    // does not depend on it.
    EXPECT_TRUE(Near(front, Expect(GlRenderBackend::Shade(CRATE, Vector3(0, 0, -1))))) << front;
    EXPECT_GT(front.r, 2 * front.g);
    // Off the box, floor again.
    EXPECT_TRUE(Near(Project(Vector3(-2, 0, 1)), Expect(FLOOR)));
}

TEST_F(SceneRenderTest, ViewportLeavesBarsBlack)
{
    // A tenth of 960 leaves bars of 96 pixels above and below. The samples lie 20 pixels from
    // either edge, well inside the bars, so the test holds whichever end y is counted from.
    m_camera->SetViewportRect(Rect{0, 0.1f, 1, 0.8f});
    RunFrames(1);
    EXPECT_TRUE(Near(At(270, 20), Pixel{0, 0, 0})) << At(270, 20);
    EXPECT_TRUE(Near(At(270, 940), Pixel{0, 0, 0})) << At(270, 940);
    EXPECT_FALSE(Near(At(270, 480), Pixel{0, 0, 0}));
}

TEST_F(SceneRenderTest, CharactersAndCratesCastASoftShadow)
{
    // A small ball on the ground, tagged as an enemy: the floor right beside it darkens, the
    // floor further off does not.
    auto& ball = Box("Ball", Vector3(0, 0.15f, 2), Vector3(0.3f), Color(0.2f, 0.4f, 0.9f));
    ball.SetMesh(Mesh::Primitive(PrimitiveMesh::Sphere));
    ball.Owner().SetTag("Enemy");
    // Same size and height as the ball but with another tag, so a missing shadow here shows that
    // the tag decides.
    auto& wall = Box("Wall", Vector3(-2, 0.15f, 2), Vector3(0.3f), Color(0.5f, 0.5f, 0.5f));
    wall.Owner().SetTag("Wall");
    RunFrames(1);

    auto shadows = App().Service<ShadowPass>().Collect();
    ASSERT_EQ(shadows.size(), 1u);
    // The shadow lies on the floor, not at the ball's centre height of 0.15.
    EXPECT_NEAR(shadows[0].center.y, 0, 1e-4);
    // The ball's radius is 0.15, so 0.2 from its centre is just outside it, while 1.0 is out of
    // the shadow's reach. Both points lie on the camera's side, where the ball cannot hide them.
    Pixel beside = Project(Vector3(0, 0, 2 - 0.2f));
    Pixel far = Project(Vector3(0, 0, 2 - 1.0f));
    EXPECT_TRUE(Near(far, Expect(FLOOR))) << far;
    EXPECT_LT(beside.r, Expect(FLOOR).r - 10) << beside;
    EXPECT_LT(beside.g, Expect(FLOOR).g - 10) << beside;
    // No shadow under the wall.
    EXPECT_TRUE(Near(Project(Vector3(-2, 0, 2 - 0.2f)), Expect(FLOOR)));
}

TEST_F(SceneRenderTest, PathLiesOnTheGroundInItsMaterialColour)
{
    auto& o = SceneObject::Create("Path");
    auto& line = o.AddComponent<LineRenderer>();
    // Raised 0.02 above the floor so that the two surfaces do not fight for the same depth.
    line.SetPositions({Vector3(-2, 0.02f, -1), Vector3(0, 0.02f, -1), Vector3(2, 0.02f, 0)});
    line.SetWidthMultiplier(0.4f);
    line.SetSharedMaterial(std::make_shared<Material>("Good", PATH));
    RunFrames(1);
    // Halfway along the first segment. With a width of 0.4 the line reaches 0.2 to each side, so
    // the cap at x = -2 covers -2.15, and a point 0.5 off the line shows the floor.
    Pixel mid = Project(Vector3(-1, 0.02f, -1));
    EXPECT_TRUE(Near(mid, Expect(PATH))) << mid;
    // Its round end reaches past the last point by half its width.
    EXPECT_TRUE(Near(Project(Vector3(-2.15f, 0.02f, -1)), Expect(PATH)));
    EXPECT_TRUE(Near(Project(Vector3(-1, 0.02f, -1.5f)), Expect(FLOOR)));
}

TEST_F(SceneRenderTest, ParticlesShowAsRoundDots)
{
    auto& o = SceneObject::Create("Burst");
    o.GetTransform().SetPosition(Vector3(0, 1, 0));
    auto& burst = o.AddComponent<ParticleBurst>();
    // One particle with no speed stays where it was emitted, and without fading it keeps its full
    // colour, so the pixel at the emitter can be predicted.
    burst.m_count = 1;
    burst.m_speed = 0;
    burst.m_speedSpread = 0;
    burst.m_size = 1.0f;
    burst.m_fadeOut = false;
    burst.m_color = Color(1, 1, 0);
    burst.Play();
    RunFrames(1);
    // A particle that had already died would leave the floor showing; this tells that case from a
    // drawing fault.
    ASSERT_TRUE(burst.IsPlaying());
    Pixel centre = Project(Vector3(0, 1, 0));
    EXPECT_TRUE(Near(centre, Pixel{255, 255, 0}, 4)) << centre;
}

TEST_F(SceneRenderTest, LabelTextIsDrawnInsideItsRectangle)
{
    auto& canvasObject = SceneObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<UiScaler>();
    auto& panel = SceneObject::Create("Panel", &canvasObject.GetTransform());
    auto& panelRect = panel.AddComponent<UiRect>();
    // Both anchors sit at the top centre of the canvas, so the size is taken as given and the
    // panel's position is measured down from the top edge.
    panelRect.SetAnchorMin(Vector2(0.5f, 1));
    panelRect.SetAnchorMax(Vector2(0.5f, 1));
    panelRect.SetAnchoredPosition(Vector2(0, -200));
    panelRect.SetSizeDelta(Vector2(600, 160));
    panel.AddComponent<Image>().SetColor(Color(0.1f, 0.1f, 0.3f));
    auto& label = SceneObject::Create("Label", &panel.GetTransform());
    // The label fills its panel, so its rectangle is also the panel's and both colours can be
    // counted inside it.
    label.AddComponent<UiRect>().Stretch();
    auto& text = label.AddComponent<Text>();
    text.SetText("Level 1");
    text.SetFontSize(90);
    text.SetAlignment(TextAlign::Centre);
    text.SetColor(LABEL);
    RunFrames(1);

    // Taken after the frame, when the layout has been worked out in screen pixels.
    Rect r = text.ScreenRect();
    ASSERT_GT(r.width, 100);
    int ink = 0, panelPixels = 0, total = 0;
    // Two pixels are left off at each side so that the blended border does not count. Soft letter
    // edges match neither colour and add to the total alone.
    for (int y = int(r.y) + 2; y < int(r.yMax()) - 2; ++y)
        for (int x = int(r.x) + 2; x < int(r.xMax()) - 2; ++x)
        {
            Pixel p = At(x, y);
            ++total;
            if (Near(p, Expect(LABEL), 8)) ++ink;
            if (Near(p, Expect(Color(0.1f, 0.1f, 0.3f)), 3)) ++panelPixels;
        }
    // Letters cover part of the panel and leave most of it showing.
    EXPECT_GT(ink, total / 30) << ink << " of " << total;
    EXPECT_GT(panelPixels, total / 2);
    // Text is centred: ink on both halves.
    int left = 0, right = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
        for (int x = int(r.x); x < int(r.xMax()); ++x)
            if (Near(At(x, y), Expect(LABEL), 8)) (x < r.x + r.width / 2 ? left : right)++;
    EXPECT_GT(left, ink / 4);
    EXPECT_GT(right, ink / 4);
    // Nothing of the label outside the panel.
    EXPECT_FALSE(Near(At(int(r.x) - 5, int(r.y + r.height / 2)), Expect(LABEL), 8));
}

TEST_F(SceneRenderTest, ScreenshotIsAPngOfTheFrame)
{
    testing_support::TempDir dir;
    RunFrames(1);
    auto path = dir / "shot.png";
    ASSERT_TRUE(m_platform->WriteScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The signature takes 8 bytes and the header chunk 12 + 13 = 25, so more than 33 means that
    // something follows the header.
    ASSERT_GT(bytes.size(), 33u);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    auto u32 = [&](size_t at) { return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3]; };
    // The header's data starts at byte 16, after the signature and the chunk's length and type:
    // width first, then height.
    EXPECT_EQ(u32(16), 540u);
    EXPECT_EQ(u32(20), 960u);
    // A folder that does not exist: reported, nothing half-written.
    EXPECT_FALSE(m_platform->WriteScreenshot(dir / "missing" / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}
