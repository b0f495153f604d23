// The map view at work on the largest map in a 1920 x 1088 drawing area: full repaints,
// one-line scrolls, drags and the tool indicator, each beside the plain copy or move of
// the same pixels that no drawing code can beat.
//
// Every figure includes delivering the paint events the change causes, so it is what the
// designer waits for; the "DrawingOnly" variants leave the screen out.

#include "bencheditor.h"
#include "celllimits.h"
#include "editor/editordocument.h"
#include "guibenchmain.h"
#include "paintmeter.h"
#include "pairedtiming.h"
#include "render/artwork.h"
#include "spreadtemplates.h"
#include "view/viewzoom.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

std::unique_ptr<BenchEditor> theEditor;
BenchEditor& editor() {
    return *theEditor;
}

constexpr int Columns = BenchEditor::ViewColumns;
constexpr int Rows = BenchEditor::ViewRows;
// Scroll values in the middle of the map, so that a step either way stays inside it.
constexpr int MiddleH = 60;
constexpr int MiddleV = 60;

const char* layerName(int toolMode) {
    static const char* const names[] = {"icons", "shapes", "functions", "sprites"};
    return names[toolMode];
}

// Puts the view at the scroll values and brings the screen up to date.
void scrollTo(int h, int v) {
    frmMapEdit& view = editor().view();
    view.HScroll->setValue(h);
    view.VScroll->setValue(v);
    BenchEditor::deliverPendingEvents();
}

void useTool(int toolMode) {
    qx::Qxrked& state = editor().setUp();
    state.ToolMode = static_cast<std::uint8_t>(toolMode);
    state.EditingTemplate = -1;
    state.CurrentItem = toolMode == qx::tool::Sprites ? 2 : 3;
    state.CurrentFunctionCode = qx::MakeFunctionCode(112, 3, 9);
}

void reportPaint(benchmark::State& state, const PaintMeter& meter) {
    const auto n = static_cast<double>(state.iterations());
    state.counters["painted_px"] = static_cast<double>(meter.pixels) / n;
    state.counters["paints"] = static_cast<double>(meter.events) / n;
}

// ---- Full repaint ----------------------------------------------------------------------

QImage viewSizedImage() {
    QImage image(Columns * 16, Rows * 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// The limit of a full repaint: every visible block's icon cell copied row by row.
void copyViewCells(QImage& target) {
    const PictureClip& sheet = Artwork::instance().blocks;
    celllimits::copyCells(target, sheet.picture(), sheet.columns(), editor().state.doc, MiddleH,
                          MiddleV, 0, Columns, 0, Rows);
    benchmark::DoNotOptimize(target.constBits());
    benchmark::ClobberMemory();
}

void repaintFully() {
    editor().view().refresh();
    BenchEditor::deliverPendingEvents();
}

void BM_RawCellCopy(benchmark::State& state) {
    QImage target = viewSizedImage();
    for (auto _ : state)
        copyViewCells(target);
}

// What Qt's painter costs for the same cells, for orientation.
void BM_PainterCellCopy(benchmark::State& state) {
    QImage target = viewSizedImage();
    const PictureClip& sheet = Artwork::instance().blocks;
    const qx::MapDocument& doc = editor().state.doc;
    const auto mode = static_cast<QPainter::CompositionMode>(state.range(0));
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setCompositionMode(mode);
        for (int vy = 0; vy < Rows; ++vy)
            for (int vx = 0; vx < Columns; ++vx)
                painter.drawImage(QPoint(vx * 16, vy * 16), sheet.picture(),
                                  sheet.cellRect(doc.block(MiddleH + vx, MiddleV + vy).icon % 160));
    }
    state.SetLabel(mode == QPainter::CompositionMode_Source ? "Source" : "SourceOver");
}

void BM_FullRepaint(benchmark::State& state) {
    const int layer = static_cast<int>(state.range(0));
    useTool(layer);
    scrollTo(MiddleH, MiddleV);
    PaintMeter meter(&editor().picture());
    for (auto _ : state)
        repaintFully();
    reportPaint(state, meter);
    state.SetLabel(layerName(layer));
}

void BM_FullRepaintDrawingOnly(benchmark::State& state) {
    const int layer = static_cast<int>(state.range(0));
    useTool(layer);
    scrollTo(MiddleH, MiddleV);
    for (auto _ : state)
        editor().view().refresh();
    BenchEditor::deliverPendingEvents();
    state.SetLabel(layerName(layer));
}

// What putting the whole drawing area on screen costs, without drawing anything.
void BM_ShowWholeImage(benchmark::State& state) {
    scrollTo(MiddleH, MiddleV);
    PaintMeter meter(&editor().picture());
    for (auto _ : state) {
        editor().picture().showImage();
        BenchEditor::deliverPendingEvents();
    }
    reportPaint(state, meter);
}

// The full repaint and the raw cell copy timed in turn in every iteration.
void BM_PairedFullRepaint(benchmark::State& state) {
    const int layer = static_cast<int>(state.range(0));
    useTool(layer);
    scrollTo(MiddleH, MiddleV);
    QImage target = viewSizedImage();
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] { copyViewCells(target); });
        timing.figure(repaintFully);
    }
    timing.report(state);
    state.SetLabel(layerName(layer));
}

