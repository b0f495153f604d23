#pragma once

#include "base/atomicfile.h"
#include "base/expected.h"
#include "document/mapdocument.h"
#include "document/mapfile.h"
#include "subcommand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qxm {

struct LoadedMap {
    qx::MapDocument doc;
    std::vector<qx::ChunkInfo> chunks;
    std::int64_t fileSize = 0;
};

// Opens a map file as a freshly started editor would: read on top of an empty document,
// going on past the newer-version question (as if answered OK) with a note on `err`.
// Failures carry the editor's texts, after the file name: "a.qxm: Not a Quarrix Map".
qx::Expected<LoadedMap> loadMap(const std::string& path, std::ostream& err);

// What may stand for no map where a command takes one: "/dev/null", which git hands over
// for the missing side of an added or deleted file, and, with DevNullOrEmpty, an empty
// file, which git hands a merge driver as the base of a file both branches added.
enum class NoMap { DevNull, DevNullOrEmpty };

// The map at `path` as loadMap reads it, or nothing when `path` stands for no map.
qx::Expected<std::optional<LoadedMap>> loadMapOrNothing(const std::string& path, NoMap noMap,
                                                        std::ostream& err);

// Writes `bytes` to standard output when `path` is empty or "-", else replaces the file
// atomically, the way the editor saves.
qx::Expected<qx::Saved> writeOutput(const std::optional<std::string>& path, std::string_view bytes,
                                    Console& console);

// Prints "qxm: TEXT" on standard error and answers the failure exit status.
int fail(Console& console, const std::string& text);

// dump, build, check, functions and info; render needs Qt and is added by the program.
std::vector<Subcommand> coreSubcommands();

} // namespace qxm
