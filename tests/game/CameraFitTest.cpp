#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "analytics/AnalyticsHandler.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "game/flow/GameManager.h"
#include "game/screens/GameScreen.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/throw/LevelSolution.h"
#include "game/throw/Player.h"
#include "progression/GameProgressManager.h"
#include "level/Chunks.h"
#include "tests/game/PlayFixture.h"
#include "ui/ScreenManager.h"
#include "util/CameraAutoFit.h"

using engine::Vector3;
using VLGameplay::CameraAutoFit;

namespace
{
struct Shape
{
    const char* name;
    int width, height;
};
// The three shapes every level is laid out for: a 9:16 phone, a tall 19.5:9 phone, a 3:4 tablet.
constexpr Shape SHAPES[] = {{"9:16", 1080, 1920}, {"19.5:9", 1080, 2340}, {"3:4", 1536, 2048}};

float HorizontalHalfTan(const engine::Camera& camera)
{
    return std::tan(camera.FieldOfView() * engine::Deg2Rad * 0.5f) * camera.Aspect();
}

// The corners of the collider's box (or of a cube of its bounding radius), added to points.
void AddCorners(engine::Collider& c, std::vector<Vector3>& points)
{
    Vector3 half(c.BoundingRadius());
    engine::Quaternion rotation = engine::Quat::Identity();
    if (auto* box = dynamic_cast<engine::BoxCollider*>(&c))
    {
        half = box->WorldHalfExtents();
        rotation = c.WorldRotation();
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                points.push_back(c.WorldCenter() + rotation * Vector3(sx * half.x, sy * half.y, sz * half.z));
}

// The corners of every collider under the object.
std::vector<Vector3> Outline(engine::SceneObject& object)
{
    std::vector<Vector3> points;
    for (engine::Collider* c : object.FindAllInSelfOrDescendants<engine::Collider>()) AddCorners(*c, points);
    return points;
}
} // namespace

TEST(CameraAutoFitTest, TheDesignFrameSitsCentredInEveryShape)
{
    struct Case
    {
        float ratio;
        engine::Rect frame;
    };
    const float a916 = 0.5625f / CameraAutoFit::DESIGN_RATIO, a195 = (9.0f / 19.5f) / CameraAutoFit::DESIGN_RATIO;
    for (const Case& c : {Case{0.5625f, {(1 - 1 / a916) / 2, 0, 0.9973f, 1}},
                          Case{9.0f / 19.5f, {0, (1 - a195) / 2, 1, 0.8227f}},
                          Case{CameraAutoFit::DESIGN_RATIO, {0, 0, 1, 1}}})
    {
        const engine::Rect r = CameraAutoFit::DesignFrame(c.ratio);
        EXPECT_NEAR(r.x, c.frame.x, 1e-4f) << c.ratio;
        EXPECT_NEAR(r.y, c.frame.y, 1e-4f) << c.ratio;
        EXPECT_NEAR(r.width, c.frame.width, 1e-4f) << c.ratio;
        EXPECT_NEAR(r.height, c.frame.height, 1e-4f) << c.ratio;
    }
}

// Where the squeeze puts a viewport point: shrunk about the middle, then slid.
engine::Vector2 Squeezed(const CameraAutoFit::SafeAreaSqueeze& q, engine::Vector2 v)
{
    return engine::Vector2(0.5f) + q.scale * (v - engine::Vector2(0.5f)) + q.offset;
}

TEST(CameraAutoFitTest, TheBandBetweenTheHudRowsLandsOnTheSameBandInsideTheSafeArea)
{
    struct Case
    {
        const char* what;
        engine::Rect safe;
        float hudTop, hudBottom;
        // Where the full screen's band (bottom, top, as screen y) and its sides must land.
        float low, high, left, right;
    };
    const float W = 1000, H = 2000;
    const Case cases[] = {
        {"notch and home bar", {0, 60, W, H - 180}, 400, 100, 160, H - 520, -1, -1},
        {"insets alone, no HUD", {0, 60, W, H - 180}, 0, 0, 60, H - 120, -1, -1},
        // Side insets squeeze harder than the rows: the picture keeps its shape and is centred.
        {"a notch at the side", {100, 0, W - 300, H}, 0, 0, 300, H - 300, 100, W - 200},
        // A HUD that fills the safe area cannot be kept clear of: the insets still are.
        {"a HUD taller than the safe area", {0, 60, W, 800}, 500, 400, 60, 860, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CameraAutoFit::SafeAreaSqueeze q = CameraAutoFit::SqueezeIntoSafeArea(W, H, c.safe, c.hudTop, c.hudBottom);
        const bool rowsHold = c.hudTop + c.hudBottom < c.safe.height;
        const float fullLow = rowsHold ? c.hudBottom : 0, fullHigh = rowsHold ? H - c.hudTop : H;
        EXPECT_NEAR(Squeezed(q, {0.5f, fullLow / H}).y * H, c.low, 0.05f);
        EXPECT_NEAR(Squeezed(q, {0.5f, fullHigh / H}).y * H, c.high, 0.05f);
        if (c.left >= 0)
        {
            EXPECT_NEAR(Squeezed(q, {0, 0.5f}).x * W, c.left, 0.05f);
            EXPECT_NEAR(Squeezed(q, {1, 0.5f}).x * W, c.right, 0.05f);
        }
    }
    // No insets, or none to keep to: the picture is left exactly as it is.
    for (const engine::Rect& safe : {engine::Rect{0, 0, W, H}, engine::Rect{0, 0, 0, 0}})
    {
        const CameraAutoFit::SafeAreaSqueeze q = CameraAutoFit::SqueezeIntoSafeArea(W, H, safe, 400, 100);
        EXPECT_EQ(q.scale, 1.0f);
        EXPECT_EQ(q.offset, engine::Vector2(0, 0));
    }
}

class CameraAutoFitScreenTest : public playtest::PlayFixture
{
};

// The fitted camera covers the whole screen and always shows at least what the authored camera
// shows at the design ratio: the same width on a taller screen, the same height on a wider one.
TEST_F(CameraAutoFitScreenTest, FillsEveryShapeAndKeepsTheDesignFrameInView)
{
    engine::Camera& camera = Cam();
    camera.SetFieldOfView(35);
    const float designHalfTan = std::tan(35 * engine::Deg2Rad * 0.5f);
    engine::Screen::SetSize(1080, 2340);
    auto& fit = camera.Owner().AddComponent<CameraAutoFit>();
    ASSERT_TRUE(fit.HasFitted()) << "the fit happens when the component is enabled";
    EXPECT_EQ(camera.ViewportRect(), (engine::Rect{0, 0, 1, 1}));
    EXPECT_NEAR(HorizontalHalfTan(camera), designHalfTan * CameraAutoFit::DESIGN_RATIO, 1e-4f);
    EXPECT_GT(camera.FieldOfView(), 35.0f);

    // A resized screen is fitted again from the authored camera, not from the last fit.
    engine::Screen::SetSize(1536, 2048);
    RunFrames(1);
    EXPECT_NEAR(camera.FieldOfView(), 35.0f, 1e-4f);
    EXPECT_GT(HorizontalHalfTan(camera), designHalfTan * CameraAutoFit::DESIGN_RATIO);
    engine::Screen::SetSize(1080, 2340);
    RunFrames(1);
    EXPECT_NEAR(HorizontalHalfTan(camera), designHalfTan * CameraAutoFit::DESIGN_RATIO, 1e-4f);
}

// Every thrower, enemy and crate of every shipped level lies wholly inside the main camera's
// view, clear of the level badge and buttons along the top, on each of the three shapes.
class ShippedLevelFramingTest : public playtest::PlayFixture
{
protected:
    // The main scene's camera, placed and fitted as the game places it.
    void UseTheGamesCamera()
    {
        const nlohmann::json o = playtest::MainSceneCamera();
        ASSERT_FALSE(o.is_null()) << "the main scene has no Main Camera";
        Cam().GetTransform().SetPosition(playtest::JsonVector(o.at("position")));
        Cam().GetTransform().SetEulerAngles(playtest::JsonVector(o.at("rotation")));
        bool fits = false;
        for (const auto& c : o.at("components"))
        {
            if (c.at("type") == "Camera") Cam().SetFieldOfView(c.at("fieldOfView").get<float>());
            if (c.at("type") == "VLGameplay.CameraAutoFit") fits = true;
        }
        ASSERT_TRUE(fits) << "the main camera fits itself to the screen";
        Cam().Owner().AddComponent<CameraAutoFit>();
    }

};

TEST_F(ShippedLevelFramingTest, EveryThrowerEnemyAndCrateIsInViewOnEveryShape)
{
    UseTheGamesCamera();
    App().DestroyImmediate(Root());
    engine::UiScaler& scaler = engine::SceneObject::Create("Scaler").AddComponent<engine::UiScaler>();
    scaler.SetReferenceResolution(engine::Vector2(1080, 1920));
    scaler.SetMatchWidthOrHeight(0.5f);
    // The level badge and the buttons beside it reach this far down from the top of the canvas.
    constexpr float HUD_BOTTOM = 280;

    int levels = 0;
    GameManager* game = nullptr;
    for (size_t index = 0; index < Chunks::SimpleLevels.size(); ++index)
    {
        const std::string& scene = Chunks::SimpleLevels[index];
        if (!std::filesystem::exists(engine::Application::ContentPath() / "scenes" / (scene + ".json"))) continue;
        ++levels;
        // Built by the game controller for its place in the play order, as a player meets it.
        VLGameplay::GameProgressManager::Instance()->OverrideLevel(int(index));
        if (!game) game = GameManager::Instance();
        else game->CleanScenario();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(RunUntil([&] {
            LevelSolution* s = App().FindObjectOfType<LevelSolution>();
            return s && s->Name() == scene;
        }, 20)) << scene;
        RunFrames(1);
        std::vector<engine::SceneObject*> pieces;
        for (Player* p : App().FindObjectsOfType<Player>()) pieces.push_back(&p->Owner());
        for (NPC* n : App().FindObjectsOfType<NPC>()) pieces.push_back(&n->Owner());
        for (Crate* c : App().FindObjectsOfType<Crate>()) pieces.push_back(&c->Owner());
        EXPECT_FALSE(pieces.empty()) << scene;
        for (const Shape& shape : SHAPES)
        {
            engine::Screen::SetSize(shape.width, shape.height);
            RunFrames(1);
            const float hudTop = float(shape.height) -
                                 HUD_BOTTOM * scaler.ScaleFactor(engine::Vector2(shape.width, shape.height));
            // What the renderer does with each point: the camera's view and projection.
            const engine::Matrix4 toClip = Cam().ProjectionMatrix() * Cam().WorldToCameraMatrix();
            for (engine::SceneObject* piece : pieces)
                for (const Vector3& p : Outline(*piece))
                {
                    const glm::vec4 clip = toClip * glm::vec4(p, 1);
                    ASSERT_GT(clip.w, 0) << scene << " " << piece->Name() << " is behind the camera";
                    const float x = clip.x / clip.w, y = clip.y / clip.w;
                    const float screenY = (y * 0.5f + 0.5f) * float(shape.height);
                    EXPECT_TRUE(x >= -1 && x <= 1 && y >= -1 && screenY <= hudTop)
                        << scene << " at " << shape.name << ": " << piece->Name() << " reaches (" << x << ", " << y
                        << ") in clip space at " << p.x << "," << p.y << "," << p.z << ", " << screenY << " px up of the HUD's " << hudTop;
                }
        }
    }
    EXPECT_GT(levels, 0);
}

// The shipped main scene with the first level on the game screen, seen on phones and a tablet
// with and without a notch and a home bar. What the full screen shows clear of the top row and
// of the enemies-left count stays clear of them inside the safe area (the arena no longer
// reaches under the coin counter on a notched phone), and the arena shrinks no more than the
// room the insets take.
class ArenaClearOfTheHudTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        engine::Project::Instance().Load();
    }
    void TearDown() override
    {
        m_app.reset();
        VLAnalytics::AnalyticsHandler::ClearProviders();
        AppTest::TearDown();
    }
    static engine::SceneObject* Find(const std::string& name)
    {
        for (const auto& o : engine::App::Current().Objects())
            if (o && o->Name() == name && !o->IsBeingDestroyed() && o->IsActiveInTree()) return o.get();
        return nullptr;
    }