// ---- Scrolling -------------------------------------------------------------------------

enum Direction { Column = 0, Row = 1 };

// The limit of a one-line scroll: the image's pixels moved by one block and the newly
// shown strip copied in.
void moveAndCopyStrip(QImage& target, bool column) {
    const PictureClip& sheet = Artwork::instance().blocks;
    const qx::MapDocument& doc = editor().state.doc;
    if (column) {
        celllimits::moveImage(target, -16, 0);
        celllimits::copyCells(target, sheet.picture(), sheet.columns(), doc, MiddleH, MiddleV,
                              Columns - 1, 1, 0, Rows);
    } else {
        celllimits::moveImage(target, 0, -16);
        celllimits::copyCells(target, sheet.picture(), sheet.columns(), doc, MiddleH, MiddleV, 0,
                              Columns, Rows - 1, 1);
    }
    benchmark::DoNotOptimize(target.constBits());
    benchmark::ClobberMemory();
}

void BM_MoveAndStrip(benchmark::State& state) {
    const bool column = state.range(0) == Column;
    QImage target = viewSizedImage();
    for (auto _ : state)
        moveAndCopyStrip(target, column);
    state.SetLabel(column ? "column" : "row");
}

// One step of the scroll bar, alternately forward and back, as a designer nudging the view.
void BM_ScrollOneLine(benchmark::State& state) {
    const bool column = state.range(0) == Column;
    useTool(qx::tool::Icons);
    scrollTo(MiddleH, MiddleV);
    QScrollBar* bar = column ? editor().view().HScroll : editor().view().VScroll;
    const int middle = column ? MiddleH : MiddleV;
    PaintMeter meter(&editor().picture());
    PaintMeter barMeter(bar);
    PaintMeter otherBarMeter(column ? editor().view().VScroll : editor().view().HScroll);
    // The window frame around the view: nothing of it needs painting for a scroll.
    PaintMeter frameMeter(&editor().frame());
    int step = 1;
    for (auto _ : state) {
        bar->setValue(middle + (step > 0 ? 1 : 0));
        BenchEditor::deliverPendingEvents();
        step = -step;
    }
    reportPaint(state, meter);
    state.counters["bar_px"] = static_cast<double>(barMeter.pixels) / state.iterations();
    state.counters["other_bar_px"] = static_cast<double>(otherBarMeter.pixels) / state.iterations();
    state.counters["frame_px"] = static_cast<double>(frameMeter.pixels) / state.iterations();
    state.SetLabel(column ? "column" : "row");
}

// The same without delivering the paint events: the view's own work on its pixels and
// the window's, leaving out the scroll bar's repaint and the strip's paint event.
void BM_ScrollOneLineNoPaintEvents(benchmark::State& state) {
    const bool column = state.range(0) == Column;
    useTool(qx::tool::Icons);
    scrollTo(MiddleH, MiddleV);
    QScrollBar* bar = column ? editor().view().HScroll : editor().view().VScroll;
    const int middle = column ? MiddleH : MiddleV;
    int step = 1;
    for (auto _ : state) {
        bar->setValue(middle + (step > 0 ? 1 : 0));
        step = -step;
    }
    BenchEditor::deliverPendingEvents();
    state.SetLabel(column ? "column" : "row");
}

