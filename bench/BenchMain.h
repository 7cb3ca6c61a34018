#pragma once
#include <benchmark/benchmark.h>

#include "engine/device/Log.h"

namespace bench
{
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
