#include "document/blockregion.h"

#include "document/blockediting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace qx {

namespace {

constexpr std::array<std::uint8_t, 4> Magic = {'Q', 'X', 'B', 'R'};
constexpr std::size_t MaxCount = 32767; // as many templates or path nodes as a map file holds
constexpr std::size_t TemplateHeaderSize = 1 + 2 + 2 + 1 + 4 + 2;
constexpr std::size_t NodeSize = 4;

static_assert(std::endian::native == std::endian::little,
              "fields and blocks are copied as they lie in the serialised form");

class RegionWriter {
public:
    void u8(std::uint8_t v) { raw(&v, 1); }
    void u16(std::uint16_t v) { raw(&v, 2); }
    void i16(std::int16_t v) { raw(&v, 2); }
    void i32(std::int32_t v) { raw(&v, 4); }
    void raw(const void* data, std::size_t size) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), first, first + size);
    }
    void reserve(std::size_t size) { bytes_.reserve(size); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads little-endian fields. A field past the end fails, and so does every field after
// it, so that a smaller field cannot be read from where a larger one did not fit.
class RegionReader {
public:
    explicit RegionReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool take(void* out, std::size_t size) {
        if (size > remaining()) {
            pos_ = bytes_.size();
            return false;
        }
        if (size > 0)
            std::memcpy(out, bytes_.data() + pos_, size);
        pos_ += size;
        return true;
    }
    template <typename T> std::optional<T> field() {
        T value{};
        if (!take(&value, sizeof(T)))
            return std::nullopt;
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

Failure damaged(const std::string& why) {
    return Failure{"The copied blocks cannot be pasted: " + why};
}

bool startsIn(const SpriteRecord& r, BlockRect rect) {
    return r.column() >= rect.left && r.column() < rect.right && r.row() >= rect.top &&
           r.row() < rect.bottom;
}

void writeTemplate(RegionWriter& out, const SpriteRecord& r, std::span<const PathNode> path) {
    out.u8(r.Kind);
    out.i16(r.X);
    out.i16(r.Y);
    out.u8(r.hasNodeStorage ? 1 : 0);
    out.i32(r.nodeLowerBound);
    out.u16(static_cast<std::uint16_t>(path.size()));
    out.raw(path.data(), path.size_bytes());
}

// One template and its path, appended to `templates`; a failure's text otherwise.
std::optional<Failure> readTemplate(RegionReader& in, SpriteList& templates) {
    SpriteRecord r;
    const auto kind = in.field<std::uint8_t>();
    const auto x = in.field<std::int16_t>();
    const auto y = in.field<std::int16_t>();
    const auto storage = in.field<std::uint8_t>();
    const auto lowerBound = in.field<std::int32_t>();
    const auto nodeCount = in.field<std::uint16_t>();
    if (!nodeCount)
        return damaged("a template is cut short.");
    if (*storage > 1)
        return damaged("a template's node storage mark is neither 0 nor 1.");
    if (*nodeCount > MaxCount || (*storage == 0 && *nodeCount > 0))
        return damaged("a template has a path it cannot hold.");
    if (static_cast<std::size_t>(*nodeCount) * NodeSize > in.remaining())
        return damaged("a template's path is cut short.");
    r.Kind = *kind;
    r.X = *x;
    r.Y = *y;
    r.hasNodeStorage = *storage == 1;
    r.nodeLowerBound = *lowerBound;
    const auto nodes = templates.appendWithNodes(r, *nodeCount);
    in.take(nodes.data(), nodes.size_bytes());
    return std::nullopt;
}

// Everything but the source; the number of templates written.
std::size_t writeForm(RegionWriter& out, const BlockRegion& region, std::uint16_t version) {
    const SpriteList& templates = region.templates();
    const auto blocks = static_cast<std::size_t>(region.width()) * region.height();
    out.reserve(Magic.size() + 6 + blocks * sizeof(Block) + templates.size() * TemplateHeaderSize);
    out.raw(Magic.data(), Magic.size());
    out.u16(version);
    out.u8(static_cast<std::uint8_t>(region.width()));
    out.u8(static_cast<std::uint8_t>(region.height()));
    if (blocks > 0)
        out.raw(&region.block(0, 0), blocks * sizeof(Block));
    // A region is copied from a map, which holds no more templates than this; a region
    // built otherwise is cut to what the reader takes.
    const std::size_t count = std::min(templates.size(), MaxCount);
    out.u16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const auto path = templates.nodes(i);
        writeTemplate(out, templates[i], path.first(std::min(path.size(), MaxCount)));
    }
    return count;
}

// The source after the last template of the form with it: the origin and one ascending
// number below the map's limit for each template.
Expected<BlockRegion::Source> readSource(RegionReader& in, std::size_t templates) {
    BlockRegion::Source source;
    const auto column = in.field<std::uint8_t>();
    const auto row = in.field<std::uint8_t>();
    if (!row || in.remaining() != templates * 2)
        return damaged("their source is cut short or too long.");
    source.origin = {*column, *row};
    source.templateNumbers.reserve(templates);
    for (std::size_t i = 0; i < templates; ++i) {
        const std::uint16_t number = *in.field<std::uint16_t>();
        if (number >= MaxCount ||
            (!source.templateNumbers.empty() && number <= source.templateNumbers.back()))
            return damaged("their templates' numbers on the source map are out of order.");
        source.templateNumbers.push_back(number);
    }
    return source;
}

} // namespace

std::int16_t movedPosition(std::int32_t position, std::int32_t by) {
    constexpr std::int32_t low = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::clamp(position + by, low, high));
}