// The one-line scroll and its limit timed in turn in every iteration.
void BM_PairedScrollOneLine(benchmark::State& state) {
    const bool column = state.range(0) == Column;
    useTool(qx::tool::Icons);
    scrollTo(MiddleH, MiddleV);
    QScrollBar* bar = column ? editor().view().HScroll : editor().view().VScroll;
    const int middle = column ? MiddleH : MiddleV;
    QImage target = viewSizedImage();
    PairedTiming timing;
    int step = 1;
    for (auto _ : state) {
        timing.limit([&] { moveAndCopyStrip(target, column); });
        timing.figure([&] {
            bar->setValue(middle + (step > 0 ? 1 : 0));
            BenchEditor::deliverPendingEvents();
        });
        step = -step;
    }
    timing.report(state);
    state.SetLabel(column ? "column" : "row");
}

// A scroll bar of the view's size, alone in a window, moved one step: what the toolkit's
// style costs for the thumb to follow, which no map drawing can save.
void BM_ScrollBarStep(benchmark::State& state) {
    const bool column = state.range(0) == Column;
    QScrollBar bar(column ? Qt::Horizontal : Qt::Vertical);
    bar.resize(column ? QSize(Columns * 16 + 4, 17) : QSize(17, Rows * 16 + 4));
    bar.setRange(0, 200);
    bar.show();
    BenchEditor::deliverPendingEvents();
    PaintMeter meter(&bar);
    int step = 1;
    for (auto _ : state) {
        bar.setValue(100 + (step > 0 ? 1 : 0));
        BenchEditor::deliverPendingEvents();
        step = -step;
    }
    reportPaint(state, meter);
    state.SetLabel(column ? "horizontal" : "vertical");
}

// ---- Editing ---------------------------------------------------------------------------

void sendMouse(QEvent::Type type, QPoint areaPosition, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    editor().mouse(type, areaPosition, button, buttons);
}

constexpr int DragBlocks = 100;

// A left-button drag over 100 blocks of one view row, one move a block, each move's
// repaint delivered before the next.
void dragOnce() {
    const int y = 20 * 16 + 8;
    sendMouse(QEvent::MouseButtonPress, {8, y}, Qt::LeftButton, Qt::LeftButton);
    BenchEditor::deliverPendingEvents();
    for (int i = 1; i < DragBlocks; ++i) {
        sendMouse(QEvent::MouseMove, {i * 16 + 8, y}, Qt::NoButton, Qt::LeftButton);
        BenchEditor::deliverPendingEvents();
    }
    sendMouse(QEvent::MouseButtonRelease, {(DragBlocks - 1) * 16 + 8, y}, Qt::LeftButton,
              Qt::NoButton);
}

void BM_Drag100Blocks(benchmark::State& state) {
    const int tool = static_cast<int>(state.range(0));
    useTool(tool);
    scrollTo(MiddleH, MiddleV);
    const qx::SpriteList templates = editor().state.doc.SpriteTemplates;
    PaintMeter meter(&editor().picture());
    for (auto _ : state) {
        dragOnce();
        if (tool == qx::tool::Sprites) {
            // Every move of the sprite tool adds to the templates; each drag starts from the
            // same list, drawn (and indexed) afresh.
            state.PauseTiming();
            editor().setUp().doc.SpriteTemplates = templates;
            editor().setUp().EditingTemplate = -1;
            // The history's steps belong to the templates just dropped.
            reopenMap(editor().main.document());
            editor().main.EnableStuff(true);
            repaintFully();
            state.ResumeTiming();
        }
    }
    editor().setUp().doc.SpriteTemplates = templates;
    repaintFully();
    reportPaint(state, meter);
    state.counters["per_block"] =
        benchmark::Counter(static_cast<double>(state.iterations() * DragBlocks),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(layerName(tool));
}

// A drag and a full repaint timed in turn: the share of a repaint that one block of a
// drag costs, with its undo record, its paint and the position shown, in the same
// seconds of the machine as the repaint it is measured against.
void BM_PairedDragEdit(benchmark::State& state) {
    const int tool = static_cast<int>(state.range(0));
    useTool(tool);
    scrollTo(MiddleH, MiddleV);
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit(repaintFully);
        timing.figure(dragOnce);
    }
    timing.report(state);
    state.counters["figure_ms"] = state.counters["figure_ms"] / DragBlocks;
    state.counters["ratio"] = state.counters["ratio"] / DragBlocks;
    state.SetLabel(std::string(layerName(tool)) + ", per block");
}

