// Start to first frame, and memory after 600 frames, of the game against the floor program
// (bench/floor/floor_first_frame.cpp: one window, one GL context, a clear and a swap), both
// started the same way, one after the other in each round so they share the machine's load.
// A start is timed from just before the process is made until it says its first frame was shown;
// memory is the process's peak resident size, as the kernel reports it when it ends. The game's
// first frame is its launch screen (the backdrop and its title, drawn with clears while the rest
// loads); the first frame of its first scene is timed as well and reported beside it.
//
// Offscreen (SDL_VIDEODRIVER=offscreen) always; in a window as well when there is a display:
//     xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/bench_startup
// The game runs in a data folder of its own, made by one untimed start first, so each timed
// start is a returning player's.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchMain.h"

namespace
{
namespace fs = std::filesystem;

fs::path BuildDir()
{
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return fs::path(n > 0 ? std::string(self, size_t(n)) : "").parent_path().parent_path();
}

struct Started
{
    double firstFrameMs = -1; // -1: it never said so
    double sceneFrameMs = -1; // the game's first frame of its first scene; -1 for the floor
    double peakRssMb = 0;
    bool ok = false;
};

// Runs the program with the arguments; with offscreen, SDL draws into memory instead of a window.
Started Start(const fs::path& program, std::vector<std::string> args, bool offscreen)
{
    Started result;
    int out[2];
    if (pipe(out) != 0) return result;
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        else unsetenv("SDL_VIDEODRIVER");
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    if (pid < 0)
    {
        close(out[0]);
        return result;
    }
    FILE* in = fdopen(out[0], "r");
    char line[2048];
    while (std::fgets(line, sizeof line, in))
    {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (result.firstFrameMs < 0 && std::strstr(line, "first frame shown")) result.firstFrameMs = ms;
        if (result.sceneFrameMs < 0 && std::strstr(line, "first game frame shown")) result.sceneFrameMs = ms;
    }
    std::fclose(in);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.peakRssMb = double(usage.ru_maxrss) / 1024.0;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.firstFrameMs >= 0;
    return result;
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Rounds of: the floor, then the game, each started to its first frame and ended.
void Compare(benchmark::State& state, bool offscreen, int frames)
{
    if (!offscreen && !std::getenv("DISPLAY"))
    {
        state.SkipWithError("no display: run under xvfb-run for the windowed figures");
        return;
    }
    const fs::path game = BuildDir() / "dartline", floor = BuildDir() / "bench" / "floor_first_frame";
    if (!fs::exists(game) || !fs::exists(floor))
    {
        state.SkipWithError("build the dartline and floor_first_frame targets first");
        return;
    }
    const fs::path data = fs::temp_directory_path() / ("bench-startup-" + std::to_string(getpid()));
    const std::vector<std::string> gameArgs{"--frames", std::to_string(frames), "--data-dir", data.string()};
    const std::vector<std::string> floorArgs{"--frames", std::to_string(frames)};
    Start(game, gameArgs, offscreen); // makes the data folder: the timed starts are returning ones
    std::vector<double> gameMs, sceneMs, floorMs, gameRss, floorRss;
    for (auto _ : state)
    {
        const Started f = Start(floor, floorArgs, offscreen);
        const Started g = Start(game, gameArgs, offscreen);
        if (!f.ok || !g.ok)
        {
            state.SkipWithError(!f.ok ? "the floor program failed" : "the game failed");
            break;
        }
        floorMs.push_back(f.firstFrameMs);
        gameMs.push_back(g.firstFrameMs);
        sceneMs.push_back(g.sceneFrameMs);
        floorRss.push_back(f.peakRssMb);
        gameRss.push_back(g.peakRssMb);
        state.SetIterationTime((f.firstFrameMs + g.firstFrameMs) / 1000.0);
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    if (gameMs.empty()) return;
    state.counters["game_first_frame_ms"] = Median(gameMs);
    state.counters["floor_first_frame_ms"] = Median(floorMs);
    state.counters["start_ratio"] = Median(gameMs) / Median(floorMs);
    state.counters["game_scene_frame_ms"] = Median(sceneMs);
    state.counters["scene_ratio"] = Median(sceneMs) / Median(floorMs);
    state.counters["game_peak_rss_mb"] = Median(gameRss);
    state.counters["floor_peak_rss_mb"] = Median(floorRss);
    state.counters["rss_ratio"] = Median(gameRss) / Median(floorRss);
}

void BM_StartOffscreen(benchmark::State& state) { Compare(state, true, 1); }
BENCHMARK(BM_StartOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
void BM_StartWindowed(benchmark::State& state) { Compare(state, false, 1); }
BENCHMARK(BM_StartWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
void BM_MemoryAfter600FramesOffscreen(benchmark::State& state) { Compare(state, true, 600); }
BENCHMARK(BM_MemoryAfter600FramesOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_MemoryAfter600FramesWindowed(benchmark::State& state) { Compare(state, false, 600); }
BENCHMARK(BM_MemoryAfter600FramesWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

class Summary : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.counters.count("start_ratio"))
                m_lines.push_back(Line(r));
        ConsoleReporter::ReportRuns(runs);
    }
    void Print() const
    {
        for (const std::string& l : m_lines) std::printf("%s\n", l.c_str());
    }

private:
    static std::string Line(const Run& r)
    {
        auto c = [&r](const char* name) { return double(r.counters.at(name)); };
        char text[512];
        const std::string name = r.run_name.function_name;
        if (name.find("Memory") != std::string::npos)
            std::snprintf(text, sizeof text, "%s: game peak RSS %.1f MB, floor %.1f MB, ratio %.2f (goal at most 1.3 windowed)",
                          name.c_str(), c("game_peak_rss_mb"), c("floor_peak_rss_mb"), c("rss_ratio"));
        else
            std::snprintf(text, sizeof text,
                          "%s: game first frame %.1f ms, floor %.1f ms, ratio %.2f (goal at most %s); "
                          "the game's first frame of its scene %.1f ms, ratio %.2f",
                          name.c_str(), c("game_first_frame_ms"), c("floor_first_frame_ms"), c("start_ratio"),
                          name.find("Offscreen") != std::string::npos ? "1.6" : "1.25", c("game_scene_frame_ms"),
                          c("scene_ratio"));
        return text;
    }
    std::vector<std::string> m_lines;
};
} // namespace

int main(int argc, char** argv)
{
    Summary summary;
    return bench::RunWithReporter(argc, argv, summary, [&summary] { summary.Print(); });
}
