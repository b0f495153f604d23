#pragma once

#include "document/blockediting.h"
#include "document/blockregion.h"
#include "document/commands/editcommand.h"
#include "document/qxrked.h"

#include <memory>

namespace qx {

// `region` stamped into the map with its top left corner at block `at`, as one step: each
// of its blocks that lands in the map replaces the map's block whole, and each of its
// templates whose start block lands in the map is appended to the templates, moved with
// the blocks, path included. A template whose start falls off the map is dropped with
// the blocks around it: the game places no sprite outside the map and the view could
// neither show nor select it. Its path nodes may lie anywhere, as a placed path's may.
//
// The step keeps only the blocks whose bytes change; its DirtyFlags bits are those of the
// parts that change (see changedParts) and the sprites' when a template is added. Null
// when the paste changes nothing.
std::unique_ptr<EditCommand> pasteRegion(const Qxrked& state, const BlockRegion& region,
                                         BlockPosition at);

// The blocks of `rect` cleared (see clearedBlock) and the templates that start inside it
// removed, as one step: Delete, and Cut after the region is copied. DirtyFlags bits as for
// pasteRegion. Null when that changes nothing. Not made while a path is being placed.
std::unique_ptr<EditCommand> clearRegion(const Qxrked& state, BlockRect rect);

} // namespace qx
