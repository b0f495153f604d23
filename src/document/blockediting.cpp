#include "document/blockediting.h"

#include "document/defaultshapes.h"
#include "document/dirtyflags.h"
#include "document/functioncatalogue.h"

#include <algorithm>

namespace qx {

namespace {

constexpr std::uint8_t KeepAllButShapeAndForeground = 225;
constexpr std::uint8_t KeepAllButActOnDown = 223;

std::uint8_t foregroundBit(bool on) {
    return on ? attribute::Foreground : 0;
}

std::uint8_t eventFlags(const EditOptions& o) {
    return (o.iconRemain ? eventflag::IconRemain : 0) |
           (o.functionRemain ? eventflag::FunctionRemain : 0) |
           (o.actAutomatically ? eventflag::ActAutomatically : 0) |
           (o.actOnFire ? eventflag::ActOnFire : 0);
}

void applyFunction(Block& b, FunctionCode code, const EditOptions& o) {
    b.AttributeByte = static_cast<std::uint8_t>((b.AttributeByte & KeepAllButActOnDown) |
                                                (o.actOnDown ? attribute::ActOnDown : 0));
    b.FunctionByte = static_cast<std::uint8_t>((code.b1 & FunctionClassMask) | eventFlags(o));
    b.Param1 = code.b2;
    b.Param2 = code.b3;
}

// The shape tool takes an item beyond the eight shapes as shape 0.
int shapeToolItem(std::uint8_t item) {
    return item > 7 ? 0 : item;
}

} // namespace

BlockPosition clampToMap(const MapDocument& doc, BlockPosition p) {
    p.x = std::max(std::min(p.x, doc.MapWidth - 1), 0);
    p.y = std::max(std::min(p.y, doc.MapHeight - 1), 0);
    return p;
}

BlockRect rectBetween(BlockPosition a, BlockPosition b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

BlockRect clipToMap(const MapDocument& doc, BlockRect rect) {
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, static_cast<int>(doc.MapWidth));
    rect.bottom = std::min(rect.bottom, static_cast<int>(doc.MapHeight));
    return rect.empty() ? BlockRect{} : rect;
}

std::uint8_t iconToolAttribute(std::uint8_t attribute, int icon, const Qxrked& state) {
    // An icon without a cell on the sheet (160..255, only found in map files) has no
    // default shape: the block keeps the shape it has.
    const std::uint8_t shapeBits =
        icon < IconCountOnSheet ? static_cast<std::uint8_t>(2 * state.DefaultShapes[icon])
                                : static_cast<std::uint8_t>(attribute & attribute::ShapeMask);
    return static_cast<std::uint8_t>((attribute & KeepAllButShapeAndForeground) | shapeBits |
                                     foregroundBit(state.options.foreground));
}

std::uint8_t shapeToolAttribute(std::uint8_t attribute, int shape, bool foreground) {
    return static_cast<std::uint8_t>((attribute & KeepAllButShapeAndForeground) | (2 * shape) |
                                     foregroundBit(foreground));
}

std::uint16_t toolDirtyBit(std::uint8_t toolMode) {
    switch (toolMode) {
    case tool::Icons:
        return dirty::IconMap;
    case tool::Shapes:
        return dirty::BlockShapes;
    case tool::Functions:
        return dirty::Functions;
    default:
        return 0;
    }
}

std::optional<Block> blockAfterTool(const Qxrked& state, Block b) {
    switch (state.ToolMode) {
    case tool::Icons:
        b.icon = state.CurrentItem;
        b.AttributeByte = iconToolAttribute(b.AttributeByte, state.CurrentItem, state);
        return b;
    case tool::Shapes:
        b.AttributeByte = shapeToolAttribute(b.AttributeByte, shapeToolItem(state.CurrentItem),
                                             state.options.foreground);
        return b;
    case tool::Functions:
        if (!state.CurrentFunctionCode)
            return std::nullopt;
        applyFunction(b, *state.CurrentFunctionCode, state.options);
        return b;
    default:
        return std::nullopt;
    }
}

std::optional<Block> toolBlock(const Qxrked& state, BlockPosition p) {
    // The caller's block may come from another map (a drag begun before the map was
    // replaced); only the blocks of this one are written.
    if (!state.doc.contains(p.x, p.y))
        return std::nullopt;
    return blockAfterTool(state, state.doc.block(p.x, p.y));
}

void resetItemBeyondShapes(Qxrked& state) {
    if (state.ToolMode == tool::Shapes)
        state.CurrentItem = static_cast<std::uint8_t>(shapeToolItem(state.CurrentItem));
}

std::uint16_t changedParts(const Block& before, const Block& after) {
    constexpr std::uint8_t ShapesPart = static_cast<std::uint8_t>(~attribute::ActOnDown);
    std::uint16_t bits = 0;
    if (before.icon != after.icon)
        bits |= dirty::IconMap;
    if (((before.AttributeByte ^ after.AttributeByte) & ShapesPart) != 0)
        bits |= dirty::BlockShapes;
    if (((before.AttributeByte ^ after.AttributeByte) & attribute::ActOnDown) != 0 ||
        before.FunctionByte != after.FunctionByte || before.Param1 != after.Param1 ||
        before.Param2 != after.Param2)
        bits |= dirty::Functions;
    return bits;
}

Block clearedBlock(const Qxrked& state, const Block& before) {
    const auto kept = static_cast<std::uint8_t>(before.AttributeByte &
                                                KeepAllButShapeAndForeground & KeepAllButActOnDown);
    return Block{0, static_cast<std::uint8_t>(kept | 2 * state.DefaultShapes[0]), 0, 0, 0};
}

void pickUp(Qxrked& state, BlockPosition p) {
    if (!state.doc.contains(p.x, p.y))
        return;
    const Block& b = state.doc.block(p.x, p.y);
    switch (state.ToolMode) {
    case tool::Icons:
        state.CurrentItem = b.icon;
        break;
    case tool::Shapes:
        state.CurrentItem = b.shape();
        break;
    case tool::Functions: {
        const FunctionCode code{b.FunctionByte, b.Param1, b.Param2};
        state.CurrentFunctionCode = code;
        EditOptions& o = state.options;
        o.actOnDown = (b.AttributeByte & attribute::ActOnDown) != 0;
        o.iconRemain = (code.b1 & eventflag::IconRemain) != 0;
        o.functionRemain = (code.b1 & eventflag::FunctionRemain) != 0;
        o.actAutomatically = (code.b1 & eventflag::ActAutomatically) != 0;
        o.actOnFire = (code.b1 & eventflag::ActOnFire) != 0;
        state.CurrentItem = FunctionIndexOf(code);
        break;
    }
    default:
        break;
    }
}

} // namespace qx
