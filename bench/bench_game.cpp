// Cost of the busiest frame of play, headless: two darts in flight through a level while five
// enemies fall as ragdolls, against a frame of the same level with everything at rest. The level
// is made of the shipped gameplay templates (floor, walls, throwers, darts, enemies), placed as a
// level scene places them; the darts fly smoothed paths as a throw gives them and knock the
// enemies down by touching them. Times are milliseconds of game logic plus physics per 1/60 s
// frame (about five frames in six carry one 0.02 s physics step).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/RegisterAll.h"
#include "bench/BenchMain.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Preferences.h"
#include "game/flow/GameplayEvents.h"
#include "game/flow/Level.h"
#include "game/targets/NPC.h"
#include "game/targets/ProjectPaletteManager.h"
#include "game/throw/Dart.h"
#include "game/throw/LineSmoother.h"
#include "game/throw/Player.h"

using engine::Vector3;

namespace
{
// A ragdoll counts as falling while one of its bodies still moves faster than this.
constexpr float FALLING_SPEED = 0.05f;
constexpr size_t FALLING_ENEMIES = 5;

struct EnemyPlace
{
    const char* colour;
    Vector3 position;
};

// Three green enemies in the left lane, two blue ones in the right lane, and a red one at the
// back that no thrower can knock down, so that the level stays unfinished however often the
// others fall (a won level would hand over to the game flow and load the next scene).
const EnemyPlace ENEMIES[] = {{"Green", {-2, 0, -1}}, {"Green", {-2, 0, 1}}, {"Green", {-2, 0, 3}},
                              {"Blue", {2, 0, 0}},    {"Blue", {2, 0, 2}},   {"Red", {0, 0, 9.5f}}};

class GameScene
{
public:
    GameScene()
    {
        engine::Application::SetHeadless(true);
        engine::Application::SetPersistentDataPath(m_data);
        engine::Preferences::ResetShared();
        engine::Random::InitState(1);
        engine::Time::UseFixedFrameTime(1.0 / 60.0);
        engine::Time::SetTimeScale(1);
        dartline::RegisterAllComponents();
        engine::Project::Instance().Load();
        m_app = std::make_unique<engine::App>();

        // The game's camera and palettes, as the first scene holds them.
        engine::SceneObject& cam = engine::SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition(Vector3(0, 12, -8));
        cam.GetTransform().SetEulerAngles(Vector3(55, 0, 0));
        cam.AddComponent<engine::Camera>();
        auto& palettes = engine::SceneObject::Create("Palettes").AddComponent<ProjectPaletteManager>();
        for (const char* name : {"Palette00", "Palette01", "Palette02", "Palette03"})
            palettes.m_palettes.push_back(VLGameplay::SimplePaletteScriptable::Load(std::string("Palettes/") + name));

        m_root = &engine::SceneObject::Create("BenchLevel");
        m_level = &m_root->AddComponent<Level>();
        Spawn("Prefabs/Gameplay/Floor", Vector3(0, 0, 2), Vector3(10, 1, 18));
        Spawn("Prefabs/Gameplay/Wall", Vector3(-5.2f, 0, 2), Vector3(0.4f, 2, 18));
        Spawn("Prefabs/Gameplay/Wall", Vector3(5.2f, 0, 2), Vector3(0.4f, 2, 18));
        m_green = Thrower(Vector3(-2, 0, -4), RagdollColours::Green);
        m_blue = Thrower(Vector3(2, 0, -4), RagdollColours::Blue);
        for (const EnemyPlace& e : ENEMIES)
            m_enemies.push_back(Spawn(std::string("Prefabs/Gameplay/Enemy") + e.colour, e.position, Vector3(1),
                                      Vector3(0, 180, 0))
                                    .GetComponent<NPC>());
        // Let everything start and settle into its idle.
        Run(30);
        m_greenPath = Path(*m_green, -2.0f, -1.0f, -4.6f);
        m_bluePath = Path(*m_blue, 2.0f, 1.0f, 4.6f);
    }

    ~GameScene()
    {
        m_app.reset();
        engine::Preferences::ResetShared();
        std::error_code ignored;
        std::filesystem::remove_all(m_data, ignored);
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) m_app->Step();
    }
    void Step() { m_app->Step(); }

    // Stands every enemy up, then sends both darts along their paths and runs the frames in
    // which they knock the enemies down, until five ragdolls fall while both darts still fly.
    // Returns false when the level never reaches that state.
    bool StartBusyStretch()
    {
        GameplayEvents::SendResetDirtyEvent();
        m_app->Step();
        Throw(*m_green, m_greenPath);
        Throw(*m_blue, m_bluePath);
        for (int i = 0; i < 120; ++i)
        {
            m_app->Step();
            if (!BothDartsFly()) return false;
            if (FallingEnemies() >= FALLING_ENEMIES) return true;
        }
        return false;
    }

    bool BothDartsFly() const { return m_green->GetDart()->IsFlying() && m_blue->GetDart()->IsFlying(); }
    bool Busy() const { return BothDartsFly() && FallingEnemies() >= FALLING_ENEMIES; }

    size_t FallingEnemies() const
    {
        size_t falling = 0;
        for (const NPC* npc : m_enemies)
        {
            if (!npc->IsDead()) continue;
            for (const auto& body : npc->m_rigidbodies)
                if (body && !body->IsKinematic() && engine::Magnitude(body->Velocity()) > FALLING_SPEED)
                {
                    ++falling;
                    break;
                }
        }
        return falling;
    }

