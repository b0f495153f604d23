#pragma once

#include "document/blockediting.h"
#include "document/commands/editcommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/edithistory.h"
#include "document/qxrked.h"
#include "document/tool.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// The one map document of the editor, its editing state and the map's file path, and the
// only code that changes them. Windows read the state through state() and change it
// through the methods below: the map through edit commands, which the document applies,
// keeps in the undo history and reports, so that every window showing that part catches
// up, whoever made the change; the editing state (the tool, its item, the function code,
// the Options menu's marks, the view size) through its setters, which keep no undo step.
class EditorDocument : public QObject {
    Q_OBJECT

public:
    explicit EditorDocument(QObject* parent = nullptr);

    const qx::Qxrked& state() const { return state_; }
    const qx::MapDocument& map() const { return state_.doc; }
    // The map's file: the name the Open and Save dialogs offer next, which Open, Save and a
    // dropped or recovered file set. A relative name for a map never opened or saved.
    const QString& mapPath() const { return mapPath_; }
    void setMapPath(const QString& path) { mapPath_ = path; }

    // New and Open: `map` is the document from now on, kept in `path`; the history starts
    // again, clean.
    void replaceMap(qx::MapDocument map, const QString& path);

    // Applies an edit as a step of the history, or as part of the newest step while that
    // is still open (a stroke of the mouse, the edits made in a dialog before it closes).
    void push(std::unique_ptr<qx::EditCommand> command);
    // The newest step takes no more: the stroke has ended, or the dialog has closed.
    void endStep();

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();

    // The document was saved, or restored with the changes `flags`: this is where the
    // history is clean.
    void markClean(std::uint16_t flags = 0);
    // A change that is not a step of its own but still counts as unsaved.
    void markDirty(std::uint16_t bits);

    std::uint16_t dirtyFlags() const { return state_.doc.DirtyFlags; }
    const qx::EditHistory& history() const { return history_; }

    // The editing state. The setters report nothing: whoever changes the tool or its item
    // calls notifyToolChanged once done, so that the tool bar shows it once.
    // The tool `tool` becomes current, and the view shows its layer: toolModeChanged asks
    // for a full repaint, whether or not the tool was another one before.
    void setTool(qx::Tool tool);
    void setCurrentItem(std::uint8_t item);
    void setFunctionCode(const qx::FunctionCode& code);
    void setOption(bool qx::EditOptions::*option, bool on);
    // The whole block columns and rows the map view shows.
    void setViewSize(std::uint8_t width, std::uint8_t height);
    // The shape that placing each icon gives its block.
    void setDefaultShapes(const std::array<std::uint8_t, 160>& shapes);
    // The right button's pick-up at block p: the item under it, for the function tool also
    // the code and the Options menu's event marks.
    void pickUp(qx::BlockPosition p);
    // The shape tool takes an item beyond the eight shapes as shape 0, and keeps it as 0
    // once it writes with it: called before the tool writes blocks.
    void resetItemBeyondShapes();
    // The fills of the current tool, from its item reset as above; null where it writes
    // nothing.
    std::unique_ptr<qx::PaintBlocksCommand> floodFill(qx::BlockPosition seed);
    std::unique_ptr<qx::PaintBlocksCommand> rectangleFill(qx::BlockRect rect);
    void notifyToolChanged() { emit toolChanged(); }
    // Ends the placement of a path that can take no more places, as no step: the path
    // stays as it is.
    void endPathPlacement();

signals:
    // What a step, its undo or its redo changed, before the signals of each part below.
    void documentChanged(const qx::DocumentChange& change);
    // A rectangle of blocks, in blocks.
    void blocksChanged(const QRect& blocks);
    void templatesChanged();
    void activeSpritesChanged();
    void messageChanged(int message);
    // A sprite path was opened or closed.
    void pathPlacementChanged(bool placing);
    void toolChanged();
    void toolModeChanged();
    void dirtyFlagsChanged(std::uint16_t flags);
    // The history's clean place moved (a save), whether or not the flags changed with it.
    void cleanPlaceChanged();
    void undoStateChanged();
    // The whole document is new: every window starts again from it.
    void documentReplaced();

private:
    // Emits the signals for what an applied, undone or redone step changed.
    void reportChange(const qx::DocumentChange& change, std::uint16_t flagsBefore,
                      bool placingBefore);

    // Tests set up states through their own fixtures (tests/support/teststate.h).
    friend struct TestState;

    qx::Qxrked state_;
    QString mapPath_;
    qx::EditHistory history_;
};