    // Where the arena and the two rows of the HUD are on one screen, in pixels up from the bottom.
    struct Seen
    {
        std::vector<Vector3> screen; // the arena's sample points, projected
        float topRowLow = 0;         // the lowest edge of the gear, badge, Retry and coins
        float countTop = 0;          // the top edge of the enemies-left count
    };
    // A fresh run of the game on a screen of this size and insets, up to the first level.
    Seen Look(int width, int height, float top, float bottom)
    {
        m_app.reset();
        VLAnalytics::AnalyticsHandler::ClearProviders();
        m_app = std::make_unique<engine::App>();
        engine::Input::SetSource(std::make_shared<engine::ScriptedPointer>());
        engine::Screen::SetSize(width, height);
        if (top > 0 || bottom > 0)
            engine::Screen::SetSafeArea({0, bottom, float(width), float(height) - top - bottom});
        Seen seen;
        EXPECT_NE(App().LoadSceneNow("Main"), nullptr);
        EXPECT_TRUE(RunUntil([] {
            auto* screens = VLUserInterface::ScreenManager::Instance();
            return screens && dynamic_cast<GameScreen*>(screens->GetCurrentScreen()) != nullptr;
        }));
        RunFrames(2);
        engine::Camera* camera = engine::Camera::Main();
        engine::SceneObject* floor = Find("Floor");
        engine::BoxCollider* slab = floor ? floor->GetComponent<engine::BoxCollider>() : nullptr;
        if (!camera || !slab)
        {
            ADD_FAILURE() << "no main camera or no floor";
            return seen;
        }
        // The slab's corners (its own box, without the invisible rim and lid over it), and a grid
        // over its top at the floor and at an enemy's head height, where pieces can stand.
        std::vector<Vector3> arena;
        AddCorners(*slab, arena);
        const Vector3 centre = slab->WorldCenter(), half = slab->WorldHalfExtents();
        for (float u = -1; u <= 1.001f; u += 0.125f)
            for (float v = -1; v <= 1.001f; v += 0.125f)
                for (float up : {0.0f, 2.5f})
                    arena.push_back(Vector3(centre.x + u * half.x, centre.y + half.y + up, centre.z + v * half.z));
        for (const Vector3& p : arena) seen.screen.push_back(camera->WorldToScreen(p));
        seen.topRowLow = float(height);
        for (const char* name : {"SettingsButton", "LevelBadge", "RetryButton", "CoinCounter"})
        {
            engine::SceneObject* o = Find(name);
            EXPECT_NE(o, nullptr) << name;
            if (o) seen.topRowLow = std::min(seen.topRowLow, engine::UiRect::ScreenRectOf(o->GetTransform()).y);
        }
        engine::SceneObject* count = Find("EnemiesLeft");
        EXPECT_NE(count, nullptr);
        if (count) seen.countTop = engine::UiRect::ScreenRectOf(count->GetTransform()).yMax();
        if (top == 0 && bottom == 0)
        {
            // Without insets the fit is the plain one every level is laid out for.
            EXPECT_EQ(camera->ImageOffset(), engine::Vector2(0, 0));
            EXPECT_EQ(camera->FieldOfView(), CameraAutoFit::FittedFieldOfView(35, float(width) / float(height)));
        }
        return seen;
    }
};

