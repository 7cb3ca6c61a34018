// What a preference commit costs: Save() with 100 changed text values against a bare SQLite
// transaction writing the same rows with the same pragmas, measured in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"

namespace
{
// Both benchmarks loop over this one count, so they write the same number of rows and the printed
// ratio compares like with like.
constexpr int CHANGED_KEYS = 100;

std::filesystem::path MakeTempFolder()
{
    // mkdtemp overwrites the six X characters in place, so the pattern has to live in a writable
    // string. When no folder can be made the result is an empty path.
    std::string pattern = (std::filesystem::temp_directory_path() / "dartline-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

std::string Key(int i) { return "bench.key." + std::to_string(i); }

// About 40 characters, different on every round so each Save really changes every row.
std::string Text(int64_t round, int i)
{
    char buffer[64];
    // Zero padding keeps the length fixed: 21 characters of prefix, 10 digits, a dash and 6 digits
    // make 38, well inside the buffer. Round 3, key 7 gives
    // "player-setting-value-0000000003-000007".
    std::snprintf(buffer, sizeof buffer, "player-setting-value-%010lld-%06d", static_cast<long long>(round), i);
    return buffer;
}

void BM_PreferencesSave(benchmark::State& state)
{
    std::filesystem::path folder = MakeTempFolder();
    {
        // The inner block ends the store's life before remove_all runs, so the database is closed
        // by the time its folder goes.
        engine::Preferences prefs(folder / "prefs.db");
        // After SkipWithError the loop below performs no iterations, and control still reaches the
        // clean-up at the end.
        if (!prefs.IsPersistent()) state.SkipWithError("cannot open the store");
        int64_t round = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            // Building the strings and setting them happens with the clock stopped; only Save() is
            // timed.
            for (int i = 0; i < CHANGED_KEYS; ++i) prefs.SetString(Key(i), Text(round, i));
            ++round;
            state.ResumeTiming();
            prefs.Save();
        }
    }
    std::filesystem::remove_all(folder);
}

void BM_BareSqliteTransaction(benchmark::State& state)
{
    std::filesystem::path folder = MakeTempFolder();
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    // The && chain stops at the first failure, so no later step runs on a database that did not
    // open, and insert stays null unless the prepare succeeded.
    bool ok = sqlite3_open((folder / "bare.db").c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                           "('int','float','text')), value)",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db,
                                 "INSERT INTO prefs(key, kind, value) VALUES (?1, 'text', ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                 -1, &insert, nullptr) == SQLITE_OK;
    if (!ok) state.SkipWithError("cannot set up the bare database");
    // The keys never change and are built once. The values are replaced in place each round,
    // outside the timed part.
    std::vector<std::string> keys, values(CHANGED_KEYS);
    for (int i = 0; i < CHANGED_KEYS; ++i) keys.push_back(Key(i));
    int64_t round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < CHANGED_KEYS; ++i) values[i] = Text(round, i);
        ++round;
        state.ResumeTiming();
        // One explicit transaction holds all 100 rows, so the round pays for a single commit.
        // IMMEDIATE takes the write lock at once rather than at the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < CHANGED_KEYS; ++i)
        {
            // SQLITE_STATIC tells SQLite not to copy the text, so the strings must stay alive and
            // unchanged until the step is done. Both vectors outlive the loop, and values is
            // rewritten only between transactions.
            sqlite3_bind_text(insert, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, values[i].data(), static_cast<int>(values[i].size()), SQLITE_STATIC);
            sqlite3_step(insert);
            // A reset lets the statement run again with new bindings. In the first round the rows
            // are inserted; from the second on, each key conflicts and takes the update branch.
            sqlite3_reset(insert);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
    }
    // The statement has to go before the connection, because sqlite3_close refuses to close while
    // one is outstanding. Both calls accept null, which covers a failed set-up.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
}

// Commits wait on the disk, so wall time is the figure that matters.
BENCHMARK(BM_PreferencesSave)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteTransaction)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the store's cost as a multiple of the bare transaction.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the mean of them is the figure; a single run stands for itself.
        for (const Run& run : runs)
        {
            // The bare function name lacks suffixes such as "/real_time" that appear in the
            // printed table, so Seconds() can look it up by the plain C++ name.
            std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                m_means[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_samples[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
        }
        // The base class prints the table, so leaving this call out would lose the normal output.
        ConsoleReporter::ReportRuns(runs);
    }
    // Prefers the recorded mean and otherwise averages the single runs: samples of 0.001 and 0.003
    // give 0.002. Zero means nothing was recorded under that name.
    double Seconds(const std::string& name) const
    {
        if (auto mean = m_means.find(name); mean != m_means.end()) return mean->second;
        auto samples = m_samples.find(name);
        if (samples == m_samples.end() || samples->second.empty()) return 0;
        double sum = 0;
        for (double s : samples->second) sum += s;
        return sum / static_cast<double>(samples->second.size());
    }
    void PrintRatio() const
    {
        double save = Seconds("BM_PreferencesSave");
        double bare = Seconds("BM_BareSqliteTransaction");
        // If a filter left out either benchmark there is nothing to compare, and the division
        // below would have no valid divisor.
        if (save <= 0 || bare <= 0) return;
        // Times are held in seconds and shown in microseconds: 0.0012 against 0.0010 prints 1200.0
        // us, 1000.0 us and ratio 1.20.
        std::printf("Save() of %d changed keys: %.1f us, bare transaction: %.1f us, ratio %.2f\n", CHANGED_KEYS,
                    save * 1e6, bare * 1e6, save / bare);
    }

private:
    std::map<std::string, double> m_means;
    std::map<std::string, std::vector<double>> m_samples;
};
} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    return bench::RunWithReporter(argc, argv, reporter, [&reporter] { reporter.PrintRatio(); });
}
