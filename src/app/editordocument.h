#pragma once

#include "document/commands/editcommand.h"
#include "document/edithistory.h"
#include "document/qxrked.h"

#include <QObject>
#include <QRect>
#include <cstdint>
#include <memory>

// The one map document of the editor and its editing state, and the only code that
// changes them. Windows read the state directly and change it through edit commands; the
// document applies each, keeps it in the undo history and tells what changed, so that
// every window showing that part catches up, whoever made the change.
class EditorDocument : public QObject {
    Q_OBJECT

public:
    explicit EditorDocument(qx::Qxrked& state, QObject* parent = nullptr);

    const qx::Qxrked& state() const { return state_; }
    const qx::MapDocument& map() const { return state_.doc; }
    // The editing state that no step of the history holds: the tool, its item, the
    // function code and the Options menu's marks. Callers that change it say so with
    // notifyToolChanged.
    qx::Qxrked& editingState() { return state_; }

    // Applies an edit as a step of the history, or as part of the newest step while that
    // is still open (a stroke of the mouse, a visit to a dialog).
    void push(std::unique_ptr<qx::EditCommand> command);
    // The newest step takes no more: the stroke or the visit has ended.
    void endStep();

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();

    // The document was replaced by New or Open: the history starts again, clean.
    void replaced();
    // The document was saved, or restored with the changes `flags`: this is where the
    // history is clean.
    void markClean(std::uint16_t flags = 0);
    // A change that is not a step of its own but still counts as unsaved.
    void markDirty(std::uint16_t bits);

    std::uint16_t dirtyFlags() const { return state_.doc.DirtyFlags; }
    const qx::EditHistory& history() const { return history_; }

    void notifyToolChanged() { emit toolChanged(); }
    // Ends the placement of a path that can take no more places, as no step: the path
    // stays as it is.
    void endPathPlacement();

signals:
    // A rectangle of blocks, in blocks.
    void blocksChanged(const QRect& blocks);
    void templatesChanged();
    void activeSpritesChanged();
    void messageChanged(int message);
    void robotStatsChanged();
    // A sprite path was opened or closed.
    void pathPlacementChanged(bool placing);
    void toolChanged();
    void dirtyFlagsChanged(std::uint16_t flags);
    void undoStateChanged();
    // The whole document is new: every window starts again from it.
    void documentReplaced();

private:
    void announce(const qx::DocumentChange& change, std::uint16_t flagsBefore, bool placingBefore);

    qx::Qxrked& state_;
    qx::EditHistory history_;
};
