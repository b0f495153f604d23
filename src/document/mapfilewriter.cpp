#include "document/mapfile.h"

#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>

namespace qx {

namespace {

// Appends to a buffer reserved in advance. A buffer sized up front would first be filled
// with zeros, and appending every two-byte field on its own costs a call each, so small
// fields gather in a staging area on the stack and go to the buffer in one copy.
class ByteWriter {
public:
    explicit ByteWriter(std::size_t size) { bytes_.reserve(size); }

    void text(std::string_view s) { raw(s.data(), s.size()); }
    void u8(std::uint8_t v) { raw(&v, 1); }
    void i16(std::int16_t v) { raw(&v, 2); }
    void i32(std::int32_t v) { raw(&v, 4); }
    void raw(const void* data, std::size_t size) {
        if (size == 0)
            return; // an empty list's data() may be null, which memcpy must not see
        if (size > staging_.size() - staged_) {
            flush();
            if (size > staging_.size()) {
                append(data, size);
                return;
            }
        }
        std::memcpy(staging_.data() + staged_, data, size);
        staged_ += size;
    }
    std::size_t position() const { return bytes_.size() + staged_; }
    void patchI32(std::size_t at, std::int32_t v) {
        flush();
        std::memcpy(&bytes_[at], &v, 4);
    }
    std::vector<std::uint8_t> take() {
        flush();
        return std::move(bytes_);
    }

private:
    void flush() {
        append(staging_.data(), staged_);
        staged_ = 0;
    }
    void append(const void* data, std::size_t size) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), first, first + size);
    }

    std::vector<std::uint8_t> bytes_;
    std::array<std::uint8_t, 256> staging_;
    std::size_t staged_ = 0;
};

static_assert(std::endian::native == std::endian::little,
              "the writer copies integers, blocks and path nodes as they lie in memory");
static_assert(sizeof(PathNode) == 4, "a path node is stored as X then Y, two i16");

std::int64_t spritesSize(const SpriteList& list) {
    std::int64_t size = 2; // the record count
    for (std::size_t i = 0; i < list.size(); ++i)
        size +=
            list[i].hasNodeStorage ? 15 + 4 * static_cast<std::int64_t>(list.nodes(i).size()) : 7;
    return size;
}

std::optional<Failure> checkCounts(const MapDocument& doc) {
    if (doc.blocks.size() != std::size_t{doc.MapWidth} * doc.MapHeight)
        return Failure{"The map's blocks do not match its size of " + std::to_string(doc.MapWidth) +
                       " x " + std::to_string(doc.MapHeight) + "."};
    for (int i = 0; i < MessageCount; ++i)
        if (doc.MessageTable.length(i) > MaxMessageLength)
            return Failure{"Message " + std::to_string(i) + " is " +
                           std::to_string(doc.MessageTable.length(i)) +
                           " characters long; a message can hold at most 32767."};
    for (const auto* list : {&doc.SpriteTemplates, &doc.ActiveSprites}) {
        const char* what = list == &doc.SpriteTemplates ? "sprite templates" : "active sprites";
        if (list->size() > 32767)
            return Failure{std::string("There are too many ") + what + " to save (at most 32767)."};
        for (std::size_t i = 0; i < list->size(); ++i)
            if (list->nodes(i).size() > 32767)
                return Failure{std::string("A path of the ") + what +
                               " has too many nodes to save (at most 32767)."};
    }
    return std::nullopt;
}

std::optional<Failure> checkChunk(std::int64_t length, const char* part, const char* remedy) {
    if (length <= mapfile::MaxChunkLength)
        return std::nullopt;
    return Failure{std::string("The ") + part + " are too large to save: they take " +
                   std::to_string(length) + " bytes in the map file, which can hold at most " +
                   std::to_string(mapfile::MaxChunkLength) + " for them. " + remedy};
}

