// The map view on a real window system: each interaction timed from the delivery of its
// input event until the X server has taken the last of its pixels, beside plain Qt doing
// the same to a widget of the same size (the floor no drawing code can go below).
//
// Run under Xvfb by scripts/run-benchmarks: the screen is twice the nominal height, the
// editor filling the upper half as a maximised window would (QX_X11_SIZE, "1920x1080"),
// and the plain widgets lie in the lower half, so that no window covers another.

#include "bencheditor.h"
#include "celllimits.h"
#include "paintmeter.h"
#include "pairedtiming.h"
#include "render/artwork.h"
#include "view/viewscrollbar.h"
#include "view/viewzoom.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QtGui/qguiapplication_platform.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Waits until the X server has handled every request sent so far: a round trip. The
// backing store's last image has then been copied to the screen.
void syncWithServer() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// What the designer waits for after an input event: the paint events it caused, and the
// server's copy of their pixels.
void finish() {
    QApplication::processEvents();
    syncWithServer();
}

QSize nominalSize() {
    const QByteArray size = qgetenv("QX_X11_SIZE");
    const int x = size.indexOf('x');
    if (x > 0)
        return {size.left(x).toInt(), size.mid(x + 1).toInt()};
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return {screen.width(), screen.height() / 2};
}

// The plain widget: an image of the drawing area's size, each paint copying the part asked
// for, as any Qt program shows a picture. Optionally each scroll moves the image's pixels
// as well, as the map view did before its image became a ring.
class PlainView : public QWidget {
public:
    explicit PlainView(const QImage& picture) : image_(picture), position_(this) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(picture.size());
        position_.setAutoFillBackground(true);
        position_.hide();
    }

    // A label over the picture, as a program shows the pointer's position in it. Put in
    // place each time it is shown: scrollBy() moves the widget's children along.
    QLabel& position() { return position_; }
    void showPosition(bool shown) {
        position_.setGeometry(4, 4, 66, 17);
        position_.setVisible(shown);
    }

    void scrollBy(int dx, int dy, bool moveImage) {
        if (moveImage)
            moveImagePixels(dx, dy);
        scroll(dx, dy);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& rect : event->region())
            painter.drawImage(rect.topLeft(), image_, rect);
    }

private:
    void moveImagePixels(int dx, int dy) {
        uchar* bits = image_.bits();
        const qsizetype stride = image_.bytesPerLine();
        const int count = image_.width() - std::abs(dx);
        const auto bytes = static_cast<std::size_t>(count) * 4;
        const int fromX = std::max(-dx, 0);
        const int toX = std::max(dx, 0);
        const auto row = [&](int y) {
            std::memmove(bits + y * stride + toX * 4, bits + (y - dy) * stride + fromX * 4, bytes);
        };
        if (dy > 0)
            for (int y = image_.height() - 1; y >= dy; --y)
                row(y);
        else
            for (int y = 0; y < image_.height() + dy; ++y)
                row(y);
    }

    QImage image_;
    QLabel position_;
};

// Adds up the time of one part of an iteration, to be shown beside a paired ratio.
class PartTiming {
public:
    template <typename Work> void add(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        total_ += std::chrono::steady_clock::now() - start;
    }
    double msPer(const benchmark::State& state) const {
        return total_.count() * 1e3 / static_cast<double>(state.iterations());
    }

private:
    std::chrono::duration<double> total_{0};
};

struct Setup {
    QSize size = nominalSize();
    BenchEditor editor;
    std::unique_ptr<PlainView> plain;

    Setup() {
        editor.main.setGeometry(QRect(QPoint(0, 0), size));
        // The map window fills the workspace, over the palettes.
        QMdiSubWindow& frame = editor.frame();
        frame.move(0, 0);
        frame.resize(editor.main.workspace()->viewport()->size());
        frame.raise();
        editor.view().DoResize();
        // In the middle of both ranges, so that a step either way leaves each bar away
        // from its ends (a bar at an end looks different and is drawn by the style anew).
        for (QScrollBar* bar : {editor.view().HScroll, editor.view().VScroll})
            bar->setValue((bar->minimum() + bar->maximum()) / 2);
        finish();
        plain = std::make_unique<PlainView>(editor.picture().viewImage());
        plain->move(0, size.height());
        plain->show();
        // The pointer away from every window, so that no bar shows its hover look.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        finish();
    }

    frmMapEdit& view() { return editor.view(); }
};

std::unique_ptr<Setup> theSetup;
Setup& setup() {
    return *theSetup;
}

