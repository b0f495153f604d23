// The three-way merge of `qxm merge` on three copies of the largest map with 32767 sprite
// templates, against what the command does besides: reading the three files and writing
// the merged one (target: at most 3 times that). Once with three equal copies, once with a
// designer's day of changes on each side: blocks painted, templates moved, deleted, added
// and given other paths, so that the records are matched across changed stretches.

#include "document/mapfile.h"
#include "document/mapmerge.h"
#include "pairedtiming.h"
#include "spreadtemplates.h"

#include <benchmark/benchmark.h>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// As in mapfile_bench: each iteration builds and frees documents of tens of megabytes, and
// with glibc's default settings the heap would hand that memory back to the system at
// every iteration and fault it in again at the next. Both sides are timed with the
// allocator keeping what it has, so the figures are the merge's and the file code's.
#if defined(__GLIBC__)
const bool allocatorKeepsItsMemory = [] {
    constexpr int Limit = 64 << 20;
    return mallopt(M_MMAP_THRESHOLD, Limit) == 1 && mallopt(M_TRIM_THRESHOLD, Limit) == 1;
}();
#endif

struct Copies {
    qx::MapDocument base, ours, theirs;
    std::vector<std::uint8_t> baseFile, oursFile, theirsFile;
};

void editOurs(qx::MapDocument& d) {
    for (int x = 10; x < 110; ++x) // a long paste
        d.block(x, 40) = {40, 2, 0, 0, 0};
    for (std::size_t t = 100; t < 32000; t += 3200) // templates moved
        d.SpriteTemplates[t].X = static_cast<std::int16_t>(d.SpriteTemplates[t].X + 16);
    for (std::size_t t = 31000; t > 1000; t -= 1000) // and deleted, to make room
        d.SpriteTemplates.remove(t);
    for (int i = 0; i < 20; ++i)
        d.SpriteTemplates.append({9, static_cast<std::int16_t>(16 * i), 0, false, 0});
}

void editTheirs(qx::MapDocument& d) {
    for (int y = 100; y < 140; ++y)
        d.block(200, y) = {41, 0, 0x70, 14, 7};
    for (std::size_t t = 30000; t > 0; t -= 3000) // templates deleted
        d.SpriteTemplates.remove(t);
    d.SpriteTemplates.appendNode(5, {0, 0}); // a path changed
    d.SpriteTemplates.insert(2, {4, 32, 32, false, 0}, {});
}

Copies makeCopies(bool edited, int nodes) {
    Copies c;
    c.base = spreadtemplates::largestWithTemplates(nodes);
    c.ours = c.base;
    c.theirs = c.base;
    if (edited) {
        editOurs(c.ours);
        editTheirs(c.theirs);
    }
    c.baseFile = *qx::writeMapFile(c.base);
    c.oursFile = *qx::writeMapFile(c.ours);
    c.theirsFile = *qx::writeMapFile(c.theirs);
    return c;
}

// What qxm merge does besides merging: three files read, one written.
void readThreeWriteOne(const Copies& c, const qx::MapDocument& merged) {
    const qx::MapDocument empty;
    auto base = qx::readMapFile(c.baseFile, empty);
    auto ours = qx::readMapFile(c.oursFile, empty);
    auto theirs = qx::readMapFile(c.theirsFile, empty);
    auto written = qx::writeMapFile(merged);
    benchmark::DoNotOptimize(base);
    benchmark::DoNotOptimize(ours);
    benchmark::DoNotOptimize(theirs);
    benchmark::DoNotOptimize(written);
}

// Arguments: whether the copies are edited, and the nodes of each template's path.
void BM_PairedMergeThreeCopies(benchmark::State& state) {
    const Copies c = makeCopies(state.range(0) != 0, static_cast<int>(state.range(1)));
    const qx::MapDocument merged = qx::mergeMaps(c.base, c.ours, c.theirs).merged;
    PairedTiming timing;
    std::size_t conflicts = 0;
    for (auto _ : state) {
        timing.limit([&] { readThreeWriteOne(c, merged); });
        timing.figure([&] {
            const qx::MapMerge m = qx::mergeMaps(c.base, c.ours, c.theirs);
            conflicts = m.conflictCount();
            benchmark::DoNotOptimize(m);
        });
    }
    timing.reportAgainst(state, 3);
    state.counters["conflicts"] = static_cast<double>(conflicts);
    state.counters["file_mb"] = static_cast<double>(c.baseFile.size()) / (1 << 20);
}

} // namespace

BENCHMARK(BM_PairedMergeThreeCopies)
    ->ArgNames({"edited", "nodes"})
    ->Args({0, 10})
    ->Args({1, 10})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Unit(benchmark::kMillisecond);
