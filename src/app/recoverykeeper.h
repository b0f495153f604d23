#pragma once

#include "app/recoverystore.h"
#include "app/recoverywriter.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class EditorDocument;
class Prompter;
namespace qx {
struct MapDocument;
}

// Keeps a recovery copy of the editor's document while it has unsaved changes, so that a
// crash or a kill loses at most the last few seconds: the copy is written once the user
// has paused for a moment after an edit, and at least every half minute while the edits go
// on; it is removed when the document is clean again (Save, New, Open, undo back to the
// save) and when the program ends normally, after the user has agreed to drop the changes.
// It never touches the user's map file.
class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int PauseMs = 2000;
    static constexpr int LongestMs = 30000;

    // The copy records the document's map path when it is absolute. `token` tells apart
    // the copies of two keepers in one process (tests).
    RecoveryKeeper(EditorDocument& document, Prompter& prompter, const QString& token = {},
                   QObject* parent = nullptr);
    // The program ends normally: the copy is no longer needed.
    ~RecoveryKeeper() override;

    const recovery::CopyFiles& files() const { return files_; }
    void setIntervals(int pauseMs, int longestMs);

    // Writes the copy at once when there is something to keep.
    void writeNow();
    // Waits for the copy's files to be as the last request left them; reports a failure
    // and answers false if they could not be.
    bool flush();

private:
    void onEdited();
    void onDirtyFlagsChanged(std::uint16_t flags);
    void onPathPlacementChanged(bool placing);
    void schedule();
    void write(const qx::MapDocument& map, std::uint16_t flags);
    void reportFailure();
    // Tells of a failure once a session; answers whether there was one.
    bool report(const std::optional<std::string>& failure);

    EditorDocument& document_;
    Prompter& prompter_;
    const recovery::ProcessIdentity process_;
    const recovery::CopyFiles files_;
    QTimer pause_;
    QTimer longest_;
    // DirtyFlags as they were before the sprite path being placed began.
    std::uint16_t flagsOutsidePath_ = 0;
    bool failureReported_ = false;
    std::unique_ptr<RecoveryWriter> writer_; // last: its thread ends before the rest goes
};
