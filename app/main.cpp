// The dartline executable: parses the command line, sets up the platform and runs the first scene.
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "analytics/providers/AnalyticsSettings.h"
#include "app/RegisterAll.h"
#include "engine/camera/Screen.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/net/NetPump.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiDump.h"
#include "game/bot/AutoPlay.h"
#include "game/bot/SolutionRecorder.h"
#include "progression/GameProgressManager.h"

namespace
{
// The handler does no more than set this flag, because little else is allowed inside a signal
// handler. The FrameEnd handler in main polls it and calls Quit, so a stop request lets the
// current frame finish first.
volatile std::sig_atomic_t s_stopSignal = 0;
void OnStopSignal(int) { s_stopSignal = 1; }

struct Options
{
    bool headless = false;
    std::string dataDir;
    long long frames = -1;
    std::optional<int> seed;
    std::optional<int> level;
    std::optional<int> autoplay;
    bool straight = false;
    float offsetX = 0, offsetZ = 0;
    bool recordSolution = false;
    std::string screenshot;
    std::string dumpUi;
    std::string settings;
    int windowWidth = 0, windowHeight = 0;
    int safeTop = 0, safeBottom = 0;
};



void PrintUsage()
{
    std::puts("usage: dartline [--headless] [--data-dir DIR] [--frames N] [--seed N] [--level N]\n"
              "                [--autoplay N] [--straight] [--offset X,Z] [--record-solution] [--screenshot FILE.png]\n"
              "                [--settings FILE] [--window WxH] [--safe-area TOP,BOTTOM] [--dump-ui FILE.json]");
}

// A whole decimal number that fits a long long, and nothing else.
bool ParseInt(const char* text, long long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && errno != ERANGE;
}

// A whole decimal number from `min` to `max`, or none (after saying why on stderr).
std::optional<long long> ParseNumber(const char* name, const char* text, long long min, long long max)
{
    long long value = 0;
    if (!ParseInt(text, value) || value < min || value > max)
    {
        std::fprintf(stderr, "dartline: %s expects a whole number from %lld to %lld, not \"%s\"\n", name, min, max,
                     text);
        return std::nullopt;
    }
    return value;
}

// Two whole numbers from min to max on either side of `separator`, such as "540x1170".
bool ParsePair(const char* text, char separator, long long min, long long max, int& first, int& second)
{
    const char* at = std::strchr(text, separator);
    if (!at) return false;
    long long a = 0, b = 0;
    if (!ParseInt(std::string(text, at).c_str(), a) || !ParseInt(at + 1, b)) return false;
    if (a < min || b < min || a > max || b > max) return false;
    first = int(a);
    second = int(b);
    return true;
}

// "WIDTHxHEIGHT", both whole numbers from 1 to 16384.
bool ParseWindowSize(const char* text, int& width, int& height) { return ParsePair(text, 'x', 1, 16384, width, height); }

// "TOP,BOTTOM": the pixels a notch and a home bar cover, whole numbers from 0 to 16384.
bool ParseInsets(const char* text, int& top, int& bottom) { return ParsePair(text, ',', 0, 16384, top, bottom); }

constexpr long long INT_LIMIT = std::numeric_limits<int>::max();

std::optional<Options> Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc)
            {
                std::fprintf(stderr, "dartline: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        auto number = [&](const char* name, long long min, long long max) -> std::optional<long long> {
            const char* v = value(name);
            if (!v) return std::nullopt;
            return ParseNumber(name, v, min, max);
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--data-dir")
        {
            const char* v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = v;
        }
        else if (a == "--frames")
        {
            auto n = number("--frames", 0, std::numeric_limits<int64_t>::max());
            if (!n) return std::nullopt;
            o.frames = *n;
        }
        else if (a == "--seed")
        {
            auto n = number("--seed", std::numeric_limits<int>::min(), INT_LIMIT);
            if (!n) return std::nullopt;
            o.seed = int(*n);
        }
        else if (a == "--level")
        {
            auto n = number("--level", 0, INT_LIMIT);
            if (!n) return std::nullopt;
            o.level = int(*n);
        }
        else if (a == "--autoplay")
        {
            auto n = number("--autoplay", 0, INT_LIMIT);
            if (!n) return std::nullopt;
            o.autoplay = int(*n);
        }
        else if (a == "--straight") o.straight = true;
        else if (a == "--offset")
        {
            const char* v = value("--offset");
            char* end = nullptr;
            if (v) o.offsetX = std::strtof(v, &end);
            const char* z = v && end && *end == ',' ? end + 1 : nullptr;
            if (z) o.offsetZ = std::strtof(z, &end);
            if (!z || end == z || *end != '\0' || !std::isfinite(o.offsetX) || !std::isfinite(o.offsetZ))
            {
                std::fprintf(stderr, "dartline: --offset takes two numbers X,Z (world units), such as 0.5,-0.5\n");
                return std::nullopt;
            }
        }
        else if (a == "--record-solution") o.recordSolution = true;
        else if (a == "--screenshot")
        {
            const char* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = v;
        }
        else if (a == "--dump-ui")
        {
            const char* v = value("--dump-ui");
            if (!v) return std::nullopt;
            o.dumpUi = v;
        }
        else if (a == "--settings")
        {
            const char* v = value("--settings");
            if (!v) return std::nullopt;
            o.settings = v;
        }
        else if (a == "--window")
        {
            const char* v = value("--window");
            if (!v) return std::nullopt;
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight))
            {
                std::fprintf(stderr, "dartline: --window expects WIDTHxHEIGHT (such as 540x1170), not \"%s\"\n", v);
                return std::nullopt;
            }
        }
        else if (a == "--safe-area")
        {
            const char* v = value("--safe-area");
            if (!v) return std::nullopt;
            if (!ParseInsets(v, o.safeTop, o.safeBottom))
            {
                std::fprintf(stderr, "dartline: --safe-area expects TOP,BOTTOM in pixels (such as 90,60), not \"%s\"\n", v);
                return std::nullopt;
            }
        }
        else if (a == "--help" || a == "-h")
        {
            PrintUsage();
            std::exit(0);
        }
        else
        {
            std::fprintf(stderr, "dartline: unknown option \"%s\"\n", a.c_str());
            PrintUsage();
            return std::nullopt;
        }
    }
    return o;
}

