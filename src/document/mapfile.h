#pragma once

#include "base/bytesource.h"
#include "base/expected.h"
#include "document/mapdocument.h"

#include <cstdint>
#include <functional>
#include <optional>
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

// The payload lengths of the chunks Save writes, counted in 64 bits: a chunk's length field
// is an i32, so a payload over 2^31 - 1 bytes cannot be told to a reader that skips
// chunks by their lengths.
struct MapFileSizes {
    std::int64_t blocks = 0;        // TMAP
    std::int64_t messages = 0;      // MSGS
    std::int64_t templates = 0;     // STPL
    std::int64_t activeSprites = 0; // SPRT
    std::int64_t robot = 46;        // ROBT

    // The header, five chunk frames and their payloads.
    std::int64_t file() const {
        return 8 + 5 * 8 + blocks + messages + templates + activeSprites + robot;
    }
};

namespace mapfile {
inline constexpr std::int64_t MaxChunkLength = 2147483647; // what the i32 length field holds
}

// The sizes Save would write for `document`, computed from its counts alone.
MapFileSizes mapFileSizes(const MapDocument& document);

// The first chunk too long for its length field, as the text Save fails with; it names the
// part of the map that is too large.
std::optional<Failure> checkChunkSizes(const MapFileSizes& sizes);

// Everything Save refuses, checked before a byte is written: a count that does not fit its
// field (a message over 32767 characters, more than 32767 records or path nodes) or a
// chunk longer than its length field can say.
std::optional<Failure> checkSavable(const MapDocument& document);

// The bytes Save writes, handed out in pieces as they are made, most of them pieces of
// the document itself: a save writes them to disk without gathering them first. Fails
// with the text of checkSavable. The source refers to `document`, which must stay as it
// is while the source is used.
Expected<ByteSource> mapFileSource(const MapDocument& document);

// The bytes Save writes: the header and the chunks TMAP, MSGS, STPL, SPRT and ROBT. Fails
// with the text of checkSavable, or when there is no memory for the bytes.
Expected<std::vector<std::uint8_t>> writeMapFile(const MapDocument& document);

} // namespace qx
