#pragma once

#include "document/expected.h"
#include "document/mapdocument.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qx {

// The map file: "QXRK" and a four-character version, then tagged chunks (four-character
// tag, i32 payload length, payload), little-endian, no alignment.
namespace mapfile {
inline constexpr const char* NotAMap = "Not a Quarrix Map";
inline constexpr const char* LoadCancelled = "Load cancelled.";
inline constexpr const char* NoMap = "The file holds no map: it has no TMAP chunk.";
} // namespace mapfile

struct ChunkInfo {
    std::string tag;
    std::int32_t length = 0;
    std::int64_t offset = 0; // of the tag
};

struct MapReadOptions {
    // Asked when the file's version is newer than the program's; false cancels the load.
    std::function<bool()> confirmNewerVersion;
    // When set, receives every chunk frame met, in file order.
    std::vector<ChunkInfo>* chunks = nullptr;
};

// Reads a map file on top of `previous`: the sprite lists start empty and every other
// part of the document whose chunk the file lacks keeps its contents from `previous`.
// The result has DirtyFlags 0. On failure `previous` is all there is: nothing of a
// partly read file escapes.
Expected<MapDocument> readMapFile(std::span<const std::uint8_t> bytes, const MapDocument& previous,
                                  const MapReadOptions& options = {});

// The bytes Save writes: the header and the chunks TMAP, MSGS, STPL, SPRT and ROBT. Fails
// when a count does not fit its field (a message over 32767 characters, more than 32767
// records or path nodes).
Expected<std::vector<std::uint8_t>> writeMapFile(const MapDocument& document);

} // namespace qx