// The two drivers named here need no display server, so they pass at once. Otherwise a display
// variable has to be set and not empty.
bool HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
} // namespace

int main(int argc, char** argv)
{
    auto options = Parse(argc, argv);
    if (!options) return 2;

    if (!options->headless && !HasDisplay())
    {
        std::fprintf(stderr, "dartline: no display found. Run with --headless to play without a window, or set "
                             "SDL_VIDEODRIVER=offscreen to render without a display.\n");
        return 1;
    }
    engine::Application::SetHeadless(options->headless);
    if (!options->dataDir.empty()) engine::Application::SetPersistentDataPath(options->dataDir);
    if (!options->settings.empty())
    {
        try
        {
            VLAnalytics::AnalyticsSettings::SetCurrent(VLAnalytics::AnalyticsSettings::Load(options->settings));
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "dartline: --settings: %s\n", e.what());
            return 2;
        }
    }
    // Headless runs are repeatable unless asked otherwise; a player's window gets a fresh seed.
    const int defaultSeed = options->headless ? 1 : int(engine::Clock::UtcNowMilliseconds() & 0x7FFFFFFF);
    engine::Random::InitState(options->seed.value_or(defaultSeed));
    dartline::RegisterAllComponents();
    engine::Project::Instance().Load();
    // Opening the store creates the data folder's database before anything is written to it.
    engine::Preferences::Shared();

    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);

    engine::App app;
    // Answers of the analytics services reach the game at the start of each frame.
    app.Service<engine::net::NetPump>();
    // Declared after the App so that it goes first: the window's GL objects need their context.
    std::unique_ptr<engine::Platform> platform;
    if (options->headless)
    {
        engine::Time::UseFixedFrameTime(1.0 / 60.0);
        // Without a window the screen still takes the asked shape, so the camera fits to it.
        if (options->windowWidth > 0) engine::Screen::SetSize(options->windowWidth, options->windowHeight);
    }
    else
    {
        engine::Platform::Options platformOptions;
        platformOptions.screenshot = options->screenshot;
        // The colour around the level's floor, so the launch screen gives way to the first
        // scene without a flash of another colour.
        platformOptions.launchBackdrop = engine::Color(96 / 255.0f, 81 / 255.0f, 152 / 255.0f, 1);
        if (options->windowWidth > 0)
        {
            platformOptions.window.width = options->windowWidth;
            platformOptions.window.height = options->windowHeight;
        }
        std::string error;
        platform = engine::Platform::Open(app, platformOptions, error);
        if (!platform)
        {
            std::fprintf(stderr, "dartline: %s. Run with --headless to play without a window.\n", error.c_str());
            return 1;
        }
        engine::Time::UseSystemClock();
    }
    // A phone's notch and home bar, seen on the desktop: the interface keeps out of both.
    if (options->safeTop > 0 || options->safeBottom > 0)
    {
        const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
        engine::Screen::SetSafeArea({0, float(options->safeBottom), w, h - float(options->safeTop + options->safeBottom)});
    }
    app.AddPhaseHandler(engine::App::Phase::FrameEnd, [&app] {
        if (s_stopSignal) app.Quit();
    });
    if (options->level) VLGameplay::GameProgressManager::SetStartLevel(*options->level);
    if (!app.LoadSceneNow("Main"))
    {
        std::fprintf(stderr, "dartline: the first scene could not be loaded\n");
        return 1;
    }
    int result = 0;
    if (options->recordSolution)
        app.KeepAcrossSceneLoads(engine::SceneObject::Create("SolutionRecorder").AddComponent<SolutionRecorder>().Owner());
    if (options->autoplay)
        result = RunAutoPlay(app, *options->autoplay, options->straight, options->frames > 0 ? options->frames : 0,
                             engine::Vector2(options->offsetX, options->offsetZ));
    else
        result = (platform ? platform->Run(options->frames) : (app.Run(options->frames), true)) ? 0 : 1;
    if (!options->dumpUi.empty())
    {
        // The interface as the run left it, in window pixels, for tools that press its controls.
        std::string error;
        engine::UiDump::ToWindow toWindow;
        if (platform) toWindow = [&window = platform->GetWindow()](const engine::Rect& r) { return window.ScreenToWindow(r); };
        if (!engine::UiDump::Write(app, options->dumpUi, error, toWindow))
        {
            std::fprintf(stderr, "dartline: --dump-ui: %s\n", error.c_str());
            if (result == 0) result = 1;
        }
    }
    // The flush at quit went out as requests of its own: let them reach the services.
    engine::net::NetPump::FinishPendingRequests();
    // The quit committed the store; anything still pending (a full disk, a read-only folder, a
    // store kept in memory) is tried once more and, failing that, the run is not a success.
    engine::Preferences& prefs = engine::Preferences::Shared();
    if (!prefs.Save())
    {
        std::fprintf(stderr, "dartline: the save data could not be written to %s; what this session changed is lost\n",
                     prefs.File().c_str());
        if (result == 0) result = 1;
    }
    return result;
}