void label(benchmark::State& state, const char* what) {
    const QSize area = setup().editor.picture().contentsRect().size();
    state.SetLabel(std::string(what) + ", " + std::to_string(setup().size.width()) + " x " +
                   std::to_string(setup().size.height()) + " screen, " +
                   std::to_string(area.width()) + " x " + std::to_string(area.height()) +
                   " drawing area");
}

void reportPaints(benchmark::State& state, const PaintMeter& view, const PaintMeter& plain) {
    const auto n = static_cast<double>(state.iterations());
    state.counters["view_px"] = static_cast<double>(view.pixels) / n;
    state.counters["plain_px"] = static_cast<double>(plain.pixels) / n;
}

void sendKey(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&setup().view(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&setup().view(), &release);
}

// The cells a full repaint of the icon layer draws: each visible block's cell copied as 16
// rows of 64 bytes into an image of the drawing area's size, the least any drawing of
// them costs.
void copyViewCells(QImage& target) {
    const PictureClip& sheet = Artwork::instance().blocks;
    const qx::Qxrked& state = setup().editor.state;
    frmMapEdit& view = setup().view();
    celllimits::copyCells(target, sheet.picture(), sheet.columns(), state.doc,
                          view.HScroll->value(), view.VScroll->value(), 0,
                          target.width() / celllimits::Cell, 0, target.height() / celllimits::Cell);
    benchmark::DoNotOptimize(target.constBits());
    benchmark::ClobberMemory();
}

// The view's full repaint (as a change of layer or the template manager's closing asks for
// it) against QWidget::update() of the whole plain widget. Beside them, in turn: the raw
// copy of the view's cells (`cells_ms`), which the plain widget, copying an image it
// already has, never does; and the floor's two parts, Qt's paint into the backing store
// and the flush (`floor_paint_ms`) and the wait for the server's copy (`floor_server_ms`).
// `fair_ratio` is the view against the floor plus the cells.
void BM_X11FullRepaint(benchmark::State& state) {
    setup().editor.setUp().ToolMode = static_cast<std::uint8_t>(state.range(0));
    PaintMeter viewMeter(&setup().editor.picture());
    PaintMeter plainMeter(setup().plain.get());
    QImage cells(setup().editor.picture().image().size(), QImage::Format_RGB32);
    cells.fill(Qt::black);
    PairedTiming timing;
    PartTiming cellCopy;
    PartTiming floorPaint;
    PartTiming floorServer;
    for (auto _ : state) {
        timing.limit([&] {
            setup().plain->update();
            floorPaint.add([] { QApplication::processEvents(); });
            floorServer.add(syncWithServer);
        });
        cellCopy.add([&] { copyViewCells(cells); });
        timing.figure([] {
            setup().view().refresh();
            finish();
        });
    }
    timing.report(state);
    reportPaints(state, viewMeter, plainMeter);
    state.counters["cells_ms"] = cellCopy.msPer(state);
    state.counters["floor_paint_ms"] = floorPaint.msPer(state);
    state.counters["floor_server_ms"] = floorServer.msPer(state);
    state.counters["fair_ratio"] =
        state.counters["figure_ms"] / (state.counters["limit_ms"] + state.counters["cells_ms"]);
    label(state, state.range(0) == 0 ? "icons" : "sprites, 1000 templates");
    setup().editor.setUp().ToolMode = 0;
}

enum Direction { Column = 0, Row = 1 };

// One block with the arrow keys, forward and back in turn (each direction once in two
// iterations), against QWidget::scroll of the plain widget by as much.
void BM_X11ScrollOneBlock(benchmark::State& state) {
    const bool column = state.range(0) == Column;
    PaintMeter viewMeter(&setup().editor.picture());
    PaintMeter plainMeter(setup().plain.get());
    PairedTiming timing;
    int step = 1;
    for (auto _ : state) {
        const int pixels = 16 * step;
        timing.limit([&] {
            setup().plain->scrollBy(column ? -pixels : 0, column ? 0 : -pixels, false);
            finish();
        });
        timing.figure([&] {
            sendKey(column ? (step > 0 ? Qt::Key_Right : Qt::Key_Left)
                           : (step > 0 ? Qt::Key_Down : Qt::Key_Up));
            finish();
        });
        step = -step;
    }
    timing.report(state);
    reportPaints(state, viewMeter, plainMeter);
    label(state, column ? "column" : "row");
}