TEST_F(ArenaClearOfTheHudTest, WhatIsClearOfTheHudOnTheFullScreenStaysClearInsideTheSafeArea)
{
    struct Case
    {
        const char* what;
        int width, height;
        float top, bottom; // pixels the notch and the home bar cover
    };
    const Case cases[] = {
        {"19.5:9", 540, 1170, 90, 50},    {"9:16", 1080, 1920, 120, 60}, {"20:9", 1080, 2400, 140, 70},
        {"3:4, a tablet", 1536, 2048, 48, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Seen full = Look(c.width, c.height, 0, 0);
        const Seen safe = Look(c.width, c.height, c.top, c.bottom);
        ASSERT_EQ(full.screen.size(), safe.screen.size());
        ASSERT_FALSE(full.screen.empty());
        EXPECT_NEAR(safe.topRowLow, full.topRowLow - c.top, 0.5f) << "the top row hangs from the safe area's top";
        EXPECT_NEAR(safe.countTop, full.countTop + c.bottom, 0.5f) << "the count stands on the safe area's bottom";
        float fullLow = 1e9f, fullHigh = -1e9f, safeLow = 1e9f, safeHigh = -1e9f;
        for (size_t i = 0; i < full.screen.size(); ++i)
        {
            const Vector3 &f = full.screen[i], &s = safe.screen[i];
            EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= float(c.width) && s.y >= c.bottom && s.y <= float(c.height) - c.top)
                << "point " << i << " at " << s.x << "," << s.y << " leaves the safe area";
            if (f.y <= full.topRowLow)
            {
                EXPECT_LE(s.y, safe.topRowLow) << "point " << i << " slid under the top row";
            }
            if (f.y >= full.countTop)
            {
                EXPECT_GE(s.y, safe.countTop) << "point " << i << " slid under the enemies-left count";
            }
            fullLow = std::min(fullLow, f.y), fullHigh = std::max(fullHigh, f.y);
            safeLow = std::min(safeLow, s.y), safeHigh = std::max(safeHigh, s.y);
        }
        // The room between the two rows shrinks by the insets; the arena by no more than that share.
        const float room = safe.topRowLow - safe.countTop, fullRoom = full.topRowLow - full.countTop;
        EXPECT_GE(safeHigh - safeLow, (fullHigh - fullLow) * room / fullRoom * 0.999f);
    }
    // On the tall phone of the report the whole floor is clear of both rows (its corners come
    // first among the points), with the notch as without.
    const Seen notched = Look(540, 1170, 90, 50);
    ASSERT_GE(notched.screen.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        const Vector3& s = notched.screen[i];
        EXPECT_TRUE(s.y <= notched.topRowLow && s.y >= notched.countTop) << s.x << "," << s.y;
    }
}
