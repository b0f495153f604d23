#pragma once

#include "base/bytesource.h"
#include "base/expected.h"
#include "base/filebytes.h"

#include <cstdint>
#include <span>
#include <string>

namespace qx {

struct Saved {};

// The permissions of a file a save creates: the usual ones (0666 less the umask), or read
// and write for the user alone (0600), as for state that is nobody else's.
enum class NewFilePermissions { Usual, UserOnly };

// Replaces the file at `path` with `bytes` so that the file is always whole: the bytes go
// to a temporary file beside it, which is flushed to disk, given the old file's
// permissions, owner and group (as far as the user may set them) and renamed over it;
// then the folder is flushed, so that a save reported as done survives a power cut. On
// any failure the target keeps its old bytes and the temporary file is removed.
//
// What the user's file is stays so: a symbolic link is followed and the file it names is
// replaced, the link stays; a file the user may not write is not replaced; a file in a
// folder that takes no new file is written in place, and if the new bytes cannot all be
// written its old ones, held in memory, are written back. Something that is not a regular
// file (a folder, a device, a pipe) is never replaced.
// A new file gets the permissions asked for.
//
// The temporary file is hidden and named for the target and the process,
// ".NAME.quarrix-PID-XXXXXX", so that one a killed save left behind is known for the
// editor's; a save removes those of its target whose process no longer runs.
Expected<Saved> saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                   NewFilePermissions permissions = NewFilePermissions::Usual);
// The same for bytes handed over in pieces, written as they come in few large writes.
Expected<Saved> saveFileAtomically(const std::string& path, const ByteSource& contents,
                                   NewFilePermissions permissions = NewFilePermissions::Usual);

// Removes the temporary files of saves of any file in `folder` whose process no longer
// runs: what saves killed in the middle left there.
void removeLeftoverTemporaryFiles(const std::string& folder);

// Reads a whole regular file by its size, in one pass into one buffer. Refuses before
// reading anything that is not a regular file (a folder, a device such as /dev/zero, a
// pipe, which would never end or would block), and fails with a message when the memory
// for the file cannot be had.
Expected<FileBytes> readWholeFile(const std::string& path);

} // namespace qx
