#pragma once

#include "document/qxrked.h"

namespace qx {

struct BlockPosition {
    int x = 0;
    int y = 0;
    friend bool operator==(const BlockPosition&, const BlockPosition&) = default;
};

// Moves a block position into the map: first below the right and bottom edges, then
// above 0.
BlockPosition clampToMap(const MapDocument& doc, BlockPosition p);

// Writes the current tool's item into block p with the icon, shape or function tool and
// marks its part of the document changed. Returns false when nothing was written: a block
// outside the map, the sprite tool, which is handled by the map view, and the function
// tool before any function was chosen.
bool applyTool(Qxrked& state, BlockPosition p);

// The right button's pick-up with the icon, shape or function tool at block p. The
// function pick-up also sets the event options from the block. A block outside the map
// picks nothing.
void pickUp(Qxrked& state, BlockPosition p);

// The attribute and function bytes that the tools write, for tests and tools.
std::uint8_t iconToolAttribute(std::uint8_t attribute, int icon, const Qxrked& state);
std::uint8_t shapeToolAttribute(std::uint8_t attribute, int shape, bool foreground);

} // namespace qx
