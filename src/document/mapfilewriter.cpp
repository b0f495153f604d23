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

// Hands the file's bytes to a sink in pieces, a save's way of writing a map of gigabytes
// without a second copy of it in memory. The bytes gather in a staging buffer of 1 MiB,
// reused for each hand-over: the system's write copies them from the processor's cache
// there, which was faster on the development machine than a write straight from the
// document's gigabytes of nodes (1.3 to 2.0 s against 1.5 to 2.3 s for 1.9 GB written to a
// file in memory). Only a piece too large to share the buffer (the largest map's layer)
// goes as it lies in the document.
class PieceWriter {
public:
    explicit PieceWriter(const ByteSink& sink) : sink_(sink) {
        staging_.reserve(StagingSize);
        pieces_.reserve(MostPieces);
    }

    void text(std::string_view s) { raw(s.data(), s.size()); }
    void u8(std::uint8_t v) { raw(&v, 1); }
    void i16(std::int16_t v) { raw(&v, 2); }
    void i32(std::int32_t v) { raw(&v, 4); }

    // `data` must stay as it is until finish(): it may be handed over as it lies.
    void raw(const void* data, std::size_t size) {
        // Once the sink has refused, the rest of a large map is not copied for nothing;
        // an empty list's data() may be null, which memcpy must not see.
        if (size == 0 || !ok_)
            return;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        if (size >= DirectPiece) {
            addPiece({bytes, size});
            return;
        }
        if (size > StagingSize - staging_.size() ||
            (!stagedPieceOpen_ && pieces_.size() == MostPieces))
            handOver();
        const std::size_t at = staging_.size();
        staging_.insert(staging_.end(), bytes, bytes + size);
        if (stagedPieceOpen_) {
            auto& last = pieces_.back();
            last = {last.data(), last.size() + size};
        } else {
            pieces_.emplace_back(staging_.data() + at, size);
            stagedPieceOpen_ = true;
        }
    }

    // Hands over what is left; false when the sink refused something.
    bool finish() {
        handOver();
        return ok_;
    }

private:
    static constexpr std::size_t StagingSize = 1024 * 1024;
    static constexpr std::size_t DirectPiece = 256 * 1024;
    static constexpr std::size_t MostPieces = 1024;

    void addPiece(std::span<const std::uint8_t> piece) {
        if (pieces_.size() == MostPieces)
            handOver();
        pieces_.push_back(piece);
        stagedPieceOpen_ = false;
    }

    void handOver() {
        if (ok_ && !pieces_.empty())
            ok_ = sink_(pieces_);
        pieces_.clear();
        staging_.clear(); // reserved once, so the staged pieces never move
        stagedPieceOpen_ = false;
    }

    const ByteSink& sink_;
    std::vector<std::uint8_t> staging_;
    std::vector<std::span<const std::uint8_t>> pieces_;
    bool stagedPieceOpen_ = false; // the last piece is the staging buffer's end
    bool ok_ = true;
};

// Appends to a buffer reserved in advance, for the bytes wanted in memory (a recovery
// copy, a test). A buffer sized up front would first be filled with zeros, and appending
// every two-byte field on its own costs a call each, so small fields gather in a staging
// area on the stack and go to the buffer in one copy; the blocks, the texts and the paths
// go straight in.
class VectorWriter {
public:
    explicit VectorWriter(std::size_t size) { bytes_.reserve(size); }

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
    bool finish() {
        flush();
        return true;
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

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
template <typename Writer>
void writeRecord(Writer& out, const SpriteRecord& r, std::span<const PathNode> path) {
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

template <typename Writer>
void writeSprites(Writer& out, const char* tag, std::int64_t length, const SpriteList& list) {
    out.text(tag);
    out.i32(static_cast<std::int32_t>(length));
    out.i16(static_cast<std::int16_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        writeRecord(out, list[i], list.nodes(i));
}

// The checked document's bytes, laid out as `sizes` says, given to `out`.
template <typename Writer>
bool writeBytes(const MapDocument& doc, const MapFileSizes& sizes, Writer& out) {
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

    writeSprites(out, "STPL", sizes.templates, doc.SpriteTemplates);
    writeSprites(out, "SPRT", sizes.activeSprites, doc.ActiveSprites);

    out.text("ROBT");
    out.i32(static_cast<std::int32_t>(sizes.robot));
    for (std::int16_t field : doc.RobotStats.fields)
        out.i16(field);
    return out.finish();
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

Expected<ByteSource> mapFileSource(const MapDocument& doc) {
    // Every size is known before anything is written, so an oversized chunk is refused
    // before a byte goes anywhere.
    if (auto failure = checkSavable(doc))
        return *failure;
    const MapFileSizes sizes = mapFileSizes(doc);
    return ByteSource{static_cast<std::size_t>(sizes.file()), [&doc, sizes](const ByteSink& sink) {
                          PieceWriter out(sink);
                          return writeBytes(doc, sizes, out);
                      }};
}

Expected<std::vector<std::uint8_t>> writeMapFile(const MapDocument& doc) {
    if (auto failure = checkSavable(doc))
        return *failure;
    const MapFileSizes sizes = mapFileSizes(doc);
    try {
        VectorWriter out(static_cast<std::size_t>(sizes.file()));
        writeBytes(doc, sizes, out);
        return out.take();
    } catch (const std::bad_alloc&) {
        return Failure{"There is not enough memory to save the map (" +
                       std::to_string(sizes.file()) + " bytes)."};
    }
}

} // namespace qx
