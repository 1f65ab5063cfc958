// velmora_bench: the engine's real-time factors and the goals they are held against.
// Run with --benchmark_repetitions=3 on a quiet machine for stable figures.
#include <unistd.h>

#include "bench/goal_report.h"
#include "bench/realtime.h"

int main(int argc, char** argv) {
    using namespace velmora::bench;
    registerEngineBenchmarks();
    registerGenericBenchmarks();
    registerTailBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int options = benchmark::ConsoleReporter::OO_Tabular;
    if (isatty(STDOUT_FILENO)) options |= benchmark::ConsoleReporter::OO_Color;
    GoalReport report{benchmark::ConsoleReporter::OutputOptions(options)};
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return 0;
}
