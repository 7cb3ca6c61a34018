// What a pause costs the save store when every bucket has changed: encoding the seven key
// tables, compressing, Base64 and handing the records to the preference store, against zlib
// compressing the same table texts on its own. Then the same for the real data of a played
// folder (the game's bot plays the first 25 levels headless in a fresh folder first), against
// one deflate stream reset between the tables, the least a save must spend compressing them.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "core/save/JsonSerializer.h"
#include "core/save/ProjectSaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"

namespace
{
using namespace VLCore;
namespace fs = std::filesystem;

// One analytics record as the local cache keeps it, about 300 characters.
std::string CachedEvent(int i)
{
    // For i = 61 the session id ends in 100061, the time is 1700000083875 and the level wraps
    // round to 1. The quotes and backslashes are part of the text, so encoding the table has to
    // escape them again.
    return "{\"event_name\":\"level_complete\", \"session_id\":\"5f0c2a7e-91d4-4b8e-a3c1-" + std::to_string(100000 + i) +
           "\", \"creation_time\":" + std::to_string(1700000000000LL + i * 1375) +
           ", \"utc_offset\":1, \"params\":{\"level\":" + std::to_string(i % 60) +
           ", \"time_spent\":" + std::to_string(12.5 + i) + ", \"player\":\"Jos\\u00e9 \\\"J\\\"\", \"result\":\"win\"}}\n";
}

// A store holding 100 keys the way a player some weeks in would: counters, time stamps,
// upgrades and cosmetics by name, lists of unlocks, and four pages of cached analytics.
class Fixture
{
public:
    Fixture()
    {
        // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
        char pattern[] = "/tmp/bench_save_XXXXXX";
        m_dir = mkdtemp(pattern);
        // Order matters: the store is built on the preferences, and Fill needs a store that has
        // been initialised with its project interface.
        m_prefs = std::make_unique<engine::Preferences>(m_dir / "prefs.db");
        m_store = std::make_unique<SaveDataManager>(*m_prefs);
        m_store->Initialise(&m_project);
        Fill();
    }
    ~Fixture()
    {
        // Torn down in reverse: the store refers to the preferences, and the preferences hold the
        // database file inside the folder that is removed last.
        m_store.reset();
        m_prefs.reset();
        fs::remove_all(m_dir);
    }

    // The key count adds up as 20 single values, 4 event pages, 16 upgrades with 4 values each, 3
    // cosmetic sets with 3 each and 3 reward clients: 20 + 4 + 64 + 9 + 3 = 100. The second
    // argument separates entries that share a name.
    void Fill()
    {
        SaveDataManager& s = *m_store;
        s.SetString("vendor_id", "", "3b9f6c1e-0d2a-4e57-8a61-7c44d0f2b9a8");
        const char* counters[] = {"stats_session_count", "stats_boot_count", "stats_session_count_this_version",
                                  "stats_boot_count_this_version", "total_number_of_plays", "interstitials_watched"};
        for (const char* key : counters) s.SetInt(key, "", 137);
        s.SetLong("stats_install_time", "", 1699912345678);
        s.SetLong("stats_session_finished_time_stamp", "", 1700012345678);
        s.SetLong("accumulative_session_time", "", 48123456);
        s.SetString("current_install_version", "", "0.0.1.0");
        s.SetString("original_install_version", "", "0.0.1.0");
        s.SetBool("MUSIC_ENABLED", "", true);
        s.SetBool("SFX_ENABLED", "", false);
        s.SetBool("haptic_enabled", "", true);
        s.SetInt("item_count", "", 4);
        // Each page takes 25 consecutive events, so page 2 holds events 50 to 74. These long texts
        // make up much of the data to compress.
        for (int page = 0; page < 4; ++page)
        {
            std::string text;
            for (int i = 0; i < 25; ++i) text += CachedEvent(page * 25 + i);
            s.SetString("item_json", std::to_string(page), text);
        }
        s.SetInt("progress_manager_level", "", 57);
        s.SetInt("progress_manager_stage", "", 3);
        s.SetLong("simple_bank_money", "", 98765432101);
        s.SetInt("while_away_time_stamp", "", 1700012345);
        const char* upgrades[] = {"Speed", "Power", "Income", "Offline", "Size", "Bounce", "Range", "Luck",
                                  "Combo", "Magnet", "Shield", "Time", "Crit", "Spread", "Pierce", "Drift"};
        for (const char* name : upgrades)
        {
            s.SetInt("upgrade_manager_upgrade", name, 12);
            s.SetInt("upgrade_purchased", name, 1);
            s.SetInt("upgrade_afford_cost", name, 31);
            s.SetInt("upgrade_unafford_cost", name, 4);
        }
        std::vector<std::string> hats;
        // The names contain quotes and a two-byte UTF-8 letter, so the encoder meets characters
        // that need escaping as well as ones outside ASCII.
        for (int i = 0; i < 24; ++i) hats.push_back("hat_" + std::to_string(i) + "_\"deluxe\"_\xc3\xa9");
        for (const char* set : {"hats", "darts", "arenas"})
        {
            s.SetList("unlocked_items", set, hats);
            s.SetList("seen_cosmetics", set, hats);
            s.SetString("current_cosmetic", set, hats[3]);
        }
        for (const char* client : {"home", "shop", "event"}) s.SetFloat("progress_reward_current_progress", client, 0.375f);
        // Counted from the buckets once filling is done, so the figure is what the store really
        // holds at that point. It is not updated by later changes.
        size_t keys = 0;
        for (const auto& bucket : m_store->Buckets()) keys += bucket->Data().Size();
        m_keyCount = keys;
    }

