// The fills and pastes of whole regions, each with its undo step: a step the user takes
// with one click, which should cost a small part of the full repaint that follows it.

#include "document/blockregion.h"
#include "document/defaultshapes.h"
#include "document/edithistory.h"
#include "document/floodfill.h"
#include "document/regionedits.h"
#include "largestmap.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

namespace {

// An edit and its undo timed apart within every iteration, as counters in milliseconds;
// the benchmark's own time is the two together.
class EditAndUndoTiming {
public:
    void edit(const std::function<void()>& work) { edit_ += timed(work); }
    void undo(const std::function<void()>& work) { undo_ += timed(work); }
    void report(benchmark::State& state) const {
        const auto n = static_cast<double>(state.iterations());
        state.counters["edit_ms"] = edit_.count() * 1e3 / n;
        state.counters["undo_ms"] = undo_.count() * 1e3 / n;
    }

private:
    using Seconds = std::chrono::duration<double>;
    static Seconds timed(const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - start;
    }
    Seconds edit_{0};
    Seconds undo_{0};
};

qx::Qxrked largestState() {
    qx::Qxrked s;
    s.doc = largestMap();
    s.DefaultShapes = qx::DefaultShapesTable;
    return s;
}

// The whole largest map holds one icon; the fill puts another in every block. Each
// iteration makes the step, applies it through the history (which drops the step undone
// in the iteration before) and undoes it.
void BM_FloodFillOfTheWholeLargestMap(benchmark::State& state) {
    qx::Qxrked s = largestState();
    std::fill(s.doc.blocks.begin(), s.doc.blocks.end(), qx::Block{3, 2, 0, 0, 0});
    s.CurrentItem = 24;
    qx::EditHistory history;
    EditAndUndoTiming timing;
    for (auto _ : state) {
        timing.edit([&] { history.push(s, qx::floodFill(s, {127, 127})); });
        timing.undo([&] { history.undo(s); });
    }
    timing.report(state);
}

// A region of 100 x 100 blocks copied from the largest map, with the some 400 templates
// and their paths that start inside it, pasted elsewhere in the same map.
void BM_PasteOf100x100Blocks(benchmark::State& state) {
    qx::Qxrked s = largestState();
    const qx::BlockRegion region = qx::BlockRegion::copy(s.doc, qx::BlockRect{0, 0, 100, 100});
    qx::EditHistory history;
    EditAndUndoTiming timing;
    for (auto _ : state) {
        timing.edit([&] { history.push(s, qx::pasteRegion(s, region, {120, 110}).command); });
        timing.undo([&] { history.undo(s); });
    }
    timing.report(state);
    state.counters["templates"] = static_cast<double>(region.templates().size());
}

// What a paste from the clipboard adds first: the region read from its serialised form.
void BM_ReadA100x100RegionFromTheClipboard(benchmark::State& state) {
    const qx::MapDocument doc = largestMap();
    const auto bytes = qx::BlockRegion::copy(doc, qx::BlockRect{0, 0, 100, 100}).serialise();
    for (auto _ : state) {
        auto region = qx::BlockRegion::deserialise(bytes);
        benchmark::DoNotOptimize(region);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

} // namespace

BENCHMARK(BM_FloodFillOfTheWholeLargestMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteOf100x100Blocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadA100x100RegionFromTheClipboard)->Unit(benchmark::kMicrosecond);
