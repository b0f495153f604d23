// A recovery copy of the largest map, against a full repaint of the map view: the part of
// the write that runs on the editor's thread (the map's bytes and the side file's text,
// handed to the writer's thread) must stay below one repaint. For orientation, the whole
// write done in place, with the disk's flushes, which is why it runs on a thread of its own.

#include "app/recoverykeeper.h"
#include "base/atomicfile.h"
#include "bencheditor.h"
#include "document/dirtyflags.h"
#include "document/mapfile.h"
#include "guibenchmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> stateHome;
std::unique_ptr<BenchEditor> theEditor;
std::unique_ptr<RecoveryKeeper> theKeeper;

void BM_RecoveryWriteOnMainThread(benchmark::State& state) {
    for (auto _ : state) {
        theKeeper->writeNow();
        state.PauseTiming();
        theKeeper->flush(); // the writer's thread, outside the figure
        state.ResumeTiming();
    }
}

void BM_RecoveryWriteInPlace(benchmark::State& state) {
    const std::string map = QFile::encodeName(theKeeper->files().map).toStdString();
    for (auto _ : state) {
        const auto bytes = qx::writeMapFile(theEditor->state.doc);
        benchmark::DoNotOptimize(qx::saveFileAtomically(map, *bytes).ok());
        benchmark::DoNotOptimize(qx::saveFileAtomically(map + ".info", *bytes).ok());
    }
}

void BM_RecoveryFullRepaint(benchmark::State& state) {
    theEditor->setUp().ToolMode = qx::tool::Icons;
    for (auto _ : state) {
        theEditor->view().refresh();
        BenchEditor::deliverPendingEvents();
    }
}

BENCHMARK(BM_RecoveryWriteOnMainThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryWriteInPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryFullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv,
        [] {
            stateHome = std::make_unique<QTemporaryDir>();
            qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome->path()));
            theEditor = std::make_unique<BenchEditor>();
            theKeeper =
                std::make_unique<RecoveryKeeper>(theEditor->main.document(), theEditor->prompter);
            theEditor->main.document().markDirty(qx::dirty::IconMap);
        },
        [] {
            theKeeper.reset();
            theEditor.reset();
            stateHome.reset();
        });
}
