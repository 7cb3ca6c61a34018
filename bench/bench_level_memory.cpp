// Heap in use after many levels: the bot plays levels headless from a fresh data folder, and the
// bytes malloc holds in use are read when the FIRST and the LAST level have been played (at the
// same point of a level's cycle: its result just came in). A game that keeps something per level
// (a scene, a table entry, a log of pulses) shows it as growth between the two readings.
//
//     build/bench/bench_level_memory [FIRST [LAST]]      (default 300 and 3000)
//
// Prints both readings and their ratio; exits non-zero when the heap grew by more than 1 %.
// A headless run has no analytics service, so every record it makes is parked offline, up to the
// cap of 1,000 (reached by about level 500): those wait in the store's file, not on the heap, so
// they show here only if that stops being so.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/RegisterAll.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/device/Random.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/net/NetPump.h"
#include "engine/prefs/Preferences.h"
#include "game/bot/AutoPlayer.h"

namespace
{
size_t HeapInUse() { return mallinfo2().uordblks; }
} // namespace

int main(int argc, char** argv)
{
    const int first = argc > 1 ? std::atoi(argv[1]) : 300;
    const int last = argc > 2 ? std::atoi(argv[2]) : 3000;
    if (first < 1 || last <= first)
    {
        std::fprintf(stderr, "usage: bench_level_memory [FIRST [LAST]] with 1 <= FIRST < LAST\n");
        return 2;
    }
    char pattern[] = "/tmp/level_memory_XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    const std::filesystem::path data = pattern;

    engine::Application::SetHeadless(true);
    engine::Application::SetPersistentDataPath(data);
    engine::Random::InitState(1);
    dartline::RegisterAllComponents();
    engine::Project::Instance().Load();
    engine::Preferences::Shared();

    size_t heapFirst = 0, heapLast = 0;
    int played = 0, lost = 0;
    {
        engine::App app;
        app.Service<engine::net::NetPump>();
        engine::Time::UseFixedFrameTime(1.0 / 60.0);
        if (!app.LoadSceneNow("Main")) return 2;
        auto& bot = engine::SceneObject::Create("AutoPlayer").AddComponent<AutoPlayer>();
        app.KeepAcrossSceneLoads(bot.Owner());
        engine::Ref<AutoPlayer> ref(&bot);
        bot.Play(last, [&](const AutoPlayer::LevelResult& result) {
            ++played;
            if (!result.won) ++lost;
            if (played == first) heapFirst = HeapInUse();
            if (played == last) heapLast = HeapInUse();
            if (played % 100 == 0) std::fprintf(stderr, "%d levels, heap %zu bytes\n", played, HeapInUse());
        });
        while (ref && !ref->Finished() && !app.QuitRequested()) app.Step();
    }
    engine::Preferences::ResetShared();
    std::filesystem::remove_all(data);

    if (played < last)
    {
        std::printf("the bot stopped after %d levels (%d lost)\n", played, lost);
        return 1;
    }
    const double ratio = double(heapLast) / double(heapFirst);
    std::printf("heap in use after %d levels: %zu bytes\nheap in use after %d levels: %zu bytes\n"
                "ratio %.4f (%+.2f %%), %d levels lost\n",
                first, heapFirst, last, heapLast, ratio, (ratio - 1.0) * 100.0, lost);
    return ratio <= 1.01 ? 0 : 1;
}
