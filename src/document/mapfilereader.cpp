#include "document/mapfile.h"
#include "document/qxrked.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <type_traits>

namespace qx {

namespace {

// Reads little-endian fields. A field the file ends before reads as 0 and a text cut
// short keeps the characters present: a truncated file ends the load normally.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= size(); }
    std::int64_t position() const { return pos_; }
    std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t remaining() const { return std::max<std::int64_t>(0, size() - pos_); }

    std::uint8_t u8() { return static_cast<std::uint8_t>(field(1)); }
    std::int16_t i16() { return static_cast<std::int16_t>(field(2)); }
    std::int32_t i32() { return static_cast<std::int32_t>(field(4)); }

    std::string text(std::int64_t count) {
        const auto part = take(static_cast<std::size_t>(std::max<std::int64_t>(0, count)));
        return std::string(reinterpret_cast<const char*>(part.data()), part.size());
    }

    // Copies up to `size` bytes into `out`, leaving the rest of it as it is.
    void copy(void* out, std::size_t size) {
        const auto present = static_cast<std::size_t>(std::min<std::int64_t>(size, remaining()));
        if (present > 0)
            std::memcpy(out, bytes_.data() + pos_, present);
        pos_ += static_cast<std::int64_t>(size);
    }

    // The next `size` bytes as far as the file holds them, and moves past all of them.
    std::span<const std::uint8_t> take(std::size_t size) {
        const auto present = static_cast<std::size_t>(std::min<std::int64_t>(size, remaining()));
        const auto part =
            bytes_.subspan(static_cast<std::size_t>(std::min(pos_, this->size())), present);
        pos_ += static_cast<std::int64_t>(size);
        return part;
    }

