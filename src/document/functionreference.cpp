/*
 * Decodes a block's function into the blocks it touches, as positions and rectangles on the map.
 * referenceOf picks a helper by class, classSeven picks again by the second byte, and
 * functionReference finally compares the resulting area with the map. Positions are plain ints and
 * are not clamped, so a target may be negative or past the map's edge. Rectangles exclude their
 * right and bottom edges.
 */
#include "document/functionreference.h"

#include "functions/functioncode.h"

namespace qx {

namespace {

using Kind = FunctionReference::Kind;

constexpr int DistanceBits = 63;   // the copy/move distance in b3's low six bits
constexpr int StopBits = 64 | 128; // "stop if solid", "stop if icon<>0"
constexpr int OffsetBias = 128;    // of the relative teleport's offsets
constexpr int NearbyBias = 8;      // of the nearby block's offsets

// Class 7's second byte for the functions that act on another block.
namespace second {
constexpr int SetAboveSolid = 5;
constexpr int SetAboveEmpty = 6;
constexpr int CopyMoveUp = 7;
constexpr int CopyMoveLeft = 10;
constexpr int CopyMoveAway = 11;
constexpr int CopyMoveToward = 12;
} // namespace second

// Kind None and the empty area come from the defaults; copyMoveByRobot starts from this too.
FunctionReference nothing(BlockPosition at) {
    FunctionReference r;
    r.target = at;
    return r;
}

// An empty area counts as inside. As right and bottom are exclusive, a block in column 9 of a map
// 10 wide has right = 10 and still fits, while column 10 gives 11 and does not.
bool leavesMap(const BlockRect& area, int mapWidth, int mapHeight) {
    return !area.empty() &&
           (area.left < 0 || area.top < 0 || area.right > mapWidth || area.bottom > mapHeight);
}

FunctionReference toBlock(Kind kind, BlockPosition target) {
    FunctionReference r;
    r.kind = kind;
    r.target = target;
    r.area = {target.x, target.y, target.x + 1, target.y + 1};
    return r;
}

// With parameters 2 and 1 at (5, 5) the area is 3 by 2 blocks, from (5, 5) up to but excluding (8,
// 7), and the target is (7, 6).
FunctionReference dimensions(const Block& block, BlockPosition at) {
    FunctionReference r;
    r.kind = Kind::Dimensions;
    const int width = block.Param1 + 1; // stored less one
    const int height = block.Param2 + 1;
    r.area = {at.x, at.y, at.x + width, at.y + height};
    r.target = {r.area.right - 1, r.area.bottom - 1};
    return r;
}

// Up, right, down, left, in the order of their second bytes.
FunctionReference copyMove(const Block& block, BlockPosition at) {
    constexpr BlockPosition Steps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    FunctionReference r;
    r.kind = Kind::CopyMove;
    // The index is in range because classSeven comes here just for second bytes 7 to 10; a new
    // caller must keep to that. Byte 8 gives entry 1, a step to the right.
    r.step = Steps[block.Param1 - second::CopyMoveUp];
    r.distance = block.Param2 & DistanceBits;
    r.stopFlags = (block.Param2 & StopBits) != 0;
    r.target = {at.x + r.distance * r.step.x, at.y + r.distance * r.step.y};
    // Distance 0 keeps the target on the block itself and the area empty, so it is not reported as
    // outside.
    if (r.distance > 0) {
        const BlockPosition next{at.x + r.step.x, at.y + r.step.y};
        // The stretch starts next to the block, not on it. Going left or up the target lies before
        // `next`, so the rectangle is grown to hold both ends: distance 3 to the left from (5, 5)
        // covers columns 2 to 4.
        r.area = BlockRect{}.including(next.x, next.y).including(r.target.x, r.target.y);
    }
    return r;
}

FunctionReference copyMoveByRobot(const Block& block, BlockPosition at) {
    FunctionReference r = nothing(at);
    r.kind = Kind::CopyMoveByRobot;
    r.distance = block.Param2 & DistanceBits;
    r.stopFlags = (block.Param2 & StopBits) != 0;
    return r;
}

FunctionReference classSeven(const Block& block, BlockPosition at) {
    // This local does not hide the namespace of the same name, as lookup before `::` ignores
    // variables.
    const int second = block.Param1;
    if (second == second::SetAboveSolid || second == second::SetAboveEmpty)
        return toBlock(Kind::BlockAbove, {at.x, at.y - 1});
    if (second >= second::CopyMoveUp && second <= second::CopyMoveLeft)
        return copyMove(block, at);
    if (second == second::CopyMoveAway || second == second::CopyMoveToward)
        return copyMoveByRobot(block, at);
    return nothing(at);
}

FunctionReference referenceOf(const Block& block, BlockPosition at) {
    const BlockPosition stored{block.Param1, block.Param2};
    switch (FunctionCode{block.FunctionByte, block.Param1, block.Param2}.functionClass()) {
    case 1:
        return toBlock(Kind::AbsoluteTeleport, stored);
    // A stored 128 means no shift: at column 10, a first parameter of 125 leads to column 7.
    case 2:
        return toBlock(Kind::RelativeTeleport,
                       {at.x + block.Param1 - OffsetBias, at.y + block.Param2 - OffsetBias});
    case 3:
        return toBlock(Kind::CopyIconTo, stored);
    case 4:
    case 8:
    case 9:
    case 10:
        return toBlock(Kind::CopyIconFrom, stored);
    case 5:
        return dimensions(block, at);
    // The low nibble shifts x and the high nibble y, by -8 to 7 each; Param2 is not part of the
    // position.
    case 6:
        return toBlock(Kind::NearbyBlock, {at.x + (block.Param1 & 15) - NearbyBias,
                                           at.y + (block.Param1 >> 4) - NearbyBias});
    case 7:
        return classSeven(block, at);
    default:
        return nothing(at);
    }
}

} // namespace

FunctionReference functionReference(const Block& block, BlockPosition at, int mapWidth,
                                    int mapHeight) {
    FunctionReference r = referenceOf(block, at);
    r.outside = leavesMap(r.area, mapWidth, mapHeight);
    return r;
}

} // namespace qx
