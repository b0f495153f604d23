#pragma once

#include "document/blockediting.h"
#include "document/blockregion.h"
#include "document/commands/editcommand.h"
#include "document/qxrked.h"

#include <cstddef>
#include <memory>
#include <string>

namespace qx {

// `region` stamped into the map with its top left corner at block `at`, as one step: each
// of its blocks that lands in the map replaces the map's block whole, and each of its
// templates whose start block lands in the map is appended to the templates, moved with
// the blocks, path included. A template whose start falls off the map is dropped with
// the blocks around it: the game places no sprite outside the map and the view could
// neither show nor select it. Its path nodes may lie anywhere, as a placed path's may.
//
// A map holds at most SpriteList::MaxRecords templates, or it could not be saved: the
// templates past that number are left out, the last ones in the region's order, and the
// blocks are pasted all the same. Undo takes back what was added, and redo adds it again
// to the same list, so neither goes past the limit.
//
// The step keeps only the blocks whose bytes change; its DirtyFlags bits are those of the
// parts that change (see changedParts) and the sprites' when a template is added.
struct PasteStep {
    std::unique_ptr<EditCommand> command; // null when the paste changes nothing
    std::size_t templatesLeftOut = 0;     // templates that landed in the map but did not fit

    // What to tell the user about the templates left out; empty when none was.
    std::string notice() const;
};
PasteStep pasteRegion(const Qxrked& state, const BlockRegion& region, BlockPosition at);

// The blocks of `rect` cleared (see clearedBlock) and the templates that start inside it
// removed, as one step: Delete, and Cut after the region is copied. DirtyFlags bits as for
// pasteRegion. Null when that changes nothing. Not made while a path is being placed.
std::unique_ptr<EditCommand> clearRegion(const Qxrked& state, BlockRect rect);

} // namespace qx
