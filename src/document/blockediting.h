#pragma once

#include "document/blockgeometry.h"
#include "document/commands/editcommand.h"
#include "document/qxrked.h"

#include <cstdint>
#include <optional>

namespace qx {

// Moves a block position into the map: first below the right and bottom edges, then
// above 0.
BlockPosition clampToMap(const MapDocument& doc, BlockPosition p);

// The rectangle whose opposite corner blocks are a and b, in whatever order.
BlockRect rectBetween(BlockPosition a, BlockPosition b);
// The part of `rect` that lies inside the map; empty when none does.
BlockRect clipToMap(const MapDocument& doc, BlockRect rect);

// The block that the current tool would make of block p, without writing it; nullopt
// where the tool writes nothing: a block outside the map, the sprite tool, which is
// handled by the map view, and the function tool before any function was chosen. The
// shape tool takes an item beyond the eight shapes as shape 0.
std::optional<Block> toolBlock(const Qxrked& state, BlockPosition p);
// The same for a block that holds `before`.
std::optional<Block> blockAfterTool(const Qxrked& state, Block before);
// The DirtyFlags bit that the tool of `toolMode` sets on every block it writes, whether the
// bytes change or not; 0 for the sprite tool. The icon tool sets only the icon map's bit,
// although it writes the shape too.
std::uint16_t toolDirtyBit(std::uint8_t toolMode);
// The shape tool keeps an item beyond the eight shapes as 0 once it has used it: what
// the tools do to CurrentItem before they write.
void resetItemBeyondShapes(Qxrked& state);

// The DirtyFlags bits of the parts that differ between two blocks, for edits that write
// whole blocks (paste, clear): the icon map for the icon; the block shapes for the
// attribute byte but its act-on-down bit; the functions for the act-on-down bit, the
// function byte and the parameters, which the function tool writes together.
std::uint16_t changedParts(const Block& before, const Block& after);
// What clearing block `before` leaves: icon 0 with its default shape, no foreground and
// no function (the function byte and parameters 0, no act on down), as in a new map. The
// attribute bits that the editor never sets (values 1, 64 and 128) survive the clear as
// they survive every tool: the block is what the icon tool writes for icon 0 and the
// function tool for "Do nothing", every option off.
Block clearedBlock(const Qxrked& state, const Block& before);

// The right button's pick-up with the icon, shape or function tool at block p. The
// function pick-up also sets the event options from the block. A block outside the map
// picks nothing.
void pickUp(Qxrked& state, BlockPosition p);

// The attribute and function bytes that the tools write, for tests and tools.
std::uint8_t iconToolAttribute(std::uint8_t attribute, int icon, const Qxrked& state);
std::uint8_t shapeToolAttribute(std::uint8_t attribute, int shape, bool foreground);

} // namespace qx