// The undo of a 100-block drag: the stroke's blocks written back and repainted, in one
// step. The drag itself, with the undo record each edit leaves, is BM_Drag100Blocks.
void BM_UndoDrag100Blocks(benchmark::State& state) {
    const int tool = static_cast<int>(state.range(0));
    useTool(tool);
    scrollTo(MiddleH, MiddleV);
    EditorDocument& document = editor().main.document();
    PaintMeter meter(&editor().picture());
    std::int64_t undoPixels = 0; // the undos' share of what `meter` counts
    std::int64_t undoPaints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dragOnce();
        BenchEditor::deliverPendingEvents();
        meter.reset();
        state.ResumeTiming();
        document.undo();
        BenchEditor::deliverPendingEvents();
        undoPixels += meter.pixels;
        undoPaints += meter.events;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["painted_px"] = static_cast<double>(undoPixels) / n;
    state.counters["paints"] = static_cast<double>(undoPaints) / n;
    // Undone strokes are dropped by the next drag; nothing stays behind.
    reopenMap(document);
    state.counters["per_block"] =
        benchmark::Counter(static_cast<double>(state.iterations() * DragBlocks),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(layerName(tool));
}

void BM_ShowCurrentTool(benchmark::State& state) {
    const int tool = static_cast<int>(state.range(0));
    useTool(tool);
    for (auto _ : state) {
        editor().main.ShowCurrentTool();
        BenchEditor::deliverPendingEvents();
    }
    state.SetLabel(layerName(tool));
}

// ---- The sprite layer at the list's limit ----------------------------------------------

// The sprite tool on 32767 templates of N spread nodes on the largest map, against the
// same density of templates on a map just larger than the view: the same view of both
// should cost the same. Each pair of editors is made once, when first used.
struct SpriteMaps {
    std::unique_ptr<BenchEditor> small;
    std::unique_ptr<BenchEditor> large;
};
std::map<int, SpriteMaps> theSpriteMaps;

// The small map leaves SmallMargin blocks around the view at its middle scroll values.
constexpr int SmallMargin = 4;

void showSprites(BenchEditor& e, int h, int v) {
    e.setUp().ToolMode = qx::tool::Sprites;
    e.setUp().EditingTemplate = -1;
    e.setUp().CurrentItem = 0; // a one-point template
    e.view().HScroll->setValue(h);
    e.view().VScroll->setValue(v);
    e.view().refresh();
    BenchEditor::deliverPendingEvents();
}

// A negative count of nodes scatters them over the whole map.
SpriteMaps& spriteMaps(int nodes) {
    SpriteMaps& maps = theSpriteMaps[nodes];
    if (!maps.large) {
        const auto paths =
            nodes < 0 ? spreadtemplates::Paths::Scattered : spreadtemplates::Paths::Wandering;
        maps.small = std::make_unique<BenchEditor>(spreadtemplates::smallWithTemplates(
            Columns + 2 * SmallMargin, Rows + 2 * SmallMargin, std::abs(nodes), paths));
        maps.large = std::make_unique<BenchEditor>(
            spreadtemplates::largestWithTemplates(std::abs(nodes), paths));
        showSprites(*maps.small, SmallMargin, SmallMargin);
        showSprites(*maps.large, MiddleH, MiddleV);
    }
    return maps;
}

void labelSpriteMaps(benchmark::State& state, int nodes) {
    state.SetLabel(std::to_string(spreadtemplates::MostTemplates) + " x " +
                   std::to_string(std::abs(nodes)) + (nodes < 0 ? " scattered nodes" : " nodes") +
                   " / same density on " + std::to_string(Columns + 2 * SmallMargin) + " x " +
                   std::to_string(Rows + 2 * SmallMargin));
}

void repaintOf(BenchEditor& e) {
    e.view().refresh();
    BenchEditor::deliverPendingEvents();
}

// Full repaints of the sprite layer, the small map's timed as the limit.
void BM_PairedSpriteLayerRepaint(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    SpriteMaps& maps = spriteMaps(nodes);
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] { repaintOf(*maps.small); });
        timing.figure([&] { repaintOf(*maps.large); });
    }
    timing.report(state);
    labelSpriteMaps(state, nodes);
}

