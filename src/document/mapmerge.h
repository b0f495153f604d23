#pragma once

#include "document/mapdocument.h"
#include "document/mergeside.h"
#include "document/spritelistmerge.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qx {

struct MapSize {
    std::uint8_t width = 0;
    std::uint8_t height = 0;

    friend bool operator==(const MapSize&, const MapSize&) = default;
};

// The map sizes of a merge whose sides disagree: both changed the size differently, or
// one changed it and the other changed blocks the new size leaves out. `oursLost` counts
// the blocks OURS changed that lie outside THEIRS's map, `theirsLost` the other way round.
struct SizeConflict {
    MapSize base, ours, theirs;
    std::size_t oursLost = 0, theirsLost = 0;

    friend bool operator==(const SizeConflict&, const SizeConflict&) = default;
};

// A block both sides changed, each to other bytes.
struct BlockConflict {
    int x = 0, y = 0;
    Block ours{}, theirs{};

    friend bool operator==(const BlockConflict&, const BlockConflict&) = default;
};

struct RobotConflict {
    int field = 0;
    std::int16_t ours = 0, theirs = 0;

    friend bool operator==(const RobotConflict&, const RobotConflict&) = default;
};

// A "Create sprite" block whose template has another number in the merged map: `from` is
// the number it had on the side the block comes from, `to` its number in the merged map,
// or nothing when the merge left the template out. The block is renumbered when `to` is
// a number one byte holds (0..255).
struct SpriteReference {
    int x = 0, y = 0;
    int from = 0;
    std::optional<std::size_t> to;

    bool renumbered() const { return to && *to <= 255; }

    friend bool operator==(const SpriteReference&, const SpriteReference&) = default;
};

struct MapMerge {
    MapDocument merged;
    std::optional<SizeConflict> size;
    std::vector<BlockConflict> blocks; // in reading order
    std::vector<int> messages;         // the numbers of messages both sides changed
    std::vector<SpriteConflict> templates;
    std::vector<SpriteConflict> activeSprites;
    std::vector<RobotConflict> robot;
    std::vector<SpriteReference> references; // in reading order

    std::size_t conflictCount() const {
        return (size ? 1 : 0) + blocks.size() + messages.size() + templates.size() +
               activeSprites.size() + robot.size();
    }
};

// The three-way merge of two changed copies of a map with their common base. Each value
// that one side changed takes that side's change; one that both changed alike takes it
// once; one they changed differently is a conflict, which takes `onConflict`'s value and
// is listed. The values are: each block (its five bytes as one value), each message, each
// robot statistic, each part of a sprite record (see mergeSpriteLists) and the map size.
//
// The size: when the sides agree, it is their size. When one changed it, the merged map takes
// the new size and the other side's block changes inside it; if that side changed blocks
// the new size leaves out, the size is a conflict. Two different new sizes are a
// conflict. Either way a block outside a side's map counts as left alone by that side,
// and a block outside the base's as an empty block (all five bytes 0) in the base.
//
// "Create sprite" functions name templates by number. A block that comes from one side
// (changed there only, or in a conflict taken from it) has its number turned into the
// merged number of the template it named on that side; a block both changed alike counts
// as OURS's. A block neither side changed is left as it is, as the editor leaves it when
// templates are deleted or swapped.
//
// Merging with base = ours gives theirs exactly, and base = theirs gives ours.
MapMerge mergeMaps(const MapDocument& base, const MapDocument& ours, const MapDocument& theirs,
                   MergeSide onConflict = MergeSide::Ours);

} // namespace qx
