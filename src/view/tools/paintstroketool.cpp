#include "view/tools/paintstroketool.h"

#include "document/commands/paintblockscommand.h"
#include "editor/editordocument.h"
#include "render/linewalk.h"
#include "view/tools/maptoolcontext.h"

#include <memory>

bool PaintStrokeTool::takesPress(const Pointer& pointer) const {
    return pointer.button == Qt::LeftButton &&
           (tool() == qx::Tool::Icons || tool() == qx::Tool::Shapes ||
            tool() == qx::Tool::Functions);
}

bool PaintStrokeTool::press(const Pointer& pointer) {
    const qx::BlockPosition p = inMap(pointer.block);
    paint(p);
    last_ = p;
    lastWritten_ = true;
    return true;
}

bool PaintStrokeTool::move(const Pointer& pointer) {
    const qx::BlockPosition to = inMap(pointer.block);
    if (!last_) {
        paint(to);
    } else {
        const LineWalk line(QPoint(last_->x, last_->y), QPoint(to.x, to.y));
        const int first = line.steps() == 0 || !lastWritten_ ? 0 : 1;
        for (int i = first; i <= line.steps(); ++i) {
            const QPoint p = line.point(i);
            paint({p.x(), p.y()});
        }
    }
    last_ = to;
    lastWritten_ = true;
    return false;
}

void PaintStrokeTool::release(const Pointer&) {
    last_.reset();
}

void PaintStrokeTool::cancel() {
    last_.reset();
}

// A scroll moves the map under a pointer that stays put: the line goes on from the block
// now under the pointer, not across the blocks between it and the one written before the
// scroll, which the pointer never crossed.
void PaintStrokeTool::scrolled() {
    if (!last_)
        return;
    last_ = inMap(context().pointerBlock());
    lastWritten_ = false;
}

void PaintStrokeTool::paint(qx::BlockPosition p) {
    // A block of another map (the drag began before the map was replaced) is not written.
    if (!state().doc.contains(p.x, p.y))
        return;
    document().resetItemBeyondShapes();
    // Nothing is written, and nothing needs drawing, with the function tool before a
    // function has been chosen. A block that keeps its bytes is still written: the tool
    // sets its part's bit all the same. The document's blocksChanged draws it.
    if (const qx::ToolWriter* write = ink())
        document().push(std::make_unique<qx::PaintBlocksCommand>(
            p.x, p.y, (*write)(state().doc.block(p.x, p.y)), write->dirtyBit()));
}

const qx::ToolWriter* PaintStrokeTool::ink() {
    const qx::Qxrked& s = state();
    const bool same =
        inkSource_ && inkSource_->toolMode == s.ToolMode && inkSource_->item == s.CurrentItem &&
        inkSource_->functionCode == s.CurrentFunctionCode && inkSource_->options == s.options;
    if (!same) {
        inkSource_ = InkSource{s.ToolMode, s.CurrentItem, s.CurrentFunctionCode, s.options};
        ink_ = qx::ToolWriter::forTool(s);
    }
    return ink_ ? &*ink_ : nullptr;
}
