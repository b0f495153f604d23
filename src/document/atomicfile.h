#pragma once

#include "document/expected.h"

#include <cstdint>
#include <span>
#include <string>

namespace qx {

struct Saved {};

// Replaces the file at `path` with `bytes` so that the file is always whole: the bytes go
// to a temporary file beside it, which is flushed to disk and then renamed over the
// target. On any failure the target keeps its old bytes and the temporary file is removed.
// A new file gets the usual permissions (0666 less the umask); an existing one keeps its.
Expected<Saved> saveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Reads a whole file.
Expected<std::string> readWholeFile(const std::string& path);

} // namespace qx
