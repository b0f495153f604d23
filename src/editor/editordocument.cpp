/*
 * Keeps the state and its undo history in step and tells the windows what changed. push, undo and
 * redo note the dirty flags and the path placement, let the history work on state_, then give the
 * change it returns to reportChange, which emits the signals. markClean and markDirty take the
 * flags back from the history, while the setters write state_ directly.
 */
#include "editor/editordocument.h"

#include "document/floodfill.h"
#include "document/rectanglefill.h"

#include <utility>

EditorDocument::EditorDocument(QObject* parent) : QObject(parent) {}

// The flags and the placement are compared with their values from before the step, so their
// signals go out only on a real difference; undoStateChanged follows every step.
void EditorDocument::reportChange(const qx::DocumentChange& change, std::uint16_t flagsBefore,
                                  bool placingBefore) {
    emit documentChanged(change);
    // QRect takes a width and a height: left 2 and right 5 give three columns, 2 to 4, so right
    // and bottom are exclusive.
    if (!change.blocks.empty())
        emit blocksChanged(QRect(change.blocks.left, change.blocks.top,
                                 change.blocks.right - change.blocks.left,
                                 change.blocks.bottom - change.blocks.top));
    if (change.templates)
        emit templatesChanged();
    if (change.activeSprites)
        emit activeSpritesChanged();
    // Message 0 counts as a change; a negative number means none.
    if (change.message >= 0)
        emit messageChanged(change.message);
    if (state_.placingPath() != placingBefore)
        emit pathPlacementChanged(state_.placingPath());
    if (state_.doc.DirtyFlags != flagsBefore)
        emit dirtyFlagsChanged(state_.doc.DirtyFlags);
    emit undoStateChanged();
}

void EditorDocument::replaceMap(qx::MapDocument map, const QString& path) {
    state_.doc = std::move(map);
    mapPath_ = path;
    history_.clear();
    // This must follow the move, which brings in the new map's own flags. The signals wait until
    // map, path, history and flags agree, since their receivers may read any of them.
    state_.doc.DirtyFlags = 0;
    emit documentReplaced();
    emit dirtyFlagsChanged(0);
    emit undoStateChanged();
}

void EditorDocument::push(std::unique_ptr<qx::EditCommand> command) {
    // Both values are read before the history runs, because it changes state_ in place.
    const std::uint16_t flags = state_.doc.DirtyFlags;
    const bool placing = state_.placingPath();
    const qx::DocumentChange change = history_.push(state_, std::move(command));
    reportChange(change, flags, placing);
}

void EditorDocument::endStep() {
    history_.seal();
}

void EditorDocument::undo() {
    if (!history_.canUndo())
        return;
    const std::uint16_t flags = state_.doc.DirtyFlags;
    const bool placing = state_.placingPath();
    reportChange(history_.undo(state_), flags, placing);
}

void EditorDocument::redo() {
    if (!history_.canRedo())
        return;
    const std::uint16_t flags = state_.doc.DirtyFlags;
    const bool placing = state_.placingPath();
    reportChange(history_.redo(state_), flags, placing);
}

void EditorDocument::markClean(std::uint16_t flags) {
    const std::uint16_t before = state_.doc.DirtyFlags;
    // Sealing first keeps a later edit from joining a step that was already there at the save.
    history_.seal();
    history_.markClean(flags);
    state_.doc.DirtyFlags = history_.dirtyFlags();
    if (state_.doc.DirtyFlags != before)
        emit dirtyFlagsChanged(state_.doc.DirtyFlags);
    emit cleanPlaceChanged();
}

void EditorDocument::markDirty(std::uint16_t bits) {
    const std::uint16_t before = state_.doc.DirtyFlags;
    // The bits go through the history because bits set in DirtyFlags alone would be lost at the
    // next copy of the history's flags over it.
    history_.markDirty(bits);
    state_.doc.DirtyFlags = history_.dirtyFlags();
    if (state_.doc.DirtyFlags != before)
        emit dirtyFlagsChanged(state_.doc.DirtyFlags);
}

void EditorDocument::setTool(qx::Tool tool) {
    state_.ToolMode = static_cast<std::uint8_t>(tool);
    emit toolModeChanged();
}

void EditorDocument::setCurrentItem(std::uint8_t item) {
    state_.CurrentItem = item;
}

void EditorDocument::setFunctionCode(const qx::FunctionCode& code) {
    state_.CurrentFunctionCode = code;
}

void EditorDocument::setOption(bool qx::EditOptions::*option, bool on) {
    state_.options.*option = on;
}

void EditorDocument::setViewSize(std::uint8_t width, std::uint8_t height) {
    state_.ViewWidth = width;
    state_.ViewHeight = height;
}

void EditorDocument::setDefaultShapes(const std::array<std::uint8_t, 160>& shapes) {
    state_.DefaultShapes = shapes;
}

void EditorDocument::pickUp(qx::BlockPosition p) {
    qx::pickUp(state_, p);
}

void EditorDocument::resetItemBeyondShapes() {
    qx::resetItemBeyondShapes(state_);
}

// The fill becomes a step only when the caller hands the command to push.
std::unique_ptr<qx::PaintBlocksCommand> EditorDocument::floodFill(qx::BlockPosition seed) {
    return qx::floodFill(state_, seed);
}

std::unique_ptr<qx::PaintBlocksCommand> EditorDocument::rectangleFill(qx::BlockRect rect) {
    return qx::rectangleFill(state_, rect);
}

void EditorDocument::endPathPlacement() {
    if (!state_.placingPath())
        return;
    // Written straight to the state, past the history; with no path open the test above returns
    // first, so a second call emits nothing.
    state_.EditingTemplate = -1;
    emit pathPlacementChanged(false);
}
