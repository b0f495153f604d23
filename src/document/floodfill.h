#pragma once

#include "document/blockediting.h"
#include "document/commands/paintblockscommand.h"
#include "document/qxrked.h"

#include <cstdint>
#include <memory>

namespace qx {

// What a block holds in the layer of a tool, as the flood fill compares it: the icon for
// the icon tool, the shape (not the foreground mark) for the shape tool, and for the
// function tool the function, its class in the high four bits of the function byte, and
// both parameters. No option is part of it, neither the event flags of the function byte
// nor the act-on-down mark: a function is the same function whenever and however it
// acts. 0 for the sprite tool.
std::uint32_t layerValue(std::uint8_t toolMode, const Block& block);

// The 4-connected region of blocks around `seed` that hold the seed's value in the
// current tool's layer, each block written as the tool writes it, as one step. Resets the
// tool's item first, as the tool does. Null where the tool writes nothing (the sprite tool,
// the function tool before a function was chosen) and for a seed outside the map.
//
// The region is found on the map as it stands before the fill, each block visited once,
// with a stack of row spans rather than recursion: a region that already holds what the
// tool writes ends like any other, as a step that changes no block. As for the rectangle
// fill, only blocks whose bytes change are kept and the tool's DirtyFlags bit is set all
// the same; push it as a step of its own.
std::unique_ptr<PaintBlocksCommand> floodFill(Qxrked& state, BlockPosition seed);

} // namespace qx
