// What a level costs: level 1 visited in the headless runner from its entry to the
// result overlay (about 230 logic frames with 16 bodies), and the settling alone.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/headless/runner.h"

namespace osk {
namespace {

// The shot that breaks both monsters: a pull of 100 units at 37.5 degrees.
constexpr const char* kWinningVisit =
    "wait 4100\n"
    "touch began 150 195\n"
    "touch moved 70.66 255.87\n"
    "touch ended 70.66 255.87\n"
    "wait 2000\n"
    "touch began 300 100\n"
    "touch ended 300 100\n"
    "wait 1000\n";

void runVisit(benchmark::State& state, const char* script) {
    for (auto _ : state) {
        headless::RunnerOptions options;
        options.scene = "level1";
        headless::Runner runner(options);
        benchmark::DoNotOptimize(runner.run(script).size());
    }
}

void BM_LevelOneWinningVisit(benchmark::State& state) { runVisit(state, kWinningVisit); }
BENCHMARK(BM_LevelOneWinningVisit)->Unit(benchmark::kMillisecond);

void BM_LevelOneSettling(benchmark::State& state) { runVisit(state, "wait 2000\n"); }
BENCHMARK(BM_LevelOneSettling)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace osk
