/*
 * Draws the floor and thrower templates on the offscreen platform and checks what comes out. The
 * fixture sets up a camera, a floor and a scripted pointer; the path test drags that pointer along
 * world points turned into screen points, then reads a pixel back through the same projection. The
 * shadow test reads no pixels: it builds plain boxes and inspects the list the shadow pass
 * collects. The last test checks the kind of GL context.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/content/ContentLoader.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/passes/ShadowPass.h"
#include "engine/scene/SceneObject.h"
#include "game/throw/Player.h"
#include "tests/render/OffscreenApp.h"

using namespace engine;
using render_test::Pixel;

namespace
{
// The shipped thrower and floor templates, seen by a camera like the game's, on the real GL
// back end.
class GameLookRenderTest : public render_test::OffscreenAppTest
{
protected:
    void SetUp() override
    {
        OffscreenAppTest::SetUp();
        m_camera = &AddMainCamera();
        m_camera->GetTransform().SetPosition(Vector3(0, 12, -8));
        // From height 12 at z = -8, a pitch of 55 degrees meets the floor about 12 / tan 55 = 8.4
        // further on, near z = 0.4, so the path drawn below runs through the middle of the
        // picture.
        m_camera->GetTransform().SetEulerAngles(Vector3(55, 0, 0));
        m_pointer = std::make_shared<ScriptedPointer>();
        Input::SetSource(m_pointer);
        SceneObject* floor = Instantiate("Prefabs/Gameplay/Floor");
        ASSERT_NE(floor, nullptr);
        floor->GetTransform().SetPosition(Vector3(0, 0, 2));
        floor->GetTransform().SetLocalScale(Vector3(10, 1, 18));
    }

    Player& Thrower(RagdollColours team, const Vector3& at)
    {
        // Its team is set before it comes to life, as a scene's override sets it.
        App().SuspendActivation();
        SceneObject* o = Instantiate("Prefabs/Gameplay/Player");
        // Resumed before the null check, so a missing template does not leave activation
        // suspended.
        App().ResumeActivation();
        // Throws because GoogleTest's fatal assertions need a function returning void, and this
        // one returns a reference.
        if (!o) throw std::runtime_error("no thrower template");
        o->GetTransform().SetPosition(at);
        Player* player = o->GetComponent<Player>();
        player->m_playerColour = team;
        App().Activate(*o);
        return *player;
    }

    Vector2 Screen(const Vector3& world) const
    {
        const Vector3 s = m_camera->WorldToScreen(world);
        return Vector2(s.x, s.y);
    }

    Pixel Project(const Vector3& world)
    {
        const Vector2 s = Screen(world);
        // Rounds to the nearest pixel. At clamps to the frame, so a point off the screen reads an
        // edge pixel instead of failing.
        return At(int(std::lround(s.x)), int(std::lround(s.y)));
    }

    Camera* m_camera = nullptr;
    std::shared_ptr<ScriptedPointer> m_pointer;
};
} // namespace

// Each thrower's path, pressed on the thrower and dragged over the floor as a player does, is
// drawn in its own team's colour, on the ground.
TEST_F(GameLookRenderTest, AThrowersPathIsDrawnInItsTeamColour)
{
    struct Case
    {
        RagdollColours team;
        const char* material;
    };
    for (const Case& c : {Case{RagdollColours::Red, "LineRed"}, Case{RagdollColours::Green, "LineGreen"},
                          Case{RagdollColours::Blue, "LineBlue"}})
    {
        SCOPED_TRACE(c.material);
        Player& thrower = Thrower(c.team, Vector3(0, 0, -4));
        RunFrames(1);
        auto material = App().Service<MaterialLibrary>().Find(c.material);
        ASSERT_NE(material, nullptr);
        const Color expected = material->MainColor();
        m_pointer->PressAt(Screen(Vector3(0, 1, -4)));
        // Twelve moves, from z = -2.5 to 3. Halves are exact in a float, so the last one is not
        // lost to rounding.
        for (float z = -2.5f; z <= 3.0f; z += 0.5f) m_pointer->MoveTo(Screen(Vector3(0, 1, z)), 2);
        m_pointer->Wait(2);
        while (!m_pointer->Finished()) RunFrames(1);
        ASSERT_TRUE(thrower.IsDrawing());
        ASSERT_GT(thrower.SmoothedPoints().size(), 10u);
        // Halfway along, where nothing else stands: the path's colour, on the ground.
        const Pixel mid = Project(Vector3(0, 0.04f, 0.5f));
        EXPECT_TRUE(Near(mid, Expect(expected), 6)) << mid << " for " << Expect(expected);
        m_pointer->Release();
        while (!m_pointer->Finished()) RunFrames(1);
        // Each case puts its thrower on the same spot, so the old one has to go before the next
        // press.
        App().DestroyImmediate(thrower.Owner());
        RunFrames(1);
    }
}

TEST_F(GameLookRenderTest, DartsAndBodiesFallingOnTheirOwnCastNoShadowOfTheirParent)
{
    auto box = [&](const char* name, Transform* parent, const Vector3& at) -> SceneObject& {
        auto& o = SceneObject::Create(name);
        if (parent) o.GetTransform().SetParent(parent, false);
        o.GetTransform().SetPosition(at);
        o.AddComponent<MeshRenderer>();
        return o;
    };
    SceneObject& dart = box("Dart", nullptr, Vector3(3, 1, 0));
    dart.SetTag("Dart");
    dart.AddComponent<RigidBody>().SetIsKinematic(true);
    SceneObject& crate = box("Crate", nullptr, Vector3(-2, 0.5f, 0));
    crate.SetTag("Crate");
    // A child of the crate, but 6 units away along z: if it counted towards the crate's outline,
    // the centre checked below would move from z = 0 to about 3.
    SceneObject& loose = box("Loose", &crate.GetTransform(), Vector3(-2, 0.5f, 6));
    loose.AddComponent<RigidBody>().SetIsKinematic(false);
    RunFrames(1);
    auto shadows = App().Service<ShadowPass>().Collect();
    // One entry also means that the loose body has no shadow of its own in the list.
    ASSERT_EQ(shadows.size(), 1u) << "the dart casts none";
    EXPECT_NEAR(shadows[0].center.x, -2, 1e-3f);
    EXPECT_NEAR(shadows[0].center.z, 0, 1e-3f) << "the loose body is not part of the crate's outline";
}

// The run asked for OpenGL ES gets it, so what it draws is the phone's path.
TEST_F(GameLookRenderTest, TheContextIsTheOneAsked)
{
    if (ContextAsked() != Window::Options::Context::EsOnly) GTEST_SKIP() << "any context will do in this run";
    EXPECT_TRUE(m_platform->GetWindow().IsGles()) << m_platform->GetWindow().ContextDescription();
    RecordProperty("context", m_platform->GetWindow().ContextDescription());
}
