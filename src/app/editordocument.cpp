#include "app/editordocument.h"

#include <utility>

EditorDocument::EditorDocument(qx::Qxrked& state, QObject* parent)
    : QObject(parent), state_(state) {}

void EditorDocument::announce(const qx::DocumentChange& change, std::uint16_t flagsBefore,
                              bool placingBefore) {
    if (!change.blocks.empty())
        emit blocksChanged(QRect(change.blocks.left, change.blocks.top,
                                 change.blocks.right - change.blocks.left,
                                 change.blocks.bottom - change.blocks.top));
    if (change.templates)
        emit templatesChanged();
    if (change.activeSprites)
        emit activeSpritesChanged();
    if (change.message >= 0)
        emit messageChanged(change.message);
    if (change.robotStats)
        emit robotStatsChanged();
    if (state_.placingPath() != placingBefore)
        emit pathPlacementChanged(state_.placingPath());
    if (state_.doc.DirtyFlags != flagsBefore)
        emit dirtyFlagsChanged(state_.doc.DirtyFlags);
    emit undoStateChanged();
}

void EditorDocument::push(std::unique_ptr<qx::EditCommand> command) {
    const std::uint16_t flags = state_.doc.DirtyFlags;
    const bool placing = state_.placingPath();
    const qx::DocumentChange change = history_.push(state_, std::move(command));
    announce(change, flags, placing);
}

void EditorDocument::endStep() {
    history_.seal();
}

void EditorDocument::undo() {
    if (!history_.canUndo())
        return;
    const std::uint16_t flags = state_.doc.DirtyFlags;
    const bool placing = state_.placingPath();
    announce(history_.undo(state_), flags, placing);
}

void EditorDocument::redo() {
    if (!history_.canRedo())
        return;
    const std::uint16_t flags = state_.doc.DirtyFlags;
    const bool placing = state_.placingPath();
    announce(history_.redo(state_), flags, placing);
}

void EditorDocument::replaced() {
    history_.clear();
    state_.doc.DirtyFlags = 0;
    emit documentReplaced();
    emit dirtyFlagsChanged(0);
    emit undoStateChanged();
}

void EditorDocument::markClean(std::uint16_t flags) {
    const std::uint16_t before = state_.doc.DirtyFlags;
    history_.seal();
    history_.markClean(flags);
    state_.doc.DirtyFlags = history_.dirtyFlags();
    if (state_.doc.DirtyFlags != before)
        emit dirtyFlagsChanged(state_.doc.DirtyFlags);
}

void EditorDocument::markDirty(std::uint16_t bits) {
    const std::uint16_t before = state_.doc.DirtyFlags;
    history_.markDirty(bits);
    state_.doc.DirtyFlags = history_.dirtyFlags();
    if (state_.doc.DirtyFlags != before)
        emit dirtyFlagsChanged(state_.doc.DirtyFlags);
}

void EditorDocument::endPathPlacement() {
    if (!state_.placingPath())
        return;
    state_.EditingTemplate = -1;
    emit pathPlacementChanged(false);
}
