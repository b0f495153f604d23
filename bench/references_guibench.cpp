// The function layer's reference overlay (Ctrl+L) with the whole largest map in view at
// 25 %, against a full repaint of the same view; in the editor on the offscreen platform,
// paint events delivered. The largest map as every benchmark has it (its bytes in turn:
// 28 % of its blocks lead somewhere), and the same with a function that leads somewhere
// in every block.

#include "bencheditor.h"
#include "guibenchmain.h"
#include "view/flagmarks.h"
#include "view/viewzoom.h"

#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<BenchEditor> theEditor;
BenchEditor& editor() {
    return *theEditor;
}

// Every block leads somewhere: teleports, copy icon to and from, dimensions, nearby
// blocks and copy/moves in turn, with destinations spread over the map and some outside.
qx::MapDocument everyBlockLeads() {
    qx::MapDocument d = largestMap();
    constexpr std::uint8_t Classes[] = {1, 2, 3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < d.blocks.size(); ++i) {
        qx::Block& b = d.blocks[i];
        const std::uint8_t c = Classes[i % 7];
        b.FunctionByte = static_cast<std::uint8_t>(c << 4);
        b.Param1 = static_cast<std::uint8_t>(i * 11);
        b.Param2 = static_cast<std::uint8_t>(i * 13);
        if (c == 5) // a block of icons of a few blocks
            b.Param1 = static_cast<std::uint8_t>(i % 4),
            b.Param2 = static_cast<std::uint8_t>(i % 3);
        if (c == 7) // copy/move up, right, down or left
            b.Param1 = static_cast<std::uint8_t>(7 + i % 4),
            b.Param2 = static_cast<std::uint8_t>(i % 8);
    }
    return d;
}

using Seconds = std::chrono::duration<double>;
template <typename Work> Seconds timed(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

// Each iteration: Ctrl+L on (the shapes of every block in view made and painted over the
// picture), off again untimed, and a full repaint of the view without the overlay.
void pairedReferences(benchmark::State& state) {
    frmMapEdit& view = editor().view();
    editor().setUp().ToolMode = qx::tool::Functions;
    view.setZoom(*ViewZoom::ofPercent(25));
    view.setReferencesShown(false);
    view.refresh(); // the blocks were set up by hand
    BenchEditor::deliverPendingEvents();
    Seconds overlay{0}, repaint{0};
    std::size_t lines = 0;
    qint64 linePixels = 0;
    for (auto _ : state) {
        overlay += timed([&] {
            view.setReferencesShown(true);
            BenchEditor::deliverPendingEvents();
        });
        lines = view.picMap->references().lines.size();
        linePixels = 0;
        for (const ReferenceLine& l : view.picMap->references().lines)
            linePixels += std::max(std::abs(l.line.dx()), std::abs(l.line.dy())) + 1;
        view.setReferencesShown(false);
        BenchEditor::deliverPendingEvents();
        repaint += timed([&] {
            view.refresh();
            BenchEditor::deliverPendingEvents();
        });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["overlay_ms"] = overlay.count() * 1e3 / n;
    state.counters["repaint_ms"] = repaint.count() * 1e3 / n;
    state.counters["ratio"] = overlay / repaint;
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["line_px"] = static_cast<double>(linePixels);
    state.SetLabel(overlay / repaint <= 0.5 ? "target ratio <= 0.5: met"
                                            : "target ratio <= 0.5: missed");
}

// Every block's trigger options differ from the defaults: each paint, the overlay's
// included, draws 65 025 marks below it.
void BM_PairedReferencesAllInView(benchmark::State& state) {
    pairedReferences(state);
}

// The same with the Options menu's trigger options in every block, as in most maps: no
// marks.
void BM_PairedReferencesAllInViewUnmarked(benchmark::State& state) {
    std::vector<qx::Block>& blocks = editor().setUp().doc.blocks;
    const std::vector<qx::Block> marked = blocks;
    for (qx::Block& b : blocks) {
        b.FunctionByte =
            static_cast<std::uint8_t>((b.FunctionByte & 0xF0) | flagmarks::DefaultEventFlags);
        b.AttributeByte &= static_cast<std::uint8_t>(~qx::attribute::ActOnDown);
    }
    pairedReferences(state);
    blocks = marked;
}

// The largest map's own blocks.
void BM_PairedReferencesLargestMap(benchmark::State& state) {
    std::vector<qx::Block>& blocks = editor().setUp().doc.blocks;
    const std::vector<qx::Block> leading = blocks;
    blocks = largestMap().blocks;
    pairedReferences(state);
    blocks = leading;
}

} // namespace

BENCHMARK(BM_PairedReferencesLargestMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedReferencesAllInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedReferencesAllInViewUnmarked)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv, [] { theEditor = std::make_unique<BenchEditor>(everyBlockLeads()); },
        [] { theEditor.reset(); });
}
