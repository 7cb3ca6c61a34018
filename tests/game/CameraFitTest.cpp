#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/device/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiScaler.h"
#include "game/flow/GameManager.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/throw/LevelSolution.h"
#include "game/throw/Player.h"
#include "progression/GameProgressManager.h"
#include "level/Chunks.h"
#include "tests/game/PlayFixture.h"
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

    // The corners of every collider's box (or bounding cube) under the object.
    static std::vector<Vector3> Outline(engine::SceneObject& object)
    {
        std::vector<Vector3> points;
        for (engine::Collider* c : object.FindAllInSelfOrDescendants<engine::Collider>())
        {
            Vector3 half(c->BoundingRadius());
            engine::Quaternion rotation = engine::Quat::Identity();
            if (auto* box = dynamic_cast<engine::BoxCollider*>(c))
            {
                half = box->WorldHalfExtents();
                rotation = c->WorldRotation();
            }
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    for (float sz : {-1.0f, 1.0f})
                        points.push_back(c->WorldCenter() + rotation * Vector3(sx * half.x, sy * half.y, sz * half.z));
        }
        return points;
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
