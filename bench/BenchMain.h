#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/device/Log.h"

namespace bench
{
// The table as usual, and each benchmark's time per iteration kept for the comparison printed
// after the run: the median of its repetitions when it was repeated (run with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true so the sides of a
// comparison alternate and share the machine's load), else its one run.
class TimeKeeper : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
            {
                const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
                m_cpu[r.run_name.function_name].push_back(r.GetAdjustedCPUTime() / unit);
                m_real[r.run_name.function_name].push_back(r.GetAdjustedRealTime() / unit);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // Seconds per iteration on the processor (what the machine's other work disturbs least).
    double Seconds(const std::string& name) const { return Median(m_cpu, name); }
    // Seconds per iteration on the wall clock (for what waits: start-up, a swap, a child process).
    double WallSeconds(const std::string& name) const { return Median(m_real, name); }

private:
    static double Median(const std::map<std::string, std::vector<double>>& times, const std::string& name)
    {
        auto it = times.find(name);
        if (it == times.end() || it->second.empty()) return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> m_cpu, m_real;
};

// The main of a benchmark program whose reporter prints its comparison once every benchmark has
// run: the engine's log stays quiet so it does not mix with the table.
template <typename Reporter, typename Summary>
int RunWithReporter(int argc, char** argv, Reporter& reporter, Summary summary)
{
    engine::Log::SetMuted(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary();
    benchmark::Shutdown();
    return 0;
}
} // namespace bench