template <typename T> void store(std::uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// A record is kind u8, X i16, Y i16 and its path's dimension count i16; a stored path goes
// on with its node count i32, its lower bound i32 and the nodes. The fixed part is laid
// out on the stack and handed to the writer in one piece: handing over each field on its
// own costs more than the field.
void writeRecord(ByteWriter& out, const SpriteRecord& r, std::span<const PathNode> path) {
    std::array<std::uint8_t, 15> head;
    store(&head[0], r.Kind);
    store(&head[1], r.X);
    store(&head[3], r.Y);
    store(&head[5], static_cast<std::int16_t>(r.hasNodeStorage ? 1 : 0));
    if (!r.hasNodeStorage) {
        out.raw(head.data(), 7);
        return;
    }
    store(&head[7], static_cast<std::int32_t>(path.size()));
    store(&head[11], r.nodeLowerBound);
    out.raw(head.data(), head.size());
    out.raw(path.data(), path.size_bytes());
}

void writeSprites(ByteWriter& out, const char* tag, const SpriteList& list) {
    out.text(tag);
    const std::size_t lengthAt = out.position();
    out.i32(0); // patched below, once the records' size is known
    const std::size_t start = out.position();
    out.i16(static_cast<std::int16_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        writeRecord(out, list[i], list.nodes(i));
    out.patchI32(lengthAt, static_cast<std::int32_t>(out.position() - start));
}

// The checked document's bytes, laid out as `sizes` says.
std::vector<std::uint8_t> writeBytes(const MapDocument& doc, const MapFileSizes& sizes) {
    ByteWriter out(static_cast<std::size_t>(sizes.file()));
    out.text("QXRK0001TMAP");
    out.i32(static_cast<std::int32_t>(sizes.blocks));
    out.u8(doc.MapWidth);
    out.u8(doc.MapHeight);
    out.raw(doc.blocks.data(), doc.blocks.size() * sizeof(Block));

    out.text("MSGS");
    const MessageTable& messages = doc.MessageTable;
    out.i32(static_cast<std::int32_t>(sizes.messages));
    for (int i = 0; i < MessageCount; ++i) {
        out.i16(static_cast<std::int16_t>(messages.length(i)));
        out.text(messages[i]);
    }

    writeSprites(out, "STPL", doc.SpriteTemplates);
    writeSprites(out, "SPRT", doc.ActiveSprites);

    out.text("ROBT");
    out.i32(static_cast<std::int32_t>(sizes.robot));
    for (std::int16_t field : doc.RobotStats.fields)
        out.i16(field);
    return out.take();
}

} // namespace

MapFileSizes mapFileSizes(const MapDocument& doc) {
    MapFileSizes sizes;
    sizes.blocks = 2 + 5 * static_cast<std::int64_t>(doc.blocks.size());
    sizes.messages =
        2 * MessageCount + static_cast<std::int64_t>(doc.MessageTable.characters().size());
    sizes.templates = spritesSize(doc.SpriteTemplates);
    sizes.activeSprites = spritesSize(doc.ActiveSprites);
    return sizes;
}

std::optional<Failure> checkChunkSizes(const MapFileSizes& sizes) {
    if (auto failure = checkChunk(sizes.blocks, "blocks", "Make the map smaller."))
        return failure;
    if (auto failure = checkChunk(sizes.messages, "messages", "Shorten some messages."))
        return failure;
    if (auto failure =
            checkChunk(sizes.templates, "sprite templates", "Delete some templates or path nodes."))
        return failure;
    return checkChunk(sizes.activeSprites, "active sprites",
                      "Deactivate some sprites or delete path nodes.");
}

std::optional<Failure> checkSavable(const MapDocument& doc) {
    if (auto failure = checkCounts(doc))
        return failure;
    return checkChunkSizes(mapFileSizes(doc));
}

Expected<std::vector<std::uint8_t>> writeMapFile(const MapDocument& doc) {
    // Every size is known before anything is written, so an oversized chunk is refused
    // without first gathering gigabytes of bytes.
    if (auto failure = checkSavable(doc))
        return *failure;
    const MapFileSizes sizes = mapFileSizes(doc);
    try {
        return writeBytes(doc, sizes);
    } catch (const std::bad_alloc&) {
        return Failure{"There is not enough memory to save the map (" +
                       std::to_string(sizes.file()) + " bytes)."};
    }
}

} // namespace qx
