#pragma once

// One click of the icon, shape or function tool written straight into a state, without a
// command or a history: for the core tests, which compare what the editor's edits write
// with it.

#include "document/blockediting.h"
#include "document/qxrked.h"

#include <optional>

namespace qx {

// Writes the current tool's item into block p and marks its part of the document
// changed, as a click of the tool does. Returns false when nothing was written: a block
// outside the map, the sprite tool, and the function tool before any function was chosen.
inline bool applyTool(Qxrked& state, BlockPosition p) {
    if (!state.doc.contains(p.x, p.y))
        return false;
    resetItemBeyondShapes(state);
    const std::optional<Block> written = toolBlock(state, p);
    if (!written)
        return false;
    state.doc.block(p.x, p.y) = *written;
    state.doc.DirtyFlags |= toolDirtyBit(state.ToolMode);
    return true;
}

} // namespace qx
