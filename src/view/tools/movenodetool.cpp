/*
 * Drags a sprite template's start or path node from block to block. takesPress and press both find
 * the place with placeAt, and dragged_ then holds it by index while moveTo pushes a command for
 * each move to another block. The step is closed at the press and again in endDrag, so the moves
 * between form a step of their own. Repainting is done here, from the blocks that reach gives
 * before and after each move.
 */
#include "view/tools/movenodetool.h"

#include "document/commands/movenodecommand.h"
#include "document/spritelist.h"
#include "document/spriteplacename.h"
#include "editor/editordocument.h"
#include "render/blockrenderer.h"
#include "view/tools/maptoolcontext.h"

#include <memory>

namespace {

constexpr int Block = BlockRenderer::BlockSize;

// Integer division drops the position within the block, so pixels Block and Block + 1 both give
// block 1.
qx::BlockPosition blockOfPixel(int x, int y) {
    return {x / Block, y / Block};
}

} // namespace

// The modifiers must be Shift alone: with Ctrl or Alt added the press is left to other tools, as
// is a press on a block without a place.
bool MoveNodeTool::takesPress(const Pointer& pointer) const {
    return pointer.button == Qt::LeftButton && tool() == qx::Tool::Sprites &&
           (pointer.modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
               Modifier &&
           !state().placingPath() && placeAt(pointer.block).has_value();
}

std::optional<MoveNodeTool::Place> MoveNodeTool::placeAt(qx::BlockPosition p) const {
    const qx::SpriteList& templates = state().doc.SpriteTemplates;
    // Testing before decrementing lets the unsigned index count down to 0 without wrapping: size 3
    // visits 2, 1, 0.
    for (std::size_t t = templates.size(); t-- > 0;) {
        const auto nodes = templates.nodes(t);
        for (std::size_t k = nodes.size(); k-- > 0;)
            if (blockOfPixel(nodes[k].X, nodes[k].Y) == p)
                return Place{t, k};
        if (blockOfPixel(templates[t].X, templates[t].Y) == p)
            return Place{t, std::nullopt};
    }
    return std::nullopt;
}

// The place must still exist in the list; the indices are not checked here.
qx::BlockPosition MoveNodeTool::blockOf(const Place& place) const {
    const qx::SpriteList& templates = state().doc.SpriteTemplates;
    if (!place.node)
        return blockOfPixel(templates[place.templateIndex].X, templates[place.templateIndex].Y);
    const qx::PathNode n = templates.nodes(place.templateIndex)[*place.node];
    return blockOfPixel(n.X, n.Y);
}

qx::BlockRect MoveNodeTool::reach(const Place& place) const {
    const qx::SpriteList& templates = state().doc.SpriteTemplates;
    const auto nodes = templates.nodes(place.templateIndex);
    const qx::SpriteRecord& record = templates[place.templateIndex];
    // The path runs from the start through the nodes: the places before and after.
    const auto placeBlock = [&](std::ptrdiff_t k) {
        return k < 0 ? blockOfPixel(record.X, record.Y)
                     : blockOfPixel(nodes[static_cast<std::size_t>(k)].X,
                                    nodes[static_cast<std::size_t>(k)].Y);
    };
    // The start counts as -1, just before node 0, so that its neighbours are found the same way as
    // a node's.
    const std::ptrdiff_t at = place.node ? static_cast<std::ptrdiff_t>(*place.node) : -1;
    qx::BlockRect blocks;
    // Neighbours off either end are skipped. With two nodes, node 1 takes places 0 and 1, and the
    // start (-1) takes -1 and 0.
    for (std::ptrdiff_t k = at - 1; k <= at + 1; ++k)
        if (k >= -1 && k < static_cast<std::ptrdiff_t>(nodes.size())) {
            const qx::BlockPosition b = placeBlock(k);
            blocks = blocks.including(b.x, b.y);
        }
    // Lines and pictures reach a block past their places.
    return {blocks.left - 1, blocks.top - 1, blocks.right + 1, blocks.bottom + 1};
}

bool MoveNodeTool::press(const Pointer& pointer) {
    dragged_ = placeAt(pointer.block);
    // Closes any step still open, so that the drag's moves do not join an earlier edit.
    document().endStep();
    context().showModifierHint(pointer.modifiers);
    return dragged_.has_value();
}

bool MoveNodeTool::move(const Pointer& pointer) {
    if (dragged_)
        moveTo(inMap(pointer.block));
    // True even when nothing is dragged, so a move with both buttons held does not reach the right
    // button's tool.
    return true;
}

// Only the blocks the place's drawing covered and covers now are drawn again.
void MoveNodeTool::moveTo(qx::BlockPosition p) {
    if (!dragged_ || blockOf(*dragged_) == p ||
        dragged_->templateIndex >= state().doc.SpriteTemplates.size())
        return;
    // Has to be taken before the push, as reach reads the list as it stands and the old position
    // is then gone.
    const qx::BlockRect before = reach(*dragged_);
    context().holdTemplateRepaint(true);
    // The place lands on the block's top left pixel, whatever its offset was before. The product
    // must fit 16 bits; the callers pass p through inMap, which keeps it within the map.
    const qx::PathNode place{static_cast<std::int16_t>(p.x * Block),
                             static_cast<std::int16_t>(p.y * Block)};
    document().push(
        std::make_unique<qx::MoveNodeCommand>(dragged_->templateIndex, dragged_->node, place));
    context().holdTemplateRepaint(false);
    // Covers both the old and the new drawing, because the full repaint was held off during the
    // push.
    context().paintBlocks(before.united(reach(*dragged_)));
    context().showModifierHint(context().pointerModifiers());
}

void MoveNodeTool::release(const Pointer& pointer) {
    // Catches a release on a block that no move reported, and must come before endDrag forgets the
    // place.
    moveTo(inMap(pointer.block));
    endDrag();
}

// Moves already pushed stay in the document; only the drag and its step end.
void MoveNodeTool::cancel() {
    endDrag();
}

// Only forgets the place: unlike endDrag, it neither ends a step nor refreshes the hint.
void MoveNodeTool::clear() {
    dragged_.reset();
}

void MoveNodeTool::endDrag() {
    // Reset before the hint is refreshed, so that hint no longer names the moved place.
    dragged_.reset();
    document().endStep();
    context().showModifierHint(context().pointerModifiers());
}

// While dragging, the tool bar names the place that moves; before, Shift says what a drag
// does.
QString MoveNodeTool::hint(Qt::KeyboardModifiers modifiers) const {
    // The index is checked against the list's size, since the list may have become shorter while
    // the place was held.
    if (!dragged_ || dragged_->templateIndex >= state().doc.SpriteTemplates.size()) {
        const bool shiftOnly =
            (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Modifier;
        return shiftOnly && tool() == qx::Tool::Sprites && !state().placingPath()
                   ? QStringLiteral("Drag a start or node: move it")
                   : QString();
    }
    return QString::fromStdString(
        qx::spritePlaceName(state().doc.SpriteTemplates, dragged_->templateIndex, dragged_->node));
}
