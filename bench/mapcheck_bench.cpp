// The game-rule checks of a whole map, which the editor's problem list runs again after
// edits: on the largest map with the most templates a map holds, each check should cost a
// small part of the full repaint of the map view (scripts/run-benchmarks compares them).

#include "document/commands/movenodecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/dirtyflags.h"
#include "document/mapcheck.h"
#include "document/mapchecker.h"
#include "soundfunctions.h"
#include "spreadtemplates.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <utility>
#include <vector>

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

enum class Edit { Block, LandedOnBlock, TemplateMove };

// The block the first teleport in reading order lands on, and how many teleports land there.
std::pair<qx::BlockPosition, int> firstLanding(const qx::MapDocument& doc) {
    std::optional<qx::BlockPosition> first;
    int landing = 0;
    std::vector<qx::Finding> unused;
    for (int y = 0; y < doc.MapHeight; ++y)
        for (int x = 0; x < doc.MapWidth; ++x)
            if (const auto on = qx::checkBlock(doc, x, y, unused).landsOn) {
                first = first.value_or(*on);
                landing += *on == *first;
            }
    return {first.value_or(qx::BlockPosition{}), landing};
}

// The check that follows edits, after one block painted (a teleport out of the map and
// back in turn, at the top left or where a teleport lands, so that the teleports landing
// there are looked for) or one template moved one block and back, on the largest map.
void timeTheCheckAfter(benchmark::State& state, qx::MapDocument doc, Edit edit) {
    const bool templateMove = edit == Edit::TemplateMove;
    const auto [landedOn, landing] = firstLanding(doc);
    const qx::BlockPosition at = edit == Edit::LandedOnBlock ? landedOn : qx::BlockPosition{};
    qx::Qxrked editing;
    editing.doc = std::move(doc);
    qx::MapChecker checker;
    checker.take(checker.check(editing.doc));
    const qx::Block before = editing.doc.block(at.x, at.y);
    constexpr std::size_t Moved = 16000;
    const qx::SpriteRecord start = editing.doc.SpriteTemplates[Moved];
    bool changed = false;
    for (auto _ : state) {
        changed = !changed;
        state.PauseTiming();
        qx::DocumentChange change;
        if (templateMove) {
            const qx::PathNode place{static_cast<std::int16_t>(start.X + (changed ? 16 : 0)),
                                     start.Y};
            qx::MoveNodeCommand move(Moved, std::nullopt, place);
            move.apply(editing);
            change = move.change();
        } else {
            qx::PaintBlocksCommand paint(
                at.x, at.y, changed ? qx::Block{0, 2, 16, 255, 255} : before, qx::dirty::Functions);
            paint.apply(editing);
            change = paint.change();
        }
        state.ResumeTiming();
        checker.note(change, editing.doc.SpriteTemplates.size());
        checker.take(checker.check(editing.doc));
    }
    state.counters["findings"] = static_cast<double>(checker.size());
    if (edit == Edit::LandedOnBlock)
        state.counters["landing"] = landing;
}

void BM_CheckLargestMapAfterABlock(benchmark::State& state) {
    timeTheCheckAfter(state,
                      spreadtemplates::largestWithTemplates(static_cast<int>(state.range(0))),
                      Edit::Block);
}

void BM_CheckLargestMapAfterABlockLandedOn(benchmark::State& state) {
    timeTheCheckAfter(state,
                      spreadtemplates::largestWithTemplates(static_cast<int>(state.range(0))),
                      Edit::LandedOnBlock);
}

void BM_CheckLargestMapAfterATemplateMove(benchmark::State& state) {
    timeTheCheckAfter(state,
                      spreadtemplates::largestWithTemplates(static_cast<int>(state.range(0))),
                      Edit::TemplateMove);
}

} // namespace

// 10 nodes a template, as the largest map's; 100 as the sprite layer's benchmarks.
BENCHMARK(BM_CheckLargestMap)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckLargestMapOfSoundFunctions)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckLargestMapAfterABlock)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckLargestMapAfterABlockLandedOn)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckLargestMapAfterATemplateMove)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
