#pragma once

#include "document/recoveryrecord.h"

#include <QString>
#include <optional>
#include <vector>

// The folder of recovery copies and what is in it. Each editor process keeps one copy, a
// map file named for the process and a side file beside it:
//   $XDG_STATE_HOME/quarrix-mapeditor/recovery/<pid>-<start>.qxm and .qxm.info
// ($XDG_STATE_HOME defaults to ~/.local/state).
namespace recovery {

QString folder();

// This process as its side file names it.
struct ProcessIdentity {
    qint64 pid = 0;
    quint64 start = 0; // clock ticks after boot
    std::string bootId;
};
ProcessIdentity thisProcess();
// Whether the process that wrote `record` still runs: same pid, same start, same boot.
bool writerIsRunning(const qx::RecoveryRecord& record);

struct CopyFiles {
    QString map;
    QString side;
};
// The files of this process's copy; a token tells apart two keepers of one process.
CopyFiles filesFor(const ProcessIdentity& process, const QString& token = {});

// A copy found in the folder: a map copy, its side file, or both.
struct FoundCopy {
    CopyFiles files; // where the two are or would be, one of them perhaps under a claim
    bool hasMap = false;
    bool hasSide = false;
    // Read from the side file; a failure when there is none or it cannot be read.
    qx::Expected<qx::RecoveryRecord> record = qx::Failure{};
    // The side file is of a newer format than this editor reads: a newer editor's copy.
    bool newer = false;
    qint64 mapTime = 0; // the map copy's time of change, seconds since 1970

    // When the copy was written, as far as can be told.
    qint64 writtenAt() const { return record.ok() ? record->writtenAt : mapTime; }
};
// Every copy in the folder whose writer no longer runs and that no running editor has
// claimed, oldest first.
std::vector<FoundCopy> leftCopies();
// Claims the copy for this editor, so that no other one offers it meanwhile; answers false
// when another editor has claimed it first (or it is gone). A claim ends with the copy: it
// is removed or set aside, or, if this editor ends first, another editor takes it over.
bool claim(FoundCopy& copy);

// Renames the copy's files aside with the suffix ".damaged", so that they are kept but never
// offered again. Answers the new name of the map copy, or of the side file when there was
// no map copy.
QString setAside(const CopyFiles& files);
void remove(const CopyFiles& files);

} // namespace recovery