// What the view's ring image saves on this window system: the plain widget's scroll with
// its image's pixels moved as well (the figure, as the view scrolled before) against the
// scroll alone.
void BM_X11ScrollMovingTheImage(benchmark::State& state) {
    const bool column = state.range(0) == Column;
    PairedTiming timing;
    int step = 1;
    for (auto _ : state) {
        const int pixels = 16 * step;
        for (const bool moveImage : {false, true}) {
            const auto scroll = [&] {
                setup().plain->scrollBy(column ? -pixels : 0, column ? 0 : -pixels, moveImage);
                finish();
            };
            if (moveImage)
                timing.figure(scroll);
            else
                timing.limit(scroll);
        }
        step = -step;
    }
    timing.report(state);
    label(state, column ? "column" : "row");
}

constexpr int DragMoves = 1000;

// The view block of drag move i: along the rows of a 100-block band, back and forth.
QPoint dragBlock(int i) {
    const int row = i / 100;
    const int along = i % 100;
    return {row % 2 == 0 ? along : 99 - along, 10 + row % 40};
}

void sendMouse(QEvent::Type type, QPoint block, Qt::MouseButton button, Qt::MouseButtons buttons) {
    MapPicture& picture = setup().editor.picture();
    const QPointF local = QPointF(block * 16 + QPoint(8, 8)) +
                          QPointF(MapPicture::BorderWidth, MapPicture::BorderWidth);
    QMouseEvent event(type, local, picture.mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&picture, &event);
}

// A drag of the icon tool over 1000 blocks, one move a block, each move's paint on screen
// before the next, against update() of the same 16 x 16 rectangles of the plain widget;
// `/1`: the plain widget also shows each move's block position in a QLabel, as the editor
// does in its tool bar. Qt's X11 backing store hands its pixels to the server in shared
// memory and waits for the server (a round trip) before it paints again over pixels of
// its last flush, which a position shown at every move does.
void BM_X11Drag1000Moves(benchmark::State& state) {
    const bool withPosition = state.range(0) == 1;
    qx::Qxrked& editorState = setup().editor.setUp();
    editorState.ToolMode = 0;
    editorState.CurrentItem = 3;
    QLabel& position = setup().plain->position();
    setup().plain->showPosition(withPosition);
    finish();
    PaintMeter viewMeter(&setup().editor.picture());
    PaintMeter plainMeter(setup().plain.get());
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] {
            for (int i = 0; i < DragMoves; ++i) {
                const QPoint block = dragBlock(i);
                setup().plain->update(QRect(block * 16, QSize(16, 16)));
                if (withPosition)
                    position.setText(QString::number(block.x()) + QStringLiteral(", ") +
                                     QString::number(block.y()));
                finish();
            }
        });
        timing.figure([] {
            sendMouse(QEvent::MouseButtonPress, dragBlock(0), Qt::LeftButton, Qt::LeftButton);
            finish();
            for (int i = 1; i < DragMoves; ++i) {
                sendMouse(QEvent::MouseMove, dragBlock(i), Qt::NoButton, Qt::LeftButton);
                finish();
            }
            sendMouse(QEvent::MouseButtonRelease, dragBlock(DragMoves - 1), Qt::LeftButton,
                      Qt::NoButton);
            finish();
        });
    }
    setup().plain->showPosition(false);
    finish();
    timing.report(state);
    reportPaints(state, viewMeter, plainMeter);
    const auto n = static_cast<double>(state.iterations()) * DragMoves;
    state.counters["figure_move_ms"] = state.counters["figure_ms"] * state.iterations() / n;
    state.counters["limit_move_ms"] = state.counters["limit_ms"] * state.iterations() / n;
    label(state, withPosition ? "icons, per drag of 1000 moves, the floor showing the position"
                              : "icons, per drag of 1000 moves");
}

// A scroll bar of the view's length moved one step, in a window of its own: the view's
// bar, put together from the style's pictures, against Qt's own bar drawn by the style.
// `/0` steps in the middle of the range, `/1` onto its minimum and off it in turn.
void BM_X11ScrollBarStep(benchmark::State& state) {
    const bool horizontal = state.range(0) == Column;
    const int middle = state.range(1) == 0 ? 100 : 0;
    const QSize area = setup().editor.picture().contentsRect().size();
    const Qt::Orientation orientation = horizontal ? Qt::Horizontal : Qt::Vertical;
    ViewScrollBar composed(orientation);
    QScrollBar plain(orientation);
    const int below = setup().size.height() + area.height() + 8;
    const QSize barSize = horizontal ? QSize(area.width(), 17) : QSize(17, area.height());
    composed.setGeometry(QRect(
        horizontal ? QPoint(0, below) : QPoint(area.width() + 4, setup().size.height()), barSize));
    plain.setGeometry(
        QRect(horizontal ? QPoint(0, below + 20) : QPoint(area.width() + 22, setup().size.height()),
              barSize));
    for (QScrollBar* bar : {static_cast<QScrollBar*>(&composed), &plain}) {
        bar->setRange(0, 200);
        bar->setPageStep(100);
        bar->setValue(middle);
        bar->show();
    }
    finish();
    PairedTiming timing;
    int step = 1;
    for (auto _ : state) {
        const int value = middle + (step > 0 ? 1 : 0);
        timing.limit([&] {
            plain.setValue(value);
            finish();
        });
        timing.figure([&] {
            composed.setValue(value);
            finish();
        });
        step = -step;
    }
    timing.report(state);
    state.SetLabel(std::string(horizontal ? "horizontal" : "vertical") +
                   (middle == 0 ? ", onto and off the minimum" : ""));
}

