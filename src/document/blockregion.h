#pragma once

#include "base/expected.h"
#include "document/blockcode.h"
#include "document/blockediting.h"
#include "document/commands/editcommand.h"
#include "document/mapdocument.h"
#include "document/spritelist.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qx {

// A rectangle of whole blocks taken from a map, with the templates that start inside it:
// what Copy puts on the clipboard and Paste stamps into a map. Template positions and
// their paths are relative to the region's top left corner, in map pixels, so that the
// region can be placed anywhere, in this map or another. A copied region also remembers
// where it came from, so that a paste can move the references among its blocks with them.
class BlockRegion {
public:
    // The clipboard format of the serialised form, and of the form with the source, which
    // editors of this version read first.
    static constexpr const char* MimeType = "application/x-quarrix-block-region";
    static constexpr const char* MimeTypeWithSource = "application/x-quarrix-block-region-v2";
    // The serialised form: "QXBR", u16 version, u8 width, u8 height, the blocks row by row
    // as the map file stores them (icon, attribute, function, parameter 1, parameter 2),
    // u16 template count and each template as u8 kind, i16 x, i16 y, u8 node storage
    // (0 or 1), i32 lower node index, u16 node count and the nodes as i16 x, i16 y; all
    // little-endian, and nothing after the last template. Version 2, the form with the
    // source, goes on after the last template with the u8 column and u8 row of the
    // region's top left block on the map it was copied from and, for each template, the
    // u16 number it had there, ascending; editors before it read version 1 only.
    static constexpr std::uint16_t FormatVersion = 1;
    static constexpr std::uint16_t FormatVersionWithSource = 2;

    // Where a copied region came from: its top left block on the source map, and the
    // number each of its templates had there, in the region's order.
    struct Source {
        BlockPosition origin;
        std::vector<std::uint16_t> templateNumbers;

        friend bool operator==(const Source&, const Source&) = default;
    };

    BlockRegion() = default;
    // The blocks of `rect` that lie inside the map, and the templates whose start block
    // (see SpriteRecord::column) lies in that part, in their order in the map, with that
    // part's place and the templates' numbers as its source.
    static BlockRegion copy(const MapDocument& doc, BlockRect rect);
    // The numbers of the templates whose start block lies in `rect`, ascending.
    static std::vector<std::size_t> templatesStartingIn(const SpriteList& templates,
                                                        BlockRect rect);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return blocks_.empty(); }
    // Block (x, y) of the region, from its top left corner; unchecked.
    const Block& block(int x, int y) const {
        return blocks_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)];
    }
    const SpriteList& templates() const { return templates_; }
    // Known for a region copied in this version; not for one read from the form without
    // it, which an older editor wrote.
    const std::optional<Source>& source() const { return source_; }

    // The region as a map of its own size holding its blocks and templates, and nothing
    // else: for the text forms of a map, which a region can so be given in. Copying the
    // whole of that map gives the region back.
    MapDocument asDocument() const;

    // The form of version 1, without the source, and the form of version 2 with it (as
    // version 1 when the source is not known).
    std::vector<std::uint8_t> serialise() const;
    std::vector<std::uint8_t> serialiseWithSource() const;
    // Reads what either wrote. The bytes come from the clipboard, written by any program:
    // every count and field is checked and anything else is refused.
    static Expected<BlockRegion> deserialise(std::span<const std::uint8_t> bytes);

    // Two regions are equal when they hold the same blocks and templates, wherever they
    // were copied from.
    friend bool operator==(const BlockRegion& a, const BlockRegion& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.blocks_ == b.blocks_ &&
               a.templates_ == b.templates_;
    }

private:
    std::uint8_t width_ = 0;
    std::uint8_t height_ = 0;
    std::vector<Block> blocks_; // row by row
    SpriteList templates_;
    std::optional<Source> source_;
};

// A position moved by `by` map pixels, held within the range a map file stores.
std::int16_t movedPosition(std::int32_t position, std::int32_t by);

} // namespace qx
