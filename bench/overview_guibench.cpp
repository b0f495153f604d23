// The Overview window kept current during a stroke on the largest map, in the editor on
// the offscreen platform with the view laid out to 120 x 68 blocks and the Overview shown
// at one pixel a block. Each iteration times, in turn: a 100-block stroke with the
// Overview hidden, the Overview's own work for the same 100 blocks (drawing its pixels
// and delivering its paint events), and a full repaint of the view.
//
// The Overview shows a stroke's changes once every OverviewWindow::ScreenInterval
// milliseconds. The benchmark's strokes take a millisecond or two, so the paints the
// timer would make are made in the stroke at the pace of the fastest stroke a designer
// makes: a mouse of 125 moves a second, each move a new block, gives one paint every
// MovesPerPaint blocks.

#include "bencheditor.h"
#include "editor/editordocument.h"
#include "guibenchmain.h"
#include "paintmeter.h"
#include "view/overviewwindow.h"

#include <QMdiSubWindow>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

std::unique_ptr<BenchEditor> theEditor;
BenchEditor& editor() {
    return *theEditor;
}

constexpr int DragBlocks = 100;
constexpr int DragRow = 20; // view row of the stroke
constexpr int MiddleH = 60; // scroll values in the middle of the map
constexpr int MiddleV = 60;
constexpr int OverviewSide = 259; // the 255-pixel picture and its margin
constexpr int MovesPerSecond = 125;
constexpr int MovesPerPaint = MovesPerSecond * OverviewWindow::ScreenInterval / 1000;

OverviewWindow& overview() {
    return editor().main.overview();
}
QMdiSubWindow& overviewFrame() {
    return *editor().main.frameOf(&overview());
}

void showOverview(bool shown) {
    overviewFrame().setVisible(shown);
    BenchEditor::deliverPendingEvents();
}

// A left-button drag over 100 blocks of one view row, one move a block, each move's
// repaint delivered before the next, as the map view's own drag benchmark does.
// `paced` makes the Overview's paints as the timer would at that pace.
void stroke(bool paced) {
    const auto pace = [paced](int move) {
        if (paced && move % MovesPerPaint == MovesPerPaint - 1)
            overview().showPending();
    };
    const int y = DragRow * 16 + 8;
    editor().mouse(QEvent::MouseButtonPress, {8, y}, Qt::LeftButton, Qt::LeftButton);
    pace(0);
    BenchEditor::deliverPendingEvents();
    for (int i = 1; i < DragBlocks; ++i) {
        editor().mouse(QEvent::MouseMove, {i * 16 + 8, y}, Qt::NoButton, Qt::LeftButton);
        pace(i);
        BenchEditor::deliverPendingEvents();
    }
    editor().mouse(QEvent::MouseButtonRelease, {(DragBlocks - 1) * 16 + 8, y}, Qt::LeftButton,
                   Qt::NoButton);
    if (paced)
        overview().showPending();
    BenchEditor::deliverPendingEvents();
}

// What the Overview does for the stroke's blocks: each block's change drawn, and shown at
// the pace above, each paint delivered as the stroke's next move would deliver it.
void keepOverviewCurrent() {
    for (int i = 0; i < DragBlocks; ++i) {
        overview().showBlocks(QRect(MiddleH + i, MiddleV + DragRow, 1, 1));
        if (i % MovesPerPaint == MovesPerPaint - 1) {
            overview().showPending();
            BenchEditor::deliverPendingEvents();
        }
    }
    overview().showPending();
    BenchEditor::deliverPendingEvents();
}

void repaintFully() {
    editor().view().refresh();
    BenchEditor::deliverPendingEvents();
}

