// The game-rule checks of a whole map, which the editor's problem list runs again after
// edits: on the largest map with the most templates a map holds, each check should cost a
// small part of the full repaint of the map view (scripts/run-benchmarks compares them).

#include "document/mapcheck.h"
#include "soundfunctions.h"
#include "spreadtemplates.h"

#include <benchmark/benchmark.h>

namespace {

void timeTheCheck(benchmark::State& state, const qx::MapDocument& doc) {
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto found = qx::checkMap(doc);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["templates"] = static_cast<double>(doc.SpriteTemplates.size());
}

// The largest map's blocks hold every byte value in turn, so that half of them have
// something to report: the check's dearest case.
void BM_CheckLargestMap(benchmark::State& state) {
    timeTheCheck(state, spreadtemplates::largestWithTemplates(static_cast<int>(state.range(0))));
}

void BM_CheckLargestMapOfSoundFunctions(benchmark::State& state) {
    timeTheCheck(state, soundfunctions::largestMap(static_cast<int>(state.range(0))));
}

} // namespace

// 10 nodes a template, as the largest map's; 100 as the sprite layer's benchmarks.
BENCHMARK(BM_CheckLargestMap)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckLargestMapOfSoundFunctions)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
