#pragma once

#include "document/blockcode.h"
#include "document/blockediting.h"
#include "document/commands/editcommand.h"

#include <cstdint>

namespace qx {

// What a block's function acts on besides the robot and the block itself, read from the
// block's code and its place alone: what the map view's overlay draws, what the game-rule
// checks find outside the map and what a paste moves with the blocks.
struct FunctionReference {
    enum class Kind : std::uint8_t {
        None,             // acts on no other block, or a code without a palette entry
        AbsoluteTeleport, // `target` is the destination, stored as a map position
        RelativeTeleport, // `target` is the destination, stored as an offset from the block
        CopyIconTo,       // "Copy icon to another block": `target` receives the icon
        CopyIconFrom,     // the four "Copy icon from another block": `target` gives it
        NearbyBlock,      // "Set icon of nearby block": `target` gets the icon
        BlockAbove,       // "Set above block to specified ... icon": `target` is the block above
        Dimensions,       // "Define dimensions": `area` is the block of icons, this block at
                          // its top left, `target` its bottom right block
        CopyMove,         // "Copy/move block" up, right, down or left: `area` is the stretch
                          // of `distance` blocks moved over, `step` the direction, `target`
                          // the stretch's far end
        CopyMoveByRobot,  // "Copy/move block" away from or toward the robot: the direction
                          // is the robot's, so only `distance` is known
    };

    Kind kind = Kind::None;
    BlockPosition target;   // the block acted on; the block itself when there is none
    BlockRect area;         // the blocks acted on: `target` alone but for Dimensions and
                            // CopyMove; empty for None, CopyMoveByRobot and distance 0
    BlockPosition step;     // CopyMove: the direction, one block; (0, 0) otherwise
    int distance = 0;       // CopyMove and CopyMoveByRobot: 0 to 63
    bool stopFlags = false; // CopyMove and CopyMoveByRobot: "stop if solid" or "stop if
                            // icon<>0" is set, so the move may end at the first block that
                            // stops it, which play can change, before its full distance
    bool outside = false;   // part of `area` lies outside the map

    // The target is a map position in the code (teleport, copy icon), which a paste moves
    // with the blocks; the others are offsets from the block, which move by themselves.
    bool absolute() const {
        return kind == Kind::AbsoluteTeleport || kind == Kind::CopyIconTo ||
               kind == Kind::CopyIconFrom;
    }

    friend bool operator==(const FunctionReference&, const FunctionReference&) = default;
};

// The reference of `block` standing at `at` on a map of `mapWidth` x `mapHeight` blocks.
// The event flags are ignored, as every decoding of a function does.
FunctionReference functionReference(const Block& block, BlockPosition at, int mapWidth,
                                    int mapHeight);

} // namespace qx
