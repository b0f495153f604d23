// The first switch to the sprite layer after opening the largest map with the most
// templates, against a later switch to it, in the editor on the offscreen platform with the
// view laid out to 120 x 68 blocks. After the Open the sprite index is built in the
// background; the benchmark's argument is the pause, in milliseconds, between the Open and
// the switch: 0 is a switch at once, which waits for the build as a switch without it would
// build; 300 is about the quickest a designer moves from opening a map to the View menu.

#include "bencheditor.h"
#include "editor/editordocument.h"
#include "guibenchmain.h"
#include "spreadtemplates.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>

namespace {

std::unique_ptr<BenchEditor> theEditor;
BenchEditor& editor() {
    return *theEditor;
}

const qx::MapDocument& manyTemplates() {
    static const qx::MapDocument doc = [] {
        qx::MapDocument d = largestMap();
        d.SpriteTemplates = qx::SpriteList();
        spreadtemplates::spreadOver(d, 8);
        return d;
    }();
    return doc;
}

using Seconds = std::chrono::duration<double>;
template <typename Work> Seconds timed(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

void showLayer(qx::Tool tool) {
    editor().main.document().setTool(tool);
    BenchEditor::deliverPendingEvents();
}

void BM_PairedFirstSpriteLayer(benchmark::State& state) {
    const auto pause = std::chrono::milliseconds(state.range(0));
    Seconds first{0}, later{0};
    for (auto _ : state) {
        state.PauseTiming();
        showLayer(qx::Tool::Icons);
        editor().main.document().replaceMap(manyTemplates(), QString());
        BenchEditor::deliverPendingEvents();
        std::this_thread::sleep_for(pause);
        state.ResumeTiming();
        first += timed([] { showLayer(qx::Tool::Sprites); });
        showLayer(qx::Tool::Icons);
        later += timed([] { showLayer(qx::Tool::Sprites); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_ms"] = first.count() * 1e3 / n;
    state.counters["later_ms"] = later.count() * 1e3 / n;
    state.counters["ratio"] = first / later;
    state.SetLabel(first / later <= 1.5 ? "target ratio <= 1.5: met"
                                        : "target ratio <= 1.5: missed");
}

} // namespace

BENCHMARK(BM_PairedFirstSpriteLayer)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv,
        [] {
            theEditor = std::make_unique<BenchEditor>();
            editor().view().HScroll->setValue(60);
            editor().view().VScroll->setValue(60);
        },
        [] { theEditor.reset(); });
}