// Ctrl+G showing the grid: the whole drawing area painted anew with the lines over the
// picture (the picture itself is not drawn again), against the same paint of the whole
// area without the grid, timed in turn. The grid is hidden again after the clock stops.
void BM_X11GridRepaint(benchmark::State& state) {
    frmMapEdit& view = setup().view();
    view.setGridShown(false);
    finish();
    PaintMeter viewMeter(&setup().editor.picture());
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] {
            setup().editor.picture().showImage();
            finish();
        });
        timing.figure([&] {
            view.toggleGrid();
            finish();
        });
        state.PauseTiming();
        view.toggleGrid();
        finish();
        state.ResumeTiming();
    }
    timing.report(state);
    state.counters["view_px"] =
        static_cast<double>(viewMeter.pixels) / static_cast<double>(state.iterations());
    label(state, "icons, the grid's repaint / the same repaint without it");
}

// The plain widget showing a picture enlarged: each paint draws the part asked for from an
// image of a quarter (a third ...) of the drawing area's size, scaled by the painter
// without smoothing, as a plain Qt program shows a picture at a zoom.
class EnlargingView : public QWidget {
public:
    EnlargingView(const QImage& picture, int scale) : image_(picture), scale_(scale) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(picture.size() * scale);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.scale(scale_, scale_);
        for (const QRect& rect : event->region()) {
            // Every source pixel that the rectangle touches (QPoint's division rounds).
            const QRect source(QPoint(rect.left() / scale_, rect.top() / scale_),
                               QPoint(rect.right() / scale_, rect.bottom() / scale_));
            painter.drawImage(source.topLeft(), image_, source);
        }
    }

private:
    QImage image_;
    int scale_;
};

// A zoom one level in to `percent` (Ctrl++ from the level below), from the input to the
// settled screen, against plain Qt painting the enlarged picture of the same area into a
// widget of the drawing area's size (update() of the whole widget). The view goes back to
// the level below, and to 100 % at the end, with the clock stopped.
void BM_X11ZoomIn(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    frmMapEdit& view = setup().view();
    const ViewZoom target = *ViewZoom::ofPercent(percent);
    const ViewZoom below = target.out();
    view.setZoom(target);
    finish();
    // The picture the view shows at the zoom, at one pixel a map pixel.
    const QImage zoomed = setup().editor.picture().viewImage();
    const QImage unit = zoomed.scaled(zoomed.size() / target.scale(), Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation);
    EnlargingView plain(unit, target.scale());
    plain.move(0, setup().size.height());
    plain.show();
    view.setZoom(below);
    finish();
    PaintMeter viewMeter(&setup().editor.picture());
    PaintMeter plainMeter(&plain);
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] {
            plain.update();
            finish();
        });
        timing.figure([&] {
            view.zoomIn();
            finish();
        });
        state.PauseTiming();
        view.zoomOut();
        finish();
        state.ResumeTiming();
    }
    view.resetZoom();
    finish();
    timing.report(state);
    reportPaints(state, viewMeter, plainMeter);
    label(state, (std::to_string(below.percent()) + " % to " + std::to_string(percent) +
                  " %, icons / plain Qt drawing the enlarged picture")
                     .c_str());
}

} // namespace

BENCHMARK(BM_X11FullRepaint)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X11ScrollOneBlock)->Arg(Column)->Arg(Row)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X11ScrollMovingTheImage)->Arg(Column)->Arg(Row)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X11Drag1000Moves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X11ScrollBarStep)->ArgsProduct({{Column, Row}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X11GridRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X11ZoomIn)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    QApplication app(argc, argv);
    if (!app.nativeInterface<QNativeInterface::QX11Application>()) {
        std::fputs("mapview_x11bench: needs an X server (run it under Xvfb)\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    theSetup = std::make_unique<Setup>();
    benchmark::RunSpecifiedBenchmarks();
    theSetup.reset();
    benchmark::Shutdown();
    return 0;
}