    // Changes one value in every bucket, as a pause after a busy session would find them.
    void TouchAllBuckets(int i)
    {
        // The argument differs from call to call, so the counters take a new value each round, and
        // MUSIC_ENABLED flips between odd and even rounds.
        SaveDataManager& s = *m_store;
        s.SetString("vendor_id", "", "3b9f6c1e-0d2a-4e57-8a61-7c44d0f2b9a8");
        s.SetInt("stats_session_count", "", i);
        s.SetBool("MUSIC_ENABLED", "", (i & 1) != 0);
        s.SetBool("haptic_enabled", "", true);
        s.SetInt("item_count", "", 4);
        s.SetInt("progress_manager_stage", "", i);
        s.SetValue("sample_ley", "", i);
    }

    // The text of every bucket's key table, exactly as the store compresses it.
    std::vector<std::string> TableTexts() const
    {
        // The caller gets its own strings, so the zlib benchmark works on a snapshot that later
        // changes to the store do not touch.
        std::vector<std::string> texts;
        for (const auto& bucket : m_store->Buckets()) texts.push_back(*JsonSerializer::JsonEncode(bucket->Data()));
        return texts;
    }

    SaveDataManager& Store() { return *m_store; }
    size_t KeyCount() const { return m_keyCount; }

private:
    fs::path m_dir;
    // Handed to the store by address, so it must live at least as long as the store does.
    ProjectSaveDataInterface m_project;
    std::unique_ptr<engine::Preferences> m_prefs;
    std::unique_ptr<SaveDataManager> m_store;
    size_t m_keyCount = 0;
};

// Built on first use and then shared by all the benchmarks. The library may call a benchmark
// function several times while it settles on an iteration count, and this way the filling is not
// repeated. Changes made by one benchmark remain visible to the next.
Fixture& SharedFixture()
{
    static Fixture fixture;
    return fixture;
}

size_t TotalBytes(const std::vector<std::string>& texts)
{
    size_t total = 0;
    for (const std::string& text : texts) total += text.size();
    return total;
}

void BM_SaveAllBuckets(benchmark::State& state)
{
    Fixture& fixture = SharedFixture();
    // Taken once before the loop and used as the size of every iteration, so the encoding done
    // here stays out of the timing.
    size_t bytes = TotalBytes(fixture.TableTexts());
    int i = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The changes are made while the clock is stopped. They come before every save so that it
        // has new values to write.
        fixture.TouchAllBuckets(++i);
        state.ResumeTiming();
        // Preferences::Save() is not called from this loop; the separate preference benchmark
        // measures that commit.
        fixture.Store().SaveToDisk();
    }
    // Throughput is counted in uncompressed table bytes, as in the zlib benchmark, so the two
    // rates can be compared. With 40000 bytes, 500 iterations count as 20000000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["keys"] = static_cast<double>(fixture.KeyCount());
    state.counters["table_bytes"] = static_cast<double>(bytes);
}

// The tables are only read, so nothing has to be changed between iterations. DoNotOptimize keeps
// the compiler from dropping an encoding whose result is otherwise unused.
void BM_EncodeTablesOnly(benchmark::State& state)
{
    Fixture& fixture = SharedFixture();
    for (auto _ : state)
        for (const auto& bucket : fixture.Store().Buckets())
            benchmark::DoNotOptimize(JsonSerializer::JsonEncode(bucket->Data()));
}

// One whole text through a ready deflate stream into out.
void DeflateAll(z_stream& stream, const std::string& text, std::vector<unsigned char>& out)
{
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    benchmark::DoNotOptimize(stream.total_out);
}

// The floor: zlib alone turning the same seven table texts into gzip streams.
void BM_ZlibGzipSameBytes(benchmark::State& state)
{
    std::vector<std::string> texts = SharedFixture().TableTexts();
    std::vector<unsigned char> out(1 << 20);
    for (auto _ : state)
    {
        for (const std::string& text : texts)
        {
            z_stream stream{};
            deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
            DeflateAll(stream, text, out);
            deflateEnd(&stream);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes(texts)));
}

