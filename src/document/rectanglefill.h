#pragma once

#include "document/commands/paintblockscommand.h"
#include "document/qxrked.h"

#include <memory>

namespace qx {

// Every block of `rect` that lies in the map written as the current tool writes it,
// Options menu marks included, as one step. Resets the tool's item first, as the tool
// does (see resetItemBeyondShapes). Null where the tool writes nothing: the sprite tool, the
// function tool before a function was chosen, a rectangle wholly outside the map.
//
// The step keeps only the blocks whose bytes change, so that its memory and the area to
// repaint are what the fill changed; its DirtyFlags bit is the tool's all the same, as the
// tool sets it on every block it writes. Push it as a step of its own: a paint command
// merges into an open stroke of the same tool.
std::unique_ptr<PaintBlocksCommand> rectangleFill(Qxrked& state, BlockRect rect);

} // namespace qx
