#pragma once

#include "document/spritelist.h"

#include <cstdint>
#include <vector>

namespace qx {

// How the records of one side of a three-way merge stand to those of the common base.
// Sprite records have no identities, so they are matched by content, as a text merge
// matches lines: first the longest order-keeping run of records the side left exactly as
// they were, then, between two such records, each changed record is paired with the base
// record it most resembles (the same kind, start or path). The pairs keep the order of
// both lists. A base record without a partner was deleted by the side; a side record
// without one was added.
struct RecordAlignment {
    static constexpr std::int32_t None = -1;
    // For each base record, the side record it is (left alone or changed), or None.
    std::vector<std::int32_t> sideOfBase;
    // For each side record, the base record it comes from, or None.
    std::vector<std::int32_t> baseOfSide;
    // For each base record, whether the side left it exactly as it was.
    std::vector<bool> unchanged;
};

RecordAlignment alignRecords(const SpriteList& base, const SpriteList& side);

// Whether record i of `a` and record j of `b` are the same in every field and node.
bool sameRecord(const SpriteList& a, std::size_t i, const SpriteList& b, std::size_t j);
// The path as the map file stores it: whether it has storage, its lower index, its nodes.
bool samePath(const SpriteList& a, std::size_t i, const SpriteList& b, std::size_t j);
// A hash of record i of `list` and its path: equal records have equal hashes; unequal ones
// may have them too, and are told apart by sameRecord.
std::uint64_t recordHash(const SpriteList& list, std::size_t i);

} // namespace qx
