// The Problems window brought up to date after an edit of the largest map with 32767
// templates, against a full repaint of the map view: the game-rule check of what the edit
// changed, the list's changed rows and the paint of the window, timed in turn with the
// repaint in every iteration. Two maps: one whose blocks hold every byte value in turn, so that
// half of them have something to report (tens of thousands of lines, the list's dearest case), and
// one of sound functions with nothing to report (soundfunctions.h). The check after a change must
// stay well inside a frame; the target is 0.2 of a full repaint.

#include "bencheditor.h"
#include "document/commands/movenodecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/dirtyflags.h"
#include "guibenchmain.h"
#include "pairedtiming.h"
#include "palettes/problemswindow.h"
#include "soundfunctions.h"
#include "spreadtemplates.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr double TargetRatio = 0.2;

enum MapKind { EveryByte = 0, SoundFunctions = 1 };

std::map<std::pair<int, int>, std::unique_ptr<BenchEditor>> editors;

// The editor with the map of `kind` and `nodes` nodes a template, its view in the icon
// layer and the Problems window open beside it at its own size.
BenchEditor& editorWith(int kind, int nodes) {
    std::unique_ptr<BenchEditor>& editor = editors[{kind, nodes}];
    if (!editor) {
        editor = std::make_unique<BenchEditor>(kind == SoundFunctions
                                                   ? soundfunctions::largestMap(nodes)
                                                   : spreadtemplates::largestWithTemplates(nodes));
        editor->setUp().ToolMode = qx::tool::Icons;
        editor->main.problemsWindow().toggle();
        deliverPendingEvents();
    }
    return *editor;
}

// A full repaint of the map view, then the window's check, each with the paint events
// it causes.
void repaintThenCheck(PairedTiming& timing, BenchEditor& editor, ProblemsWindow& problems) {
    timing.limit([&] {
        editor.view().refresh();
        deliverPendingEvents();
    });
    timing.figure([&] {
        problems.checkNow();
        deliverPendingEvents();
    });
}

void report(benchmark::State& state, const PairedTiming& timing, const ProblemsWindow& problems) {
    timing.reportAgainst(state, TargetRatio);
    state.counters["rows"] = static_cast<double>(problems.lstProblems->model()->rowCount());
}

void push(BenchEditor& editor, std::unique_ptr<qx::EditCommand> command) {
    editor.main.document().push(std::move(command));
    editor.main.document().endStep();
}

// A teleport out of the map painted at the top left and taken away again in turn, as the
// function tool paints: every check finds one line more or less than the one before, at
// the top of the list.
void BM_PairedProblemsAfterEdit(benchmark::State& state) {
    BenchEditor& editor =
        editorWith(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ProblemsWindow& problems = editor.main.problemsWindow();
    const qx::Block before = editor.state.doc.block(0, 0);
    PairedTiming timing;
    bool outside = false;
    for (auto _ : state) {
        outside = !outside;
        push(editor,
             std::make_unique<qx::PaintBlocksCommand>(
                 0, 0, outside ? qx::Block{0, 0, 16, 255, 255} : before, qx::dirty::Functions));
        repaintThenCheck(timing, editor, problems);
    }
    report(state, timing, problems);
    if (outside)
        editor.main.document().undo();
    problems.checkNow();
}

// A template moved one block and back in turn, as the sprite tool's Shift drag moves it.
void BM_PairedProblemsAfterTemplateMove(benchmark::State& state) {
    BenchEditor& editor =
        editorWith(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ProblemsWindow& problems = editor.main.problemsWindow();
    constexpr std::size_t Moved = 16000;
    const qx::SpriteRecord start = editor.state.doc.SpriteTemplates[Moved];
    PairedTiming timing;
    bool moved = false;
    for (auto _ : state) {
        moved = !moved;
        const qx::PathNode place{static_cast<std::int16_t>(start.X + (moved ? 16 : 0)), start.Y};
        push(editor, std::make_unique<qx::MoveNodeCommand>(Moved, std::nullopt, place));
        repaintThenCheck(timing, editor, problems);
    }
    report(state, timing, problems);
}

// The check after a change that leaves the findings as they were (a stroke of an icon
// over itself): the list stays as it is.
void BM_PairedProblemsUnchanged(benchmark::State& state) {
    BenchEditor& editor =
        editorWith(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ProblemsWindow& problems = editor.main.problemsWindow();
    PairedTiming timing;
    for (auto _ : state)
        repaintThenCheck(timing, editor, problems);
    report(state, timing, problems);
}

// 10 nodes a template, as the largest map's; 100 as the sprite layer's benchmarks.
BENCHMARK(BM_PairedProblemsAfterEdit)
    ->ArgsProduct({{EveryByte, SoundFunctions}, {10, 100}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedProblemsAfterTemplateMove)
    ->ArgsProduct({{EveryByte, SoundFunctions}, {10, 100}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedProblemsUnchanged)
    ->ArgsProduct({{EveryByte, SoundFunctions}, {10, 100}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv, [] {}, [] { editors.clear(); });
}
