// Frame cost of the bare loop against a plain loop calling the same hooks. A scene of 1,000
// objects shaped like play: each spins in OnUpdate, every fourth follows something in
// OnLateUpdate, every tenth pushes in OnPhysicsStep, and each also carries two components that
// override no frame hook (as colliders, renderers and markers do). The plain loop calls exactly
// the overridden hooks, one physics step per frame as the loop takes at this frame time.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/BenchMain.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"

namespace
{
constexpr int OBJECTS = 1000;
constexpr double FRAME = 1.0 / 50.0;

class Spinner : public engine::Component
{
public:
    float angle = 0;
    void OnUpdate() override
    {
        angle += 90.0f * engine::Time::DeltaTime();
        if (angle > 360.0f) angle -= 360.0f;
    }
};
class Follower : public engine::Component
{
public:
    float lag = 0;
    void OnLateUpdate() override { lag = lag * 0.9f + engine::Time::DeltaTime(); }
};
class Pusher : public engine::Component
{
public:
    float speed = 0;
    void OnPhysicsStep() override { speed = speed * 0.98f + engine::Time::FixedDeltaTime(); }
};
class Marker : public engine::Component
{
public:
    int created = 0;
    void OnCreate() override { ++created; }
};
class Holder : public engine::Component
{
};

struct Scene
{
    engine::App app;
    std::vector<engine::Component*> updaters, lateUpdaters, steppers;

    Scene()
    {
        engine::Time::UseFixedFrameTime(FRAME);
        engine::Time::SetFixedDeltaTime(float(FRAME));
        for (int i = 0; i < OBJECTS; ++i)
        {
            auto& o = engine::SceneObject::Create("o" + std::to_string(i));
            o.AddComponent<Marker>();
            updaters.push_back(&o.AddComponent<Spinner>());
            if (i % 4 == 0) lateUpdaters.push_back(&o.AddComponent<Follower>());
            if (i % 10 == 0) steppers.push_back(&o.AddComponent<Pusher>());
            o.AddComponent<Holder>();
        }
        app.Step();
    }
};

void BM_FrameLoop(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) scene.app.Step();
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_FrameLoop);

void BM_PlainLoopSameHooks(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        engine::Time::BeginFrame();
        for (auto* c : scene.steppers) c->OnPhysicsStep();
        for (auto* c : scene.updaters) c->OnUpdate();
        for (auto* c : scene.lateUpdaters) c->OnLateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_PlainLoopSameHooks);
} // namespace

int main(int argc, char** argv)
{
    bench::TimeKeeper keeper;
    return bench::RunWithReporter(argc, argv, keeper, [&keeper] {
        const double loop = keeper.Seconds("BM_FrameLoop"), plain = keeper.Seconds("BM_PlainLoopSameHooks");
        if (loop > 0 && plain > 0)
            std::printf("frame loop %.2f us, plain loop of the same hooks %.2f us, ratio %.3f (goal at most 1.2)\n",
                        loop * 1e6, plain * 1e6, loop / plain);
    });
}
