// Moving a node of a 32767-node path with Shift and a drag, in the editor on the offscreen
// platform with the largest map and the view laid out to 120 x 68 blocks, in the sprite
// layer. The path snakes through the map's upper half, one block a node. Each iteration
// times, in turn: one drag that moves the node by one block (press, move, release, each
// repaint delivered), and a full repaint of the view.

#include "bencheditor.h"
#include "guibenchmain.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

std::unique_ptr<BenchEditor> theEditor;
BenchEditor& editor() {
    return *theEditor;
}

constexpr int MiddleH = 60;
constexpr int MiddleV = 60;
constexpr int Nodes = 32767;
constexpr int NodeRow = 70; // map row of the node moved; its column is NodeColumn
constexpr int NodeColumn = 100;

// Node k of the snake: along row k / 255, left to right on even rows.
qx::PathNode snakeNode(int k) {
    const int row = k / 255;
    const int column = row % 2 == 0 ? k % 255 : 254 - k % 255;
    return {static_cast<std::int16_t>(column * 16), static_cast<std::int16_t>(row * 16)};
}

void setUpPath() {
    qx::Qxrked& state = editor().setUp();
    std::vector<qx::PathNode> path;
    for (int k = 0; k < Nodes; ++k)
        path.push_back(snakeNode(k));
    qx::SpriteRecord platform;
    platform.Kind = 2;
    platform.hasNodeStorage = true;
    state.doc.SpriteTemplates.clear();
    state.doc.SpriteTemplates.append(platform, path);
    editor().main.document().setTool(qx::Tool::Sprites);
    editor().view().HScroll->setValue(MiddleH);
    editor().view().VScroll->setValue(MiddleV);
    editor().view().refresh();
    BenchEditor::deliverPendingEvents();
}

void shiftMouse(QEvent::Type type, QPoint mapBlock, Qt::MouseButton button,
                Qt::MouseButtons buttons) {
    const QPointF local((mapBlock.x() - MiddleH) * 16 + 8 + MapPicture::BorderWidth,
                        (mapBlock.y() - MiddleV) * 16 + 8 + MapPicture::BorderWidth);
    QMouseEvent event(type, local, editor().picture().mapToGlobal(local), button, buttons,
                      Qt::ShiftModifier);
    QCoreApplication::sendEvent(&editor().picture(), &event);
    BenchEditor::deliverPendingEvents();
}

// Moves the node from `from` to the block below or above it.
void dragNode(QPoint from, QPoint to) {
    shiftMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    shiftMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    shiftMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

using Seconds = std::chrono::duration<double>;
template <typename Work> Seconds timed(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

// ratio: one drag of one block against a full repaint of the view (target <= 0.5).
void BM_PairedMoveNode(benchmark::State& state) {
    setUpPath();
    const int node = NodeRow * 255 + NodeColumn;
    if (snakeNode(node).X != NodeColumn * 16)
        state.SkipWithError("the node is not where the benchmark looks for it");
    Seconds move{0}, repaint{0};
    QPoint at(NodeColumn, NodeRow);
    for (auto _ : state) {
        const QPoint to(at.x(), at.y() == NodeRow ? NodeRow + 1 : NodeRow);
        move += timed([&] { dragNode(at, to); });
        at = to;
        repaint += timed([] {
            editor().view().refresh();
            BenchEditor::deliverPendingEvents();
        });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["move_ms"] = move.count() * 1e3 / n;
    state.counters["repaint_ms"] = repaint.count() * 1e3 / n;
    state.counters["ratio"] = move / repaint;
    state.counters["node_x"] = editor().state.doc.SpriteTemplates.nodes(0)[node].X / 16;
    state.SetLabel(move / repaint <= 0.5 ? "target ratio <= 0.5: met"
                                         : "target ratio <= 0.5: missed");
}

} // namespace

BENCHMARK(BM_PairedMoveNode)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv, [] { theEditor = std::make_unique<BenchEditor>(); }, [] { theEditor.reset(); });
}