// The save data of a played folder, as a pause after those levels finds it.
class PlayedFolder
{
public:
    PlayedFolder()
    {
        char pattern[] = "/tmp/bench_save_played_XXXXXX";
        m_dir = mkdtemp(pattern);
        char self[4096] = {};
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        const fs::path game = fs::path(std::string(self, size_t(n > 0 ? n : 0))).parent_path().parent_path() / "dartline";
        const std::string command = "'" + game.string() + "' --headless --autoplay 25 --data-dir '" + m_dir.string() +
                                    "' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        m_played = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        m_prefs = std::make_unique<engine::Preferences>(m_dir / "prefs.db");
        m_store = std::make_unique<SaveDataManager>(*m_prefs);
        m_store->Initialise(&m_project);
    }
    ~PlayedFolder()
    {
        m_store.reset();
        m_prefs.reset();
        fs::remove_all(m_dir);
    }
    bool Played() const { return m_played; }
    // Every bucket holding data is written again: its first key is set to what it holds.
    void TouchAllBuckets()
    {
        for (const auto& bucket : m_store->Buckets())
            if (!bucket->Data().Empty())
            {
                const auto& first = *bucket->Data().begin();
                bucket->SetValue(first.first, first.second);
            }
    }
    std::vector<std::string> TableTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& bucket : m_store->Buckets())
            if (!bucket->Data().Empty()) texts.push_back(*JsonSerializer::JsonEncode(bucket->Data()));
        return texts;
    }
    SaveDataManager& Store() { return *m_store; }

private:
    fs::path m_dir;
    bool m_played = false;
    ProjectSaveDataInterface m_project;
    std::unique_ptr<engine::Preferences> m_prefs;
    std::unique_ptr<SaveDataManager> m_store;
};

PlayedFolder& SharedPlayedFolder()
{
    static PlayedFolder folder;
    return folder;
}

void BM_SavePlayedFolder(benchmark::State& state)
{
    PlayedFolder& folder = SharedPlayedFolder();
    if (!folder.Played())
    {
        state.SkipWithError("the game did not play its 25 levels (build the dartline target)");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        folder.TouchAllBuckets();
        state.ResumeTiming();
        folder.Store().SaveToDisk();
    }
    state.counters["table_bytes"] = static_cast<double>(TotalBytes(folder.TableTexts()));
}

// The floor for it: one deflate stream, reset between the same table texts.
void BM_ReusedDeflatePlayedFolder(benchmark::State& state)
{
    const std::vector<std::string> texts = SharedPlayedFolder().TableTexts();
    std::vector<unsigned char> out(1 << 20);
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    for (auto _ : state)
        for (const std::string& text : texts)
        {
            deflateReset(&stream);
            DeflateAll(stream, text, out);
        }
    deflateEnd(&stream);
}

// Start-up: every record decoded back into its table.
void BM_LoadAllBuckets(benchmark::State& state)
{
    Fixture& fixture = SharedFixture();
    // Saving first makes sure there are records to load, even when this benchmark is run on its
    // own through a filter.
    fixture.Store().SaveToDisk();
    for (auto _ : state) fixture.Store().LoadFromDisk();
}

BENCHMARK(BM_SaveAllBuckets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeTablesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibGzipSameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllBuckets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavePlayedFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReusedDeflatePlayedFolder)->Unit(benchmark::kMicrosecond);

// Keeps the mean time per iteration of each benchmark so the save can be set against zlib.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            // With repetitions the mean stands for the benchmark; a single run for itself.
            bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            bool single = run.run_type == Run::RT_Iteration && run.iterations > 0 && !m_seconds.count(run.run_name.function_name);
            if (mean || single)
                m_seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        auto seconds = [this](const char* name) {
            auto it = m_seconds.find(name);
            return it == m_seconds.end() ? 0.0 : it->second;
        };
        double zlib = seconds("BM_ZlibGzipSameBytes");
        if (zlib <= 0) return;
        for (const char* name : {"BM_SaveAllBuckets", "BM_EncodeTablesOnly", "BM_LoadAllBuckets"})
            if (seconds(name) > 0)
                std::printf("%s: %.1f us = %.2f x zlib alone (%.1f us)\n", name, seconds(name) * 1e6, seconds(name) / zlib,
                            zlib * 1e6);
        const double played = seconds("BM_SavePlayedFolder"), reused = seconds("BM_ReusedDeflatePlayedFolder");
        if (played > 0 && reused > 0)
            std::printf("played folder: save %.1f us = %.2f x one reused deflate stream (%.1f us)\n", played * 1e6,
                        played / reused, reused * 1e6);
    }

private:
    std::map<std::string, double> m_seconds;
};
} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    return bench::RunWithReporter(argc, argv, reporter, [&reporter] { reporter.PrintRatios(); });
}
