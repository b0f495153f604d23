#pragma once

#include <QString>

class frmMain;
class RecoveryKeeper;

namespace recovery {

// At start, offers each recovery copy left by an editor that no longer runs, oldest first,
// each claimed first so that no other editor offers it too: Yes makes it the document,
// with its unsaved changes and its map's file name, No removes it. A copy that does not
// match its side file or cannot be read is reported and set aside; one without a side
// file is offered as an unknown map; one of a newer editor is left alone with a line that
// says so. Once a copy has been taken, the others wait for the next start, since the
// editor holds one map. Temporary files of killed copy writers are removed first. Answers
// whether a copy was taken.
bool offerLeftCopies(frmMain& main, RecoveryKeeper& keeper);

// The question for a copy of the map at `mapPath` (empty for a new map) written at
// `writtenAt`, seconds since 1970.
QString recoverQuestion(const QString& mapPath, qint64 writtenAt);

} // namespace recovery