// One step of a scroll bar, forward and back in turn, with the sprite tool.
void BM_PairedSpriteLayerScroll(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const bool column = state.range(1) == Column;
    SpriteMaps& maps = spriteMaps(nodes);
    const auto stepOf = [column](BenchEditor& e, int middle, int step) {
        QScrollBar* bar = column ? e.view().HScroll : e.view().VScroll;
        bar->setValue(middle + (step > 0 ? 1 : 0));
        BenchEditor::deliverPendingEvents();
    };
    PairedTiming timing;
    int step = 1;
    for (auto _ : state) {
        timing.limit([&] { stepOf(*maps.small, SmallMargin, step); });
        timing.figure([&] { stepOf(*maps.large, column ? MiddleH : MiddleV, step); });
        step = -step;
    }
    timing.report(state);
    labelSpriteMaps(state, nodes);
}

// A click of the sprite tool that places a one-point template, each on another block of
// the view, as the designer adds templates one after the other.
void BM_PairedSpriteLayerEdit(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    SpriteMaps& maps = spriteMaps(nodes);
    const auto clickOn = [](BenchEditor& e, int block) {
        const QPoint at((block % Columns) * 16 + 8, (block / Columns % Rows) * 16 + 8);
        MapPicture& picture = e.picture();
        const QPointF local =
            QPointF(at) + QPointF(MapPicture::BorderWidth, MapPicture::BorderWidth);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, local, picture.mapToGlobal(local), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&picture, &event);
        }
        BenchEditor::deliverPendingEvents();
    };
    PairedTiming timing;
    int block = 0;
    for (auto _ : state) {
        // Blocks far apart one after the other: 37 is prime to the view's blocks.
        block = (block + 37) % (Columns * Rows);
        timing.limit([&] { clickOn(*maps.small, block); });
        timing.figure([&] { clickOn(*maps.large, block); });
    }
    timing.report(state);
    labelSpriteMaps(state, nodes);
}

// What closing the template manager costs after it reordered two templates: the view's
// full repaint over a changed list, which indexes the templates anew.
// range(1): 0 two templates swapped; 1 the first template deleted and put back, as an
// undo would (every later item is renumbered twice).
void BM_PairedSpriteLayerAfterManager(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const int change = static_cast<int>(state.range(1));
    SpriteMaps& maps = spriteMaps(nodes);
    const auto changeAndRepaint = [change](BenchEditor& e) {
        qx::SpriteList& templates = e.setUp().doc.SpriteTemplates;
        if (change == 0) {
            templates.swap(0, 1);
        } else {
            const qx::SpriteRecord first = templates[0];
            const std::vector<qx::PathNode> path(templates.nodes(0).begin(),
                                                 templates.nodes(0).end());
            templates.remove(0);
            templates.insert(0, first, path);
        }
        repaintOf(e);
    };
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] { changeAndRepaint(*maps.small); });
        timing.figure([&] { changeAndRepaint(*maps.large); });
    }
    timing.report(state);
    labelSpriteMaps(state, nodes);
}

// ---- Zoom ------------------------------------------------------------------------------

// The view at another zoom for one benchmark; every other benchmark finds it at 100 %.
class ZoomedView {
public:
    explicit ZoomedView(int percent) {
        editor().view().setZoom(*ViewZoom::ofPercent(percent));
        BenchEditor::deliverPendingEvents();
    }
    ~ZoomedView() {
        editor().view().resetZoom();
        BenchEditor::deliverPendingEvents();
    }
    ZoomedView(const ZoomedView&) = delete;
    ZoomedView& operator=(const ZoomedView&) = delete;
};

