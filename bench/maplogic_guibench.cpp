// The marks of the map's logic drawn over the map view's picture, on the largest map in
// the editor on the offscreen platform: each timed in turn with a full repaint of the
// same view (limit), which in the marks' layer draws them too. The flag marks with every
// block of the map in view at 25 % (about a third of its blocks carry a function with
// options other than the defaults); the path nodes of 32767 templates of 4 nodes each over
// the whole view at 25 % and 100 %, and over one block, as a paint of one edited block
// draws them. Both with the painter clipped to the drawing area and moved to its corner as
// the view gives it: the marks' image made, drawn and laid over all count.

#include "bencheditor.h"
#include "guibenchmain.h"
#include "pairedtiming.h"
#include "spreadtemplates.h"
#include "view/flagmarks.h"
#include "view/pathnodes.h"
#include "view/viewzoom.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

std::unique_ptr<BenchEditor> theEditor;
BenchEditor& editor() {
    return *theEditor;
}

void showAt(qx::Tool layer, int percent) {
    editor().setUp().ToolMode = static_cast<std::uint8_t>(layer);
    editor().view().setZoom(*ViewZoom::ofPercent(percent));
    editor().view().HScroll->setValue(0);
    editor().view().VScroll->setValue(0);
    editor().view().refresh();
    BenchEditor::deliverPendingEvents();
}

void repaintFully() {
    editor().view().refresh();
    BenchEditor::deliverPendingEvents();
}

// A painter on `over` as the view gives its overlays one: clipped to the drawing area and
// moved to its corner.
template <typename Draw> void paintAsTheView(QImage& over, Draw&& draw) {
    QPainter painter(&over);
    painter.setClipRect(over.rect());
    painter.translate(over.rect().topLeft());
    draw(painter);
}

void BM_PairedFlagMarksWholeMap(benchmark::State& state) {
    showAt(qx::Tool::Functions, 25);
    const int side = editor().view().zoom().blockPixels();
    QImage over(editor().picture().image().size(), QImage::Format_RGB32);
    const QRect blocks(0, 0, over.width() / side + 1, over.height() / side + 1);
    PairedTiming timing;
    for (auto _ : state) {
        timing.figure([&] {
            paintAsTheView(over, [&](QPainter& painter) {
                flagmarks::draw(painter, editor().setUp().doc, blocks, QPoint(0, 0), side);
            });
        });
        timing.limit(repaintFully);
    }
    timing.reportAgainst(state, 0.5);
}

// range(0): the zoom in percent; range(1): 1 for the whole view, 0 for one block.
void BM_PairedPathNodes(benchmark::State& state) {
    showAt(qx::Tool::Sprites, static_cast<int>(state.range(0)));
    const int side = editor().view().zoom().blockPixels();
    QImage over(editor().picture().image().size(), QImage::Format_RGB32);
    const QRect shown = state.range(1) ? over.rect() : QRect(5 * side, 5 * side, side, side);
    PairedTiming timing;
    for (auto _ : state) {
        timing.figure([&] {
            paintAsTheView(over, [&](QPainter& painter) {
                pathnodes::draw(painter, editor().setUp().doc.SpriteTemplates, QPoint(0, 0), side,
                                shown);
            });
        });
        timing.limit(repaintFully);
    }
    timing.report(state);
    const bool met = state.counters["ratio"] <= 0.5;
    state.SetLabel(std::string(state.range(1) ? "whole view" : "one block") +
                   (met ? ", target ratio <= 0.5: met" : ", target ratio <= 0.5: missed"));
}

} // namespace

BENCHMARK(BM_PairedFlagMarksWholeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedPathNodes)
    ->Args({25, 1})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv,
        [] { theEditor = std::make_unique<BenchEditor>(spreadtemplates::largestWithTemplates(4)); },
        [] { theEditor.reset(); });
}
