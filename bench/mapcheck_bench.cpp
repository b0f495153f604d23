// The game-rule checks of a whole map, which the editor's problem list runs again after
// edits: on the largest map with the most templates a map holds, each check should cost a
// small part of the full repaint of the map view (scripts/run-benchmarks compares them).

#include "document/mapcheck.h"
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

// A function in every block of the largest map, each acting on a block inside it, and
// nothing to report: what a map being finished looks like to the check.
qx::MapDocument largestMapOfSoundFunctions(int nodes) {
    qx::MapDocument doc = spreadtemplates::largestWithTemplates(nodes);
    doc.MessageTable.set(0, "Hello");
    const qx::Block sound[] = {
        {1, 0, 16 + 7, 10, 20},  // absolute teleport
        {2, 0, 32, 128, 128},    // relative teleport onto itself
        {3, 0, 48, 200, 100},    // copy icon to
        {4, 0, 144, 30, 40},     // copy icon from
        {5, 0, 112, 1, 0},       // display message 0
        {6, 0, 112, 14, 0},      // create sprite 0
        {7, 0, 112, 7, 64 + 63}, // copy/move up, stop if solid
        {8, 0, 80, 0, 0},        // define dimensions 1 x 1
        {9, 0, 96, 0x88, 9},     // set icon of nearby block 0, 0
    };
    for (std::size_t i = 0; i < doc.blocks.size(); ++i)
        doc.blocks[i] = sound[i % std::size(sound)];
    return doc;
}

void BM_CheckLargestMapOfSoundFunctions(benchmark::State& state) {
    timeTheCheck(state, largestMapOfSoundFunctions(static_cast<int>(state.range(0))));
}

} // namespace

// 10 nodes a template, as the largest map's; 100 as the sprite layer's benchmarks.
BENCHMARK(BM_CheckLargestMap)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckLargestMapOfSoundFunctions)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
