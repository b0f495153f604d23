#pragma once

#include <cstdint>

namespace qx {

// Trivially copyable, so that paths copy as bytes; `PathNode{}` is (0, 0). The members
// start at 0 rather than unset because a path grown by n nodes is then zeroed by plain
// stores; unset, the library zeroes the first new node and copies it into the others one
// by one, which was the slowest step of reading a map's paths.
struct PathNode {
    std::int16_t X = 0; // map pixels, block column x 16
    std::int16_t Y = 0;

    friend bool operator==(const PathNode&, const PathNode&) = default;
};

// A sprite template or an active sprite, without its path: the list it is in holds the
// nodes (see SpriteList). The node list may have no storage at all (single-point kinds,
// or a path kind before its first node); the map file keeps that apart from a stored
// list, and stores the list's lower index, so both are kept here.
struct SpriteRecord {
    std::uint8_t Kind = 0; // 1..12 for every record the editor makes
    std::int16_t X = 0;    // map pixels
    std::int16_t Y = 0;
    bool hasNodeStorage = false;
    std::int32_t nodeLowerBound = 0;

    int column() const { return X / 16; } // truncating toward zero
    int row() const { return Y / 16; }

    friend bool operator==(const SpriteRecord&, const SpriteRecord&) = default;
};

} // namespace qx
