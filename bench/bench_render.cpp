// What the GL renderer costs on this machine's software rasteriser: a frame (draw, copy to the
// window, swap, and waiting for it to finish) of a busy scene offscreen, against an empty frame
// measured in the same run. Start-up is bench_startup's.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/camera/Camera.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"

using namespace engine;

namespace
{
using FinishFn = void (*)();

// Gives back a null pointer when the platform can't be opened, after printing the reason to
// stderr; the caller has to test for it before going on.
std::unique_ptr<Platform> OpenOffscreen(App& app)
{
    // SDL picks its video driver when video is initialised, so this has to come before
    // Platform::Open. The last argument makes it replace a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetMuted(true);
    Platform::Options options;
    options.audio = false;
    options.paceFrames = false;
    options.font = std::string(DARTLINE_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf";
    std::string error;
    auto platform = Platform::Open(app, options, error);
    if (!platform) std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return platform;
}

// Makes a new material on every call, named after the object, so two objects of the same colour
// still don't share one. The returned reference lets a caller go on with the object, as the
// throwers do for their layer and the darts for their trail.
SceneObject& Mesh3(const std::string& name, const Mesh& mesh, const Vector3& at, const Vector3& scale, const Color& c,
                   const std::string& tag = "")
{
    auto& o = SceneObject::Create(name);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(mesh);
    r.SetSharedMaterial(std::make_shared<Material>(name, c));
    if (!tag.empty()) o.SetTag(tag);
    return o;
}

// A character of eleven parts, like the game's ragdolls.
Mesh Character()
{
    Mesh m;
    auto part = [&](PrimitiveMesh p, Vector3 at, Vector3 s) {
        MeshPart mp;
        mp.primitive = p;
        mp.position = at;
        mp.scale = s;
        m.parts.push_back(mp);
    };
    part(PrimitiveMesh::Capsule, {0, 1.0f, 0}, {0.5f, 0.35f, 0.4f});
    part(PrimitiveMesh::Sphere, {0, 1.65f, 0}, {0.45f, 0.45f, 0.45f});
    // Only x changes with the side, so both halves get the same heights and sizes: the first limb
    // part sits at x -0.35 and then at 0.35, both at height 1.1.
    for (float side : {-1.0f, 1.0f})
    {
        part(PrimitiveMesh::Capsule, {side * 0.35f, 1.1f, 0}, {0.15f, 0.2f, 0.15f});
        part(PrimitiveMesh::Capsule, {side * 0.35f, 0.75f, 0}, {0.13f, 0.18f, 0.13f});
        part(PrimitiveMesh::Capsule, {side * 0.13f, 0.55f, 0}, {0.17f, 0.2f, 0.17f});
        part(PrimitiveMesh::Capsule, {side * 0.13f, 0.2f, 0}, {0.15f, 0.2f, 0.15f});
        part(PrimitiveMesh::Box, {side * 0.13f, 0.03f, 0.05f}, {0.15f, 0.06f, 0.25f});
    }
    return m;
}

// The busiest level the game builds, and then some: three throwers, nine enemies on crates,
// walls, three drawn paths, trails, bursts of particles and a full interface.
void BuildBusyScene()
{
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition(Vector3(0, 14, -10));
    // Comes after SetPosition, since the direction to the target depends on where the camera
    // stands.
    cam.GetTransform().LookAt(Vector3(0, 0, 2));
    Mesh3("Floor", Mesh::Primitive(PrimitiveMesh::Plane), Vector3(0), Vector3(1.2f, 1, 1.6f), Color(0.87f, 0.78f, 0.6f), "Floor");
    const Color colours[3] = {{0.2f, 0.75f, 0.3f}, {0.2f, 0.45f, 0.95f}, {0.9f, 0.25f, 0.2f}};
    for (int i = 0; i < 3; ++i)
        Mesh3("Thrower" + std::to_string(i), Character(), Vector3(-3 + 3 * i, 0, -4), Vector3(1), colours[i]).SetLayer(8);
    for (int i = 0; i < 9; ++i)
    {
        // Integer division makes a grid of three columns and three rows: i = 5 is column 2, row 1,
        // so x = -4 + 2 * 4 = 4 and z = 2 + 2.5 = 4.5. The crate is centred half a unit above this
        // point and the enemy's origin is one unit above it.
        Vector3 at(-4 + (i % 3) * 4, 0, 2 + (i / 3) * 2.5f);
        Mesh3("Crate" + std::to_string(i), Mesh::Primitive(PrimitiveMesh::Box), at + Vector3(0, 0.5f, 0), Vector3(1),
              colours[i % 3], "Crate");
        Mesh3("Enemy" + std::to_string(i), Character(), at + Vector3(0, 1, 0), Vector3(1), colours[i % 3], "Enemy");
    }
    for (int i = 0; i < 4; ++i)
        Mesh3("Wall" + std::to_string(i), Mesh::Primitive(PrimitiveMesh::Box), Vector3(-4.5f + 3 * i, 0.6f, 0.5f),
              Vector3(2, 1.2f, 0.3f), Color(0.55f, 0.5f, 0.62f), "Wall");
    for (int i = 0; i < 3; ++i)
    {
        auto& o = SceneObject::Create("Path" + std::to_string(i));
        auto& line = o.AddComponent<LineRenderer>();
        std::vector<Vector3> points;
        for (int k = 0; k < 200; ++k)
        {
            // Dividing by 199, not 200, makes t reach exactly 1 at the last point, so z runs from
            // -4 to 6. Height 0.02 keeps the line just off the floor plane at 0, where the two
            // would otherwise fight for the same depth.
            float t = float(k) / 199;
            points.push_back(Vector3(-3 + 3 * i + std::sin(t * 6) * 1.5f, 0.02f, -4 + t * 10));
        }
        line.SetPositions(points);
        line.SetWidthMultiplier(0.25f);
        line.SetSharedMaterial(std::make_shared<Material>("Good", colours[i]));
        auto& dart = Mesh3("Dart" + std::to_string(i), Mesh::Primitive(PrimitiveMesh::Capsule), Vector3(-3 + 3 * i, 1, 0),
                           Vector3(0.1f, 0.3f, 0.1f), Color(0.3f, 0.3f, 0.3f));
        dart.AddComponent<TrailRenderer>().m_color = colours[i];
        auto& burst = SceneObject::Create("Burst" + std::to_string(i));
        burst.GetTransform().SetPosition(Vector3(-4 + 4 * i, 1.5f, 2));
        auto& b = burst.AddComponent<ParticleBurst>();
        b.m_count = 40;
        b.m_color = colours[i];
        b.m_lifetime = 1e6f; // stays in the air for the whole run
        // Almost still, so the picture hardly changes between frames: at this speed 6,000 frames
        // of 1/60 s carry a particle about 0.01 units.
        b.m_speed = 0.0001f;
        b.Play();
    }
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UiScaler>();
    for (int i = 0; i < 6; ++i)
    {
        auto& o = SceneObject::Create("Widget" + std::to_string(i), &canvas.GetTransform());
        auto& r = o.AddComponent<UiRect>();
        r.SetAnchorMin(Vector2(0.5f, 1));
        r.SetAnchorMax(Vector2(0.5f, 1));
        // Offsets from the top centre, where both anchors lie: i = 4 is column 1, row 1, so (0,
        // -350). Columns are 300 apart and panels 260 wide, which leaves gaps of 40.
        r.SetAnchoredPosition(Vector2(-300 + (i % 3) * 300, -150 - (i / 3) * 200));
        r.SetSizeDelta(Vector2(260, 150));
        auto& img = o.AddComponent<Image>();
        img.SetColor(Color(0.1f, 0.3f, 0.8f, 0.9f));
        img.SetSprite("Panel");
        auto& label = SceneObject::Create("Label", &o.GetTransform());
        label.AddComponent<UiRect>().Stretch();
        auto& t = label.AddComponent<Text>();
        // The closing tag comes before the word, so only the number takes the tag's colour: i = 3
        // gives a coloured 3702 followed by plain "coins".
        t.SetText(i == 0 ? "Level 60" : "<color=#FFD000>" + std::to_string(i * 1234) + "</color> coins");
        t.SetFontSize(44);
        t.SetAlignment(TextAlign::Centre);
        t.SetColor(Color::White());
    }
}

void StepAndFinish(App& app, FinishFn finish)
{
    app.Step();
    finish(); // the frame is only done once the rasteriser has drawn it
}

// Both benchmarks run through here, so they differ only in the scene. The library may call it
// several times while it looks for an iteration count, and each call builds its own App and
// platform. The platform is declared after the App it was opened with, so it is destroyed first.
void FrameBench(benchmark::State& state, bool busy)
{
    // Each step advances the game by the same 1/60 s however long drawing takes, so a slow machine
    // doesn't simulate more per frame.
    Time::UseFixedFrameTime(1.0 / 60.0);
    App app;
    auto platform = OpenOffscreen(app);
    if (!platform)
    {
        // SkipWithError only marks the run as failed and doesn't leave the function, so the return
        // is needed.
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // SDL can look up GL functions only once a context exists, hence after OpenOffscreen.
    auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    if (busy) BuildBusyScene();
    // Untimed frames, which keep work done only on the first frames out of the result. Timing
    // starts with the loop below, so opening the platform and building the scene aren't counted
    // either.
    for (int i = 0; i < 5; ++i) StepAndFinish(app, finish);
    for (auto _ : state) StepAndFinish(app, finish);
    // A rate counter is divided by the elapsed time: 300 iterations in 5 s show as 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Baseline: an empty frame (clear, copy, swap) on the same context.
void BM_EmptyFrameOffscreen(benchmark::State& state) { FrameBench(state, false); }
// Wall time, because a software rasteriser may draw on threads of its own, whose work the main
// thread's processor time would miss.
BENCHMARK(BM_EmptyFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Subtract the empty frame's time from this one to get what the scene itself costs.
void BM_BusyFrameOffscreen(benchmark::State& state) { FrameBench(state, true); }
BENCHMARK(BM_BusyFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
