/*
 * Runs components through the app's frames and checks what reaches the render backend instead of
 * looking at pixels. SetUp puts a recording backend in place of the renderer's own, and that
 * backend empties its records at each BeginFrame, so they describe only the last frame run. A test
 * therefore changes a component, runs a frame and then reads the meshes, lines or particle count.
 * Materials, visibility, overlay passes, line widths, bursts and trails are all tested this way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/TestApp.h"

using namespace engine;
using testing_support::AppTest;

namespace
{
// Keeps what the renderer asked for in the last frame, in order.
class RecordingBackend : public RenderBackend
{
public:
    struct MeshDraw
    {
        PrimitiveMesh mesh;
        Vector3 position;
        Color color;
    };
    struct LineDraw
    {
        std::vector<Vector3> points;
        std::vector<float> widths;
        Color color;
    };
    std::vector<std::string> calls;
    std::vector<MeshDraw> meshes;
    std::vector<LineDraw> lines;
    size_t particles = 0;

    void BeginFrame(const RenderView&) override
    {
        // The assignment drops the previous frame's calls and records this one in a single step.
        // Without the clearing here, the exact counts in the tests would grow with every frame
        // run.
        calls = {"begin"};
        meshes.clear();
        lines.clear();
        particles = 0;
    }
    void DrawMesh(PrimitiveMesh mesh, const Matrix4& model, const Color& color) override
    {
        calls.push_back("mesh");
        // model[3] is the translation column, so the recorded position is where the mesh lands in
        // the world. Rotation and scale are not kept.
        meshes.push_back({mesh, Vector3(model[3]), color});
    }
    void DrawLine(const std::vector<Vector3>& points, const std::vector<float>& widths, const Color& color) override
    {
        calls.push_back("line");
        lines.push_back({points, widths, color});
    }
    void DrawParticles(const std::vector<ParticleVertex>& p) override
    {
        calls.push_back("particles");
        // Adds up rather than overwrites, so the total stays right if the renderer makes several
        // particle calls in one frame.
        particles += p.size();
    }
    void EndFrame() override { calls.push_back("end"); }
};

class RenderTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterRenderComponents();
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move, which hands ownership to the renderer and leaves the local
        // pointer empty. The tests may use m_backend only while the renderer keeps this backend.
        m_backend = backend.get();
        App().Service<Renderer>().SetBackend(std::move(backend));
    }
    RecordingBackend* m_backend = nullptr;
};

// Compares channel by channel with a float tolerance, since colours built from hex bytes need not
// match to the last bit.
void ExpectColor(const Color& actual, const Color& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}
} // namespace

TEST_F(RenderTest, AMaterialInstanceDoesNotChangeTheSharedMaterial)
{
    UseTempContent();
    WriteContent("materials.json", Json::parse(R"({"materials": {"Crate": {"color": "#FF8000"}}})"));
    WriteContent("scenes/Crates.json", Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "m_material": "Crate"}]},
        {"name": "B", "position": [2, 0, 0], "components": [{"type": "MeshRenderer", "m_material": "Crate"}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "m_material": {"name": "Glass", "color": [0, 0, 1, 0.5]}}]}]})"));
    ASSERT_NE(App().LoadSceneNow("Crates"), nullptr) << ContentLoader::LastError();
    auto* a = App().FindObjectByName("A")->GetComponent<MeshRenderer>();
    auto* b = App().FindObjectByName("B")->GetComponent<MeshRenderer>();
    auto* c = App().FindObjectByName("C")->GetComponent<MeshRenderer>();
    auto shared = App().Service<MaterialLibrary>().Find("Crate");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(a->GetSharedMaterial(), shared);
    EXPECT_EQ(a->GetSharedMaterial(), shared) << "asking for the shared material makes no instance";
    EXPECT_FALSE(a->HasMaterialInstance());
    EXPECT_EQ(c->GetSharedMaterial()->Name(), "Glass");

    // Unlike GetSharedMaterial, this call gives the renderer a copy of its own on first use and
    // returns that same copy afterwards. From here on A no longer follows "Crate", while B still
    // does.
    auto instance = a->GetMaterial();
    EXPECT_NE(instance, shared);
    EXPECT_EQ(a->GetMaterial(), instance) << "one instance per renderer";
    EXPECT_EQ(instance->Name(), "Crate (Instance)");
    instance->SetMainColor(Color::Red());
    ExpectColor(shared->MainColor(), Color::FromHex(0xFF8000));
    RunFrames(1);
    // The meshes arrive in the order of the scene's objects, so indexes 0, 1 and 2 are A, B and C.
    ASSERT_EQ(m_backend->meshes.size(), 3u);
    ExpectColor(m_backend->meshes[0].color, Color::Red());
    ExpectColor(m_backend->meshes[1].color, Color::FromHex(0xFF8000));
    ExpectColor(m_backend->meshes[2].color, Color(0, 0, 1, 0.5f));

    // Changing the shared material reaches every renderer still using it.
    shared->SetMainColor(Color::Green());
    b->SetSharedMaterial(shared);
    RunFrames(1);
    // A keeps its red because its instance was split off earlier, so a later change to the shared
    // material does not reach it.
    ExpectColor(m_backend->meshes[0].color, Color::Red());
    ExpectColor(m_backend->meshes[1].color, Color::Green());
    // Assigning a shared material discards the instance, which is the way back from GetMaterial.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasMaterialInstance());

    // A renderer without a material gets a white one of its own.
    auto& bare = SceneObject::Create("bare").AddComponent<MeshRenderer>();
    // Nothing was assigned to this renderer, so GetMaterial has nothing to copy and must still
    // return a usable material rather than null.
    ExpectColor(bare.GetMaterial()->MainColor(), Color::White());

    WriteContent("scenes/Unknown.json",
                 Json::parse(R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "m_material": "Nope"}]}]})"));
    // An unknown material name fails the whole load instead of falling back to a default, and the
    // error quotes the name.
    EXPECT_EQ(App().LoadSceneNow("Unknown"), nullptr);
    EXPECT_NE(ContentLoader::LastError().find("no material named \"Nope\""), std::string::npos);
}

TEST_F(RenderTest, TheRendererDrawsWhatIsVisibleThenTheOverlays)
{
    UseTempContent();
    WriteContent("scenes/Thrower.json", Json::parse(R"({"objects": [{"name": "Thrower", "position": [1, 0, 0],
        "components": [{"type": "MeshRenderer", "m_mesh": {"parts": [
            {"primitive": "Capsule", "position": [0, 1, 0]},
            {"primitive": "Sphere", "position": [0, 2.2, 0], "scale": [0.5, 0.5, 0.5], "color": [1, 0, 0]}]}}]}]})"));
    ASSERT_NE(App().LoadSceneNow("Thrower"), nullptr) << ContentLoader::LastError();
    std::vector<std::string> order;
    auto& renderer = App().Service<Renderer>();
    // Added first but with order 10, so it must run after the pass below, which uses the default
    // order. The expected list would come out reversed if passes ran in the order they were added.
    renderer.AddOverlayPass([&](RenderBackend&) { order.push_back("late"); }, 10);
    int early = renderer.AddOverlayPass([&](RenderBackend&) { order.push_back("early"); });

    RunFrames(1);
    ASSERT_EQ(m_backend->meshes.size(), 2u);
    EXPECT_EQ(m_backend->meshes[0].mesh, PrimitiveMesh::Capsule);
    // The part's own offset is (0, 2.2, 0) and its object stands at (1, 0, 0), which puts the
    // sphere at (1, 2.2, 0).
    EXPECT_FLOAT_EQ(m_backend->meshes[1].position.y, 2.2f);
    EXPECT_FLOAT_EQ(m_backend->meshes[1].position.x, 1) << "parts are placed by their object";
    ExpectColor(m_backend->meshes[1].color, Color::Red());
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(m_backend->calls.back(), "end");

    SceneObject* thrower = App().FindObjectByName("Thrower");
    auto* mesh = thrower->GetComponent<MeshRenderer>();
    // Three separate ways to hide the same renderer. Each is switched off and on again before the
    // next is tried, so a failure belongs to the one named in the message.
    const std::pair<const char*, std::function<void(bool)>> switches[] = {
        {"visible", [&](bool on) { mesh->SetVisible(on); }},
        {"enabled", [&](bool on) { mesh->SetEnabled(on); }},
        {"active", [&](bool on) { thrower->SetActive(on); }},
    };
    for (auto& [what, set] : switches)
    {
        set(false);
        RunFrames(1);
        EXPECT_TRUE(m_backend->meshes.empty()) << what;
        set(true);
        RunFrames(1);
        EXPECT_EQ(m_backend->meshes.size(), 2u) << what;
    }
    // The number returned by AddOverlayPass identifies the pass to remove; the other pass must go
    // on running.
    renderer.RemoveOverlayPass(early);
    order.clear();
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"late"}));
}

TEST_F(RenderTest, ALineDrawsItsPointsWithTheWidthCurve)
{
    auto& o = SceneObject::Create("line");
    o.GetTransform().SetLocalPosition(Vector3(0, 0, 5));
    auto& line = o.AddComponent<LineRenderer>();
    RunFrames(1);
    EXPECT_TRUE(m_backend->lines.empty()) << "fewer than two points draw nothing";

    line.SetPositions({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)});
    line.SetWidthMultiplier(0.2f);
    // The curve falls from 1 at the start of the line to 0 at its end, and the multiplier scales
    // the result.
    line.SetWidthCurve(Curve::Linear(0, 1, 1, 0));
    RunFrames(1);
    ASSERT_EQ(m_backend->lines.size(), 1u);
    // The three points sit at 0, 0.5 and 1 along the line, so the widths are 0.2 * 1, 0.2 * 0.5
    // and 0.2 * 0.
    EXPECT_EQ(m_backend->lines[0].widths, (std::vector<float>{0.2f, 0.1f, 0}));
    EXPECT_FLOAT_EQ(m_backend->lines[0].points[2].z, 0) << "world space ignores the object";

    line.SetUseWorldSpace(false);
    // Shrinking keeps the leading points, here (0, 0, 0) and (1, 0, 0), and makes index 5 out of
    // range for the next call.
    line.SetPositionCount(2);
    line.SetPosition(5, Vector3(9)); // reported, ignored
    RunFrames(1);
    ASSERT_EQ(m_backend->lines[0].points.size(), 2u);
    // In local space the object's place at z = 5 is added, so the point (1, 0, 0) is drawn at (1,
    // 0, 5).
    EXPECT_FLOAT_EQ(m_backend->lines[0].points[1].z, 5);
    EXPECT_FLOAT_EQ(m_backend->lines[0].points[1].x, 1);
}

TEST_F(RenderTest, AParticleBurstEndsAfterItsLifetime)
{
    auto& o = SceneObject::Create("vfx");
    o.GetTransform().SetPosition(Vector3(0, 1, 0));
    auto& burst = o.AddComponent<ParticleBurst>();
    burst.m_count = 12;
    burst.m_lifetime = 0.5f;
    burst.m_speed = 2;
    // Without spread every particle flies at exactly 2 units a second, which lets the test below
    // compute the distance from the age alone.
    burst.m_speedSpread = 0;
    burst.m_color = Color(1, 1, 0, 1);
    EXPECT_FALSE(burst.IsPlaying());

    burst.Play();
    RunFrames(1);
    EXPECT_EQ(m_backend->particles, 12u) << "shown in the frame it was played";
    RunFrames(15);
    ASSERT_TRUE(burst.IsPlaying());
    for (const auto& p : burst.Particles())
        EXPECT_NEAR(Distance(p.position, Vector3(0, 1, 0)), 2 * p.age, 1e-3f) << "flying out at its speed";
    float age = burst.Particles()[0].age;
    // The frame in which the burst was played counts towards the age, so 1 + 15 frames of 1/60 s
    // give 0.267 s.
    EXPECT_NEAR(age, 16.0f / 60, 1e-5f);
    // The colour starts with alpha 1 and fades in a straight line: at 0.267 s of 0.5 s it stands
    // at about 0.467.
    for (const auto& v : burst.Vertices()) EXPECT_NEAR(v.color.a, 1 - age / 0.5f, 1e-4f) << "fading with age";
    RunFrames(12); // 28 frames: 0.467 s
    EXPECT_TRUE(burst.IsPlaying());
    RunFrames(3); // 31 frames: past 0.5 s
    EXPECT_FALSE(burst.IsPlaying()) << "gone once its lifetime has passed";
    EXPECT_EQ(m_backend->particles, 0u);

    // The same seed and play count give the same burst.
    auto& twin = SceneObject::Create("twin").AddComponent<ParticleBurst>();
    twin.m_count = 12;
    twin.m_lifetime = 0.5f;
    twin.m_speedSpread = 0;
    twin.m_seed = 7;
    auto& again = SceneObject::Create("again").AddComponent<ParticleBurst>();
    again.m_count = 12;
    again.m_seed = 7;
    twin.Play();
    again.Play();
    // Only directions are compared, because the second burst keeps the default lifetime and speed
    // spread and its speeds may differ. The particles exist as soon as Play returns, so no frame
    // is needed.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_LT(Distance(Normalized(twin.Particles()[i].velocity), Normalized(again.Particles()[i].velocity)), 1e-5f);
}

TEST_F(RenderTest, ATrailKeepsTheRecentPositionsOfItsObject)
{
    auto& o = SceneObject::Create("dart");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.m_time = 0.25f;
    trail.m_minVertexDistance = 0.1f;
    for (int i = 0; i < 30; ++i)
    {
        // Moved before the frame runs, so that frame records the new place. The last step leaves
        // the object at 0.5 * 29 = 14.5.
        o.GetTransform().SetPosition(Vector3(0.5f * float(i), 0, 0));
        RunFrames(1);
    }
    // Points of the last quarter second: 15 frames at 1/60 s, one per frame (each 0.5 apart).
    ASSERT_FALSE(trail.Points().empty());
    // Two counts are accepted because a point exactly 0.25 s old can fall on either side of the
    // limit through float rounding.
    EXPECT_GE(trail.Points().size(), 15u);
    EXPECT_LE(trail.Points().size(), 16u);
    EXPECT_FLOAT_EQ(trail.Points().back().position.x, 14.5f);
    ASSERT_EQ(m_backend->lines.size(), 1u);
    // Points run from oldest to newest, so back() is the end at the object and front() is the
    // fading tail.
    EXPECT_FLOAT_EQ(m_backend->lines[0].widths.back(), trail.m_width) << "full width at the object";
    EXPECT_LT(m_backend->lines[0].widths.front(), trail.m_width) << "narrowing towards the oldest point";

    // Standing still, the old points age out and only the object's own place is left.
    RunFrames(30);
    // Thirty frames are 0.5 s, twice the trail's time, and an object that stands still adds no new
    // points. One point is too few for a line, so nothing is drawn.
    ASSERT_EQ(trail.Points().size(), 1u);
    EXPECT_FLOAT_EQ(trail.Points()[0].position.x, 14.5f);
    EXPECT_TRUE(m_backend->lines.empty());
    // Switching off must forget the old point; otherwise the jump to x = 100 would draw a streak
    // all the way from 14.5.
    o.SetActive(false);
    o.GetTransform().SetPosition(Vector3(100, 0, 0));
    o.SetActive(true);
    RunFrames(1);
    ASSERT_EQ(trail.Points().size(), 1u) << "a trail switched back on starts afresh";
    EXPECT_FLOAT_EQ(trail.Points()[0].position.x, 100);
}
