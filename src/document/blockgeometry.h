#pragma once

#include <algorithm>

namespace qx {

// A block of the map by its column and row, from the top-left block 0, 0; it may lie
// outside the map.
struct BlockPosition {
    int x = 0;
    int y = 0;
    friend bool operator==(const BlockPosition&, const BlockPosition&) = default;
};

// A rectangle of blocks, right and bottom exclusive; empty when it holds no block.
struct BlockRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    // The smallest rectangle holding this one and block (x, y).
    BlockRect including(int x, int y) const {
        if (empty())
            return {x, y, x + 1, y + 1};
        return {std::min(left, x), std::min(top, y), std::max(right, x + 1),
                std::max(bottom, y + 1)};
    }
    BlockRect united(const BlockRect& other) const {
        if (other.empty())
            return *this;
        if (empty())
            return other;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    friend bool operator==(const BlockRect&, const BlockRect&) = default;
};

} // namespace qx