    // Nothing moves but the enemies' idle animations: no dart flies and nobody has fallen.
    bool AtRest() const
    {
        if (m_green->GetDart()->IsFlying() || m_blue->GetDart()->IsFlying()) return false;
        for (const NPC* npc : m_enemies)
            if (npc->IsDead()) return false;
        return m_level->StandingNPCCount() == m_enemies.size();
    }

private:
    engine::SceneObject& Spawn(const std::string& resource, const Vector3& position, const Vector3& scale = Vector3(1),
                               const Vector3& euler = Vector3(0))
    {
        m_app->SuspendActivation();
        engine::SceneObject* o = engine::Instantiate(resource, &m_root->GetTransform());
        m_app->ResumeActivation();
        if (!o) throw std::runtime_error("template " + resource + ": " + engine::ContentLoader::LastError());
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(euler);
        o->GetTransform().SetLocalScale(scale);
        m_app->Activate(*o);
        return *o;
    }

    // What a release does, without the throw animation between: the dart goes into the
    // thrower's hand (which makes the thrower its owner) and flies off along the path.
    static void Throw(Player& player, const std::vector<Vector3>& path)
    {
        Dart* dart = player.GetDart();
        engine::SceneObject* hand = player.m_dartAttach.Get();
        dart->AttachDart(hand ? &hand->GetTransform() : &player.GetTransform(), &player);
        dart->TraceThrow(path);
    }

    Player* Thrower(const Vector3& position, RagdollColours colour)
    {
        Player* p = Spawn("Prefabs/Gameplay/Player", position).GetComponent<Player>();
        p->m_playerColour = colour;
        return p;
    }

    // A finger path as a player draws it: straight up its lane through its enemies, then a long
    // zigzag over the back of the floor, kept to its own half so the two darts never meet.
    // Smoothed as the thrower smooths it, from the thrower's launch point.
    static std::vector<Vector3> Path(const Player& player, float laneX, float innerX, float outerX)
    {
        std::vector<Vector3> finger{player.m_launchPosition->GetTransform().Position()};
        for (float z = -3.0f; z <= 5.0f; z += 0.6f) finger.emplace_back(laneX, Player::PATH_HEIGHT, z);
        for (int pass = 0; pass < 24; ++pass)
        {
            const float z = 6.0f + 0.25f * float(pass % 12);
            finger.emplace_back(pass % 2 == 0 ? outerX : innerX, Player::PATH_HEIGHT, z);
        }
        return LineSmoother::SmoothLine(finger, Player::SMOOTH_SEGMENT);
    }

    std::filesystem::path m_data =
        std::filesystem::temp_directory_path() / ("dartline-bench-game-" + std::to_string(::getpid()));
    std::unique_ptr<engine::App> m_app;
    engine::SceneObject* m_root = nullptr;
    Level* m_level = nullptr;
    Player* m_green = nullptr;
    Player* m_blue = nullptr;
    std::vector<NPC*> m_enemies;
    std::vector<Vector3> m_greenPath;
    std::vector<Vector3> m_bluePath;
};

void BM_BusiestFrameTwoDartsFiveFallingRagdolls(benchmark::State& state)
{
    GameScene scene;
    if (!scene.StartBusyStretch())
    {
        state.SkipWithError("the level never had two darts flying while five ragdolls fell");
        return;
    }
    int64_t stretches = 1;
    for (auto _ : state)
    {
        // Every timed frame begins with both darts in flight and five ragdolls falling; when the
        // stretch is over, a new one is set up outside the timing.
        if (!scene.Busy())
        {
            state.PauseTiming();
            const bool ok = scene.StartBusyStretch();
            ++stretches;
            state.ResumeTiming();
            if (!ok)
            {
                state.SkipWithError("a later throw did not reach two darts flying and five ragdolls falling");
                break;
            }
        }
        scene.Step();
    }
    state.counters["stretches"] = double(stretches);
    state.counters["frames_per_stretch"] = double(state.iterations()) / double(stretches);
}
BENCHMARK(BM_BusiestFrameTwoDartsFiveFallingRagdolls)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Baseline: the same level with everything at rest (darts in hand, enemies idling).
void BM_BaselineSameLevelAtRest(benchmark::State& state)
{
    GameScene scene;
    if (!scene.AtRest())
    {
        state.SkipWithError("the level is not at rest");
        return;
    }
    for (auto _ : state) scene.Step();
    if (!scene.AtRest()) state.SkipWithError("something started moving during the baseline");
}
BENCHMARK(BM_BaselineSameLevelAtRest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The table as usual, then the busiest frame against the goal and as a multiple of the frame at rest.
class FrameRatio : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
        {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") m_mean[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && r.iterations > 0) m_single[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Print() const
    {
        const double busy = PerFrame("BM_BusiestFrameTwoDartsFiveFallingRagdolls");
        const double rest = PerFrame("BM_BaselineSameLevelAtRest");
        if (busy <= 0 || rest <= 0) return;
        std::printf("busiest frame %.3f ms (goal below 1 ms: %s), same level at rest %.3f ms, ratio %.2f\n", busy,
                    busy < 1.0 ? "met" : "missed", rest, busy / rest);
    }

private:
    // In the benchmarks' own unit, milliseconds.
    double PerFrame(const std::string& name) const
    {
        if (auto m = m_mean.find(name); m != m_mean.end()) return m->second;
        auto r = m_single.find(name);
        return r == m_single.end() ? 0 : r->second;
    }
    std::map<std::string, double> m_single;
    std::map<std::string, double> m_mean;
};
} // namespace

int main(int argc, char** argv)
{
    FrameRatio reporter;
    return bench::RunWithReporter(argc, argv, reporter, [&reporter] { reporter.Print(); });
}
