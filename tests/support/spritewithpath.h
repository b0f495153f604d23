#pragma once

// Sprite lists as tests write them down: each record with its path beside it.

#include "document/spritelist.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qx::test {

struct SpriteWithPath {
    SpriteRecord record;
    std::vector<PathNode> path;

    friend bool operator==(const SpriteWithPath&, const SpriteWithPath&) = default;
};

// A record of `kind` starting at pixel (x, y), with or without node storage.
inline SpriteRecord spriteRecord(int kind, int x, int y, bool nodeStorage = false) {
    SpriteRecord r;
    r.Kind = static_cast<std::uint8_t>(kind);
    r.X = static_cast<std::int16_t>(x);
    r.Y = static_cast<std::int16_t>(y);
    r.hasNodeStorage = nodeStorage;
    return r;
}

inline SpriteList spriteList(std::initializer_list<SpriteWithPath> sprites) {
    SpriteList list;
    for (const SpriteWithPath& s : sprites)
        list.append(s.record, s.path);
    return list;
}

// Record i of `list` with a copy of its path.
inline SpriteWithPath spriteAt(const SpriteList& list, std::size_t i) {
    const auto path = list.nodesAt(i);
    return {list.at(i), {path.begin(), path.end()}};
}

} // namespace qx::test