// The limit of a zoomed full repaint: the drawing area's screen pixels copied once.
void copyOutputPixels(QImage& target, const QImage& source) {
    std::memcpy(target.bits(), source.constBits(), static_cast<std::size_t>(source.sizeInBytes()));
    benchmark::DoNotOptimize(target.constBits());
    benchmark::ClobberMemory();
}

// A full repaint at 200 % or 400 % (a drawing area of 1920 x 1088 pixels either way)
// and the plain copy of its pixels, timed in turn.
void BM_PairedZoomedFullRepaint(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    const int layer = static_cast<int>(state.range(1));
    useTool(layer);
    const ZoomedView zoomed(percent);
    scrollTo(MiddleH, MiddleV);
    const QImage source = editor().picture().image();
    QImage target(source.size(), QImage::Format_RGB32);
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] { copyOutputPixels(target, source); });
        timing.figure(repaintFully);
    }
    timing.report(state);
    state.counters["area_px"] = source.width() * source.height();
    state.SetLabel(std::to_string(percent) + " % " + layerName(layer));
}

// The same without showing the picture: the drawing alone.
void BM_ZoomedFullRepaintDrawingOnly(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    useTool(qx::tool::Icons);
    const ZoomedView zoomed(percent);
    scrollTo(MiddleH, MiddleV);
    for (auto _ : state)
        editor().view().refresh();
    BenchEditor::deliverPendingEvents();
    state.SetLabel(std::to_string(percent) + " %");
}

// A one-block scroll moves 16 x zoom screen pixels: two steps at 200 % move as far as
// four at 100 %, and are timed against them, forward and back.
void BM_PairedZoomedScrollPerPixel(benchmark::State& state) {
    const bool column = state.range(0) == Column;
    useTool(qx::tool::Icons);
    frmMapEdit& view = editor().view();
    QScrollBar* bar = column ? view.HScroll : view.VScroll;
    const int middle = column ? MiddleH : MiddleV;
    const auto steps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            bar->setValue(middle + (i % 2 == 0 ? 1 : 0));
            BenchEditor::deliverPendingEvents();
        }
    };
    PairedTiming timing;
    for (auto _ : state) {
        state.PauseTiming();
        view.resetZoom();
        scrollTo(MiddleH, MiddleV);
        state.ResumeTiming();
        timing.limit([&] { steps(4); });
        state.PauseTiming();
        view.setZoom(*ViewZoom::ofPercent(200));
        scrollTo(MiddleH, MiddleV);
        state.ResumeTiming();
        timing.figure([&] { steps(2); });
    }
    view.resetZoom();
    scrollTo(MiddleH, MiddleV);
    timing.report(state);
    state.SetLabel(column ? "column" : "row");
}

} // namespace

BENCHMARK(BM_RawCellCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterCellCopy)
    ->Arg(QPainter::CompositionMode_Source)
    ->Arg(QPainter::CompositionMode_SourceOver)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintDrawingOnly)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowWholeImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedFullRepaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAndStrip)->Arg(Column)->Arg(Row)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneLine)->Arg(Column)->Arg(Row)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneLineNoPaintEvents)->Arg(Column)->Arg(Row)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedScrollOneLine)->Arg(Column)->Arg(Row)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollBarStep)->Arg(Column)->Arg(Row)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drag100Blocks)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedDragEdit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDrag100Blocks)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowCurrentTool)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
// -100: the nodes scattered over the whole map.
BENCHMARK(BM_PairedSpriteLayerRepaint)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(-100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedSpriteLayerScroll)
    ->ArgsProduct({{100, 1000}, {Column, Row}})
    ->Unit(benchmark::kMillisecond);
// Every click adds a template to both maps: a fixed count keeps the lists near their size.
BENCHMARK(BM_PairedSpriteLayerEdit)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedSpriteLayerAfterManager)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedZoomedFullRepaint)
    ->ArgsProduct({{200, 400}, {0, 3}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedFullRepaintDrawingOnly)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedZoomedScrollPerPixel)->Arg(Column)->Arg(Row)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv, [] { theEditor = std::make_unique<BenchEditor>(); },
        [] {
            theSpriteMaps.clear();
            theEditor.reset();
        });
}