using Seconds = std::chrono::duration<double>;
template <typename Work> Seconds timed(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

void setUpStroke() {
    qx::Qxrked& state = editor().setUp();
    state.ToolMode = qx::tool::Icons;
    state.CurrentItem = 3;
    editor().view().HScroll->setValue(MiddleH);
    editor().view().VScroll->setValue(MiddleV);
    BenchEditor::deliverPendingEvents();
}

// share: the Overview's part of a stroke that keeps it current, overview / (stroke +
// overview); per_block_of_repaint: the Overview's work for one block of the stroke
// against a full repaint of the view.
void BM_PairedOverviewDuringStroke(benchmark::State& state) {
    setUpStroke();
    showOverview(true);
    PaintMeter meter(&overview());
    Seconds strokeTime{0}, overviewTime{0}, repaintTime{0};
    std::int64_t paints = 0;
    for (auto _ : state) {
        showOverview(false);
        // Another icon each time, so that every block of the stroke changes.
        editor().setUp().CurrentItem = static_cast<std::uint8_t>(3 + state.iterations() % 2);
        strokeTime += timed([] { stroke(false); });
        showOverview(true);
        meter.reset();
        overviewTime += timed(keepOverviewCurrent);
        paints += meter.events;
        repaintTime += timed(repaintFully);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["stroke_ms"] = strokeTime.count() * 1e3 / n;
    state.counters["overview_ms"] = overviewTime.count() * 1e3 / n;
    state.counters["repaint_ms"] = repaintTime.count() * 1e3 / n;
    state.counters["share"] = overviewTime / (strokeTime + overviewTime);
    state.counters["per_block_of_repaint"] = overviewTime / repaintTime / DragBlocks;
    state.counters["paints"] = static_cast<double>(paints) / n;
    state.SetLabel(state.counters["share"] <= 0.1 ? "target share <= 0.1: met"
                                                  : "target share <= 0.1: missed");
}

// The same stroke timed in turn with the Overview shown (figure) and hidden (limit): the
// whole cost of keeping it current, the document's signals and the events included.
void BM_PairedStrokeWithOverview(benchmark::State& state) {
    setUpStroke();
    Seconds without{0}, with{0};
    for (auto _ : state) {
        editor().setUp().CurrentItem = static_cast<std::uint8_t>(3 + state.iterations() % 2);
        showOverview(false);
        without += timed([] { stroke(false); });
        editor().setUp().CurrentItem = static_cast<std::uint8_t>(5 + state.iterations() % 2);
        showOverview(true);
        with += timed([] { stroke(true); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["without_ms"] = without.count() * 1e3 / n;
    state.counters["with_ms"] = with.count() * 1e3 / n;
    state.counters["share"] = (with - without) / with;
}

// A full drawing of the Overview (a new map or layer), against a full repaint of the view.
void BM_PairedOverviewWholePicture(benchmark::State& state) {
    const auto layer = static_cast<std::uint8_t>(state.range(0));
    showOverview(true);
    Seconds whole{0}, repaint{0};
    for (auto _ : state) {
        editor().main.document().setTool(qx::Tool(layer == 0 ? 1 : 0));
        BenchEditor::deliverPendingEvents();
        whole += timed([&] {
            editor().main.document().setTool(qx::Tool(layer));
            BenchEditor::deliverPendingEvents();
        });
        repaint += timed(repaintFully);
    }
    const auto n = static_cast<double>(state.iterations());
    // The tool change repaints the view as well: its own full repaint is taken off.
    state.counters["overview_ms"] = (whole - repaint).count() * 1e3 / n;
    state.counters["repaint_ms"] = repaint.count() * 1e3 / n;
    state.counters["ratio"] = (whole - repaint) / repaint;
    static const char* const names[] = {"icons", "shapes", "functions", "sprites"};
    state.SetLabel(names[layer]);
}

} // namespace

BENCHMARK(BM_PairedOverviewDuringStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedStrokeWithOverview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedOverviewWholePicture)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv,
        [] {
            theEditor = std::make_unique<BenchEditor>();
            QMdiSubWindow& frame = overviewFrame();
            frame.show();
            frame.resize(frame.size() + QSize(OverviewSide, OverviewSide) - overview().size());
            BenchEditor::deliverPendingEvents();
        },
        [] { theEditor.reset(); });
}