std::vector<std::size_t> BlockRegion::templatesStartingIn(const SpriteList& templates,
                                                          BlockRect rect) {
    std::vector<std::size_t> inside;
    for (std::size_t i = 0; i < templates.size(); ++i)
        if (startsIn(templates[i], rect))
            inside.push_back(i);
    return inside;
}

BlockRegion BlockRegion::copy(const MapDocument& doc, BlockRect rect) {
    rect = clipToMap(doc, rect);
    BlockRegion region;
    if (rect.empty())
        return region;
    region.source_ = Source{{rect.left, rect.top}, {}};
    region.width_ = static_cast<std::uint8_t>(rect.right - rect.left);
    region.height_ = static_cast<std::uint8_t>(rect.bottom - rect.top);
    region.blocks_.reserve(static_cast<std::size_t>(region.width_) * region.height_);
    for (int y = rect.top; y < rect.bottom; ++y) {
        const Block* row = &doc.block(rect.left, y);
        region.blocks_.insert(region.blocks_.end(), row, row + region.width_);
    }
    const std::int32_t dx = -16 * rect.left;
    const std::int32_t dy = -16 * rect.top;
    for (const std::size_t i : templatesStartingIn(doc.SpriteTemplates, rect)) {
        region.source_->templateNumbers.push_back(static_cast<std::uint16_t>(i));
        SpriteRecord r = doc.SpriteTemplates[i];
        r.X = movedPosition(r.X, dx);
        r.Y = movedPosition(r.Y, dy);
        const auto from = doc.SpriteTemplates.nodes(i);
        const auto to = region.templates_.appendWithNodes(r, from.size());
        for (std::size_t n = 0; n < from.size(); ++n)
            to[n] = PathNode{movedPosition(from[n].X, dx), movedPosition(from[n].Y, dy)};
    }
    return region;
}

MapDocument BlockRegion::asDocument() const {
    MapDocument doc;
    doc.makeNewMap(width_, height_);
    doc.blocks = blocks_;
    doc.SpriteTemplates = templates_;
    return doc;
}

std::vector<std::uint8_t> BlockRegion::serialise() const {
    RegionWriter out;
    writeForm(out, *this, FormatVersion);
    return out.take();
}

std::vector<std::uint8_t> BlockRegion::serialiseWithSource() const {
    if (!source_)
        return serialise();
    RegionWriter out;
    const std::size_t count = writeForm(out, *this, FormatVersionWithSource);
    out.u8(static_cast<std::uint8_t>(source_->origin.x));
    out.u8(static_cast<std::uint8_t>(source_->origin.y));
    for (std::size_t i = 0; i < count; ++i)
        out.u16(source_->templateNumbers[i]);
    return out.take();
}

Expected<BlockRegion> BlockRegion::deserialise(std::span<const std::uint8_t> bytes) {
    RegionReader in(bytes);
    std::array<std::uint8_t, 4> magic{};
    if (!in.take(magic.data(), magic.size()) || magic != Magic)
        return damaged("they are not blocks of this editor.");
    const auto version = in.field<std::uint16_t>();
    const auto width = in.field<std::uint8_t>();
    const auto height = in.field<std::uint8_t>();
    if (!height)
        return damaged("they are cut short.");
    if (*version != FormatVersion && *version != FormatVersionWithSource)
        return damaged("they were copied by a newer version of the editor.");
    if (*width == 0 || *height == 0)
        return damaged("the region holds no block.");
    BlockRegion region;
    region.width_ = *width;
    region.height_ = *height;
    region.blocks_.resize(static_cast<std::size_t>(*width) * *height);
    if (!in.take(region.blocks_.data(), region.blocks_.size() * sizeof(Block)))
        return damaged("they are cut short.");
    const auto count = in.field<std::uint16_t>();
    if (!count)
        return damaged("they are cut short.");
    if (*count > MaxCount || *count * TemplateHeaderSize > in.remaining())
        return damaged("they hold more templates than they have room for.");
    region.templates_.reserve(*count, 0);
    for (std::size_t i = 0; i < *count; ++i)
        if (auto failure = readTemplate(in, region.templates_))
            return *failure;
    if (*version == FormatVersionWithSource) {
        auto source = readSource(in, *count);
        if (!source)
            return Failure{source.error()};
        region.source_ = std::move(*source);
    } else if (in.remaining() != 0) {
        return damaged("there are bytes after the last template.");
    }
    return region;
}

} // namespace qx
