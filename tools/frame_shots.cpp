// frame_shots: lets the bot play one level in a window (offscreen with SDL_VIDEODRIVER=offscreen)
// on fixed 1/60 s frames and writes PNG frames along the way, to judge what a throw looks like
// in motion: the drawn path, the flying darts, trails, bursts, stunned and falling enemies.
//   frame_shots --level N --out PREFIX [--from F] [--every K] [--frames M] [--data-dir DIR]
// writes PREFIX_FFFF.png for every K-th frame from frame F until frame M or the level's end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/RegisterAll.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/device/Random.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "game/bot/AutoPlayer.h"
#include "progression/GameProgressManager.h"

namespace
{
bool ReadInt(const char* text, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

int Usage()
{
    std::fputs("usage: frame_shots --level N --out PREFIX [--from F] [--every K] [--frames M] [--data-dir DIR]\n",
               stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    long long level = 0, from = 0, every = 10, frames = 600;
    std::string out, dataDir;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        long long* number = a == "--level" ? &level : a == "--from" ? &from : a == "--every" ? &every
                                                    : a == "--frames" ? &frames : nullptr;
        if (number)
        {
            if (!ReadInt(v, *number) || *number < 0) return Usage();
        }
        else if (a == "--out") out = v;
        else if (a == "--data-dir") dataDir = v;
        else return Usage();
    }
    if (out.empty() || every <= 0) return Usage();

    if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
    engine::Random::InitState(1);
    dartline::RegisterAllComponents();
    engine::Project::Instance().Load();
    engine::Preferences::Shared();

    engine::App app;
    engine::Platform::Options options;
    options.audio = false;
    options.paceFrames = false;
    options.captureFrames = true;
    std::string error;
    auto platform = engine::Platform::Open(app, options, error);
    if (!platform)
    {
        std::fprintf(stderr, "frame_shots: %s\n", error.c_str());
        return 1;
    }
    engine::Time::UseFixedFrameTime(1.0 / 60.0);
    VLGameplay::GameProgressManager::SetStartLevel(int(level));
    if (!app.LoadSceneNow("Main"))
    {
        std::fprintf(stderr, "frame_shots: the first scene could not be loaded\n");
        return 1;
    }
    auto& bot = engine::SceneObject::Create("AutoPlayer").AddComponent<AutoPlayer>();
    app.KeepAcrossSceneLoads(bot.Owner());
    engine::Ref<AutoPlayer> ref(&bot);
    bot.Play(1, [](const AutoPlayer::LevelResult& result) { std::printf("%s\n", result.Line().c_str()); });
    int written = 0;
    for (long long frame = 0; frame <= frames && !app.QuitRequested(); ++frame)
    {
        app.Step();
        if (frame < from || (frame - from) % every != 0) continue;
        char name[32];
        std::snprintf(name, sizeof name, "_%04lld.png", frame);
        if (!platform->WriteScreenshot(out + name)) return 1;
        ++written;
        // A few frames past the result screen are enough.
        if (ref && ref->Finished()) break;
    }
    std::printf("frame_shots: %d frames written\n", written);
    app.NotifyPause(true);
    app.NotifyQuit();
    return 0;
}
