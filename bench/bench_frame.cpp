// Frame cost of the bare loop: a scene of 1,000 objects, each with a component that does a little
// work in OnUpdate, against the same work done by a plain loop over the same components.
#include <benchmark/benchmark.h>

#include "engine/loop/App.h"
#include "engine/loop/Time.h"

namespace
{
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

void BM_FrameWith1000UpdatingObjects(benchmark::State& state)
{
    engine::Time::UseFixedFrameTime(1.0 / 60.0);
    engine::App app;
    for (int i = 0; i < 1000; ++i) engine::SceneObject::Create("o" + std::to_string(i)).AddComponent<Spinner>();
    app.Step();
    for (auto _ : state) app.Step();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000UpdatingObjects);

// Baseline: the same updates as direct virtual calls, no frame loop around them.
void BM_Baseline1000VirtualUpdates(benchmark::State& state)
{
    engine::Time::UseFixedFrameTime(1.0 / 60.0);
    engine::App app;
    std::vector<engine::Component*> components;
    for (int i = 0; i < 1000; ++i)
        components.push_back(&engine::SceneObject::Create("o" + std::to_string(i)).AddComponent<Spinner>());
    for (auto _ : state)
        for (auto* c : components) c->OnUpdate();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Baseline1000VirtualUpdates);
} // namespace

BENCHMARK_MAIN();
