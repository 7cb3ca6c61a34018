#include "game/bot/AutoPlay.h"

#include <cstdio>

#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "game/bot/AutoPlayer.h"

int RunAutoPlay(engine::App& app, int levels, bool straightThrows, long long framesAfter, engine::Vector2 pathOffset)
{
    auto& bot = engine::SceneObject::Create("AutoPlayer").AddComponent<AutoPlayer>();
    app.KeepAcrossSceneLoads(bot.Owner());
    engine::Ref<AutoPlayer> ref(&bot);
    bot.SetStraightThrows(straightThrows);
    bot.SetPathOffset(pathOffset);
    bot.Play(levels, [](const AutoPlayer::LevelResult& result) {
        std::printf("%s\n", result.Line().c_str());
        std::fflush(stdout);
    });
    // Each level has its own time limit; this only guards against a bot that never finishes.
    const double limit = (levels + 1) * double(AutoPlayer::LEVEL_TIME_LIMIT) * 2.0;
    while (ref && !ref->Finished() && !app.QuitRequested() && engine::Time::TimeAsDouble() < limit) app.Step();
    bool ok = ref && ref->Finished() && ref->AllWon() && ref->LevelsPlayed() == levels;
    if (ref && !ref->Finished()) std::printf("bot: stopped before it finished\n");
    // The last screen stays up a while when asked (for a picture of what it shows).
    for (long long i = 0; i < framesAfter && !app.QuitRequested(); ++i) app.Step();
    app.NotifyPause(true);
    app.NotifyQuit();
    return ok ? 0 : 1;
}