    void skip(std::int64_t count) { pos_ = std::min(pos_ + count, size()); }

private:
    std::uint32_t field(int width) {
        std::uint32_t value = 0;
        if (pos_ + width <= size()) // the file and the machine are both little-endian
            std::memcpy(&value, bytes_.data() + pos_, static_cast<std::size_t>(width));
        pos_ += width;
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::int64_t pos_ = 0;
};

constexpr std::int32_t MaxNodes = 32767;

static_assert(std::endian::native == std::endian::little,
              "fields, blocks and path nodes are copied as they lie in the file");
static_assert(sizeof(PathNode) == 4 && std::is_trivially_copyable_v<PathNode>);
static_assert(std::is_trivially_copyable_v<Block> && alignof(Block) == 1);

std::string printableTag(const std::string& tag) {
    std::string out;
    for (char c : tag)
        out.push_back(c >= 32 && c < 127 ? c : '?');
    return out;
}

std::optional<Failure> readBlocks(ByteReader& in, MapDocument& doc) {
    const std::uint8_t width = in.u8();
    const std::uint8_t height = in.u8();
    if (width == 0 || height == 0)
        return Failure{"The map has no room for its blocks: its size is " + std::to_string(width) +
                       " x " + std::to_string(height) + "."};
    const std::size_t count = static_cast<std::size_t>(width) * height;
    const auto present = in.take(count * sizeof(Block));
    if (present.size() < count * sizeof(Block)) {
        // A layer cut short: the blocks the file ends before stay zero.
        doc.resizeLayers(width, height);
        if (!present.empty())
            std::memcpy(doc.blocks.data(), present.data(), present.size());
        return std::nullopt;
    }
    // The whole layer is copied in one go, without zeroing it first: a block is its five
    // bytes as the file stores them, so the library copies the range as bytes.
    const auto* first = reinterpret_cast<const Block*>(present.data());
    doc.MapWidth = width;
    doc.MapHeight = height;
    doc.blocks.assign(first, first + count);
    return std::nullopt;
}

// The messages go into one buffer, reserved once: the file cannot hold more characters
// than it has bytes left, nor a table more than 256 full messages.
std::optional<Failure> readMessages(ByteReader& in, MapDocument& doc) {
    std::string characters;
    characters.reserve(static_cast<std::size_t>(
        std::min<std::int64_t>(in.remaining(), std::int64_t{MessageCount} * MaxMessageLength)));
    MessageTable::Lengths lengths{};
    for (int i = 0; i < MessageCount; ++i) {
        const std::int16_t length = in.i16();
        if (length < 0)
            return Failure{"Message " + std::to_string(i) + " has a negative length (" +
                           std::to_string(length) + ")."};
        const auto part = in.take(static_cast<std::size_t>(length));
        characters.append(reinterpret_cast<const char*>(part.data()), part.size());
        lengths[static_cast<std::size_t>(i)] = part.size();
    }
    doc.MessageTable = MessageTable(std::move(characters), lengths);
    return std::nullopt;
}

Failure recordFailure(const char* what, int index, const std::string& problem) {
    return Failure{std::string("Record ") + std::to_string(index) + " of the " + what + problem};
}

Failure dimensionsFailure(const char* what, int index, std::int16_t dimensions) {
    return recordFailure(what, index,
                         " has a path with " + std::to_string(dimensions) +
                             " dimensions; a path has 0 or 1.");
}

Failure nodeCountFailure(const char* what, int index, std::int32_t count) {
    return recordFailure(what, index,
                         " has " + std::to_string(count) + " path nodes; a path has 0 to 32767.");
}

std::optional<Failure> readRecord(ByteReader& in, SpriteList& list, const char* what, int index) {
    SpriteRecord r;
    r.Kind = in.u8();
    r.X = in.i16();
    r.Y = in.i16();
    const std::int16_t dimensions = in.i16();
    if (dimensions == 0) {
        list.append(r);
        return std::nullopt;
    }
    if (dimensions != 1)
        return dimensionsFailure(what, index, dimensions);
    const std::int32_t count = in.i32();
    if (count < 0 || count > MaxNodes)
        return nodeCountFailure(what, index, count);
    r.hasNodeStorage = true;
    r.nodeLowerBound = in.i32();
    const std::int64_t bytes = std::int64_t{count} * 4;
    if (in.remaining() >= bytes) {
        list.appendStoredPath(r, in.take(static_cast<std::size_t>(bytes)));
        return std::nullopt;
    }
    const auto nodes = list.appendWithNodes(r, static_cast<std::size_t>(count));
    // Nodes lie in the file as X then Y, two i16 each. A path cut short keeps every
    // coordinate the file holds whole, so a last node cut after its X keeps that X; the
    // rest stay zero.
    const std::int64_t wholeFields = std::min(bytes, in.remaining()) / 2 * 2;
    in.copy(nodes.data(), static_cast<std::size_t>(wholeFields));
    in.skip(std::min(in.remaining(), bytes - wholeFields));
    return std::nullopt;
}

std::optional<Failure> readSprites(ByteReader& in, SpriteList& list, const char* what) {
    const std::int16_t count = in.i16();
    if (count < 0)
        return Failure{std::string("The list of ") + what + " has a negative record count (" +
                       std::to_string(count) + ")."};
    // The records are as many as the count says, cut short or not; the nodes cannot be
    // more than the bytes left hold, four to a node, besides a last path cut short.
    list.clear();
    list.reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(in.remaining() / 4));
    for (int i = 0; i < count && !in.atEnd(); ++i)
        if (auto failure = readRecord(in, list, what, i))
            return failure;
    list.resize(static_cast<std::size_t>(count)); // records the file ends before stay zero
    return std::nullopt;
}

void readRobot(ByteReader& in, RobotStats& robot) {
    for (auto& field : robot.fields)
        field = in.i16();
}

std::optional<Failure> checkHeader(ByteReader& in, const MapReadOptions& options) {
    if (in.text(4) != "QXRK")
        return Failure{mapfile::NotAMap};
    const std::string version = in.text(4);
    const char fourth = version.size() == 4 ? version[3] : '\0';
    const int fileVersion = fourth >= '0' && fourth <= '9' ? fourth - '0' : 0;
    if (fileVersion > ProgramVersionNumber && options.confirmNewerVersion &&
        !options.confirmNewerVersion())
        return Failure{mapfile::LoadCancelled};
    return std::nullopt;
}

// The parts of the document that a chunk replaces as a whole; a part whose chunk the file
// lacks is taken from the previous document once the file has been read.
struct ChunksMet {
    bool blocks = false;
    bool messages = false;
    bool robot = false;
};

std::optional<Failure> readChunk(ByteReader& in, const std::string& tag, std::int32_t length,
                                 MapDocument& doc, ChunksMet& met) {
    // The five known chunks are read by their contents; their length field is not used.
    if (tag == "TMAP") {
        met.blocks = true;
        return readBlocks(in, doc);
    }
    if (tag == "MSGS") {
        met.messages = true;
        return readMessages(in, doc);
    }
    if (tag == "STPL")
        return readSprites(in, doc.SpriteTemplates, "sprite templates");
    if (tag == "SPRT")
        return readSprites(in, doc.ActiveSprites, "active sprites");
    if (tag == "ROBT") {
        met.robot = true;
        readRobot(in, doc.RobotStats);
        return std::nullopt;
    }
    if (in.atEnd())
        return std::nullopt;
    if (length < 0)
        return Failure{"The chunk \"" + printableTag(tag) + "\" has a negative length (" +
                       std::to_string(length) + ")."};
    in.skip(length);
    return std::nullopt;
}

// Copying the whole previous document first and overwriting it would copy a large map
// only to throw it away; only the parts the file lacks are copied.
void keepMissingParts(MapDocument& doc, const MapDocument& previous, const ChunksMet& met) {
    if (!met.blocks) {
        doc.MapWidth = previous.MapWidth;
        doc.MapHeight = previous.MapHeight;
        doc.blocks = previous.blocks;
    }
    if (!met.messages)
        doc.MessageTable = previous.MessageTable;
    if (!met.robot)
        doc.RobotStats = previous.RobotStats;
}

} // namespace

Expected<MapDocument> readMapFile(std::span<const std::uint8_t> bytes, const MapDocument& previous,
                                  const MapReadOptions& options) {
    ByteReader in(bytes);
    if (auto failure = checkHeader(in, options))
        return *failure;

    MapDocument doc; // the sprite lists start empty whatever `previous` holds
    ChunksMet met;
    while (!in.atEnd()) {
        const std::int64_t offset = in.position();
        const std::string tag = in.text(4);
        const std::int32_t length = in.i32();
        if (options.chunks)
            options.chunks->push_back(ChunkInfo{tag, length, offset});
        if (auto failure = readChunk(in, tag, length, doc, met))
            return *failure;
    }
    keepMissingParts(doc, previous, met);
    // Without layers there is nothing to edit or draw; a file without a TMAP chunk
    // opened while no map is open would otherwise leave the editor with an empty map.
    if (!doc.hasMap())
        return Failure{mapfile::NoMap};
    doc.DirtyFlags = 0;
    return doc;
}

} // namespace qx
