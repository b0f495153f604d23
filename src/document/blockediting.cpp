#include "document/blockediting.h"

#include "document/defaultshapes.h"
#include "document/dirtyflags.h"
#include "functions/functioncatalogue.h"

#include <algorithm>

namespace qx {

namespace {

constexpr std::uint8_t KeepAllButShapeAndForeground = 225;
constexpr std::uint8_t KeepAllButActOnDown = 223;
constexpr std::uint8_t FunctionClassBits = 240;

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
    b.FunctionByte = static_cast<std::uint8_t>((code.b1 & FunctionClassBits) | eventFlags(o));
    b.Param1 = code.b2;
    b.Param2 = code.b3;
}

} // namespace

BlockPosition clampToMap(const MapDocument& doc, BlockPosition p) {
    p.x = std::max(std::min(p.x, doc.MapWidth - 1), 0);
    p.y = std::max(std::min(p.y, doc.MapHeight - 1), 0);
    return p;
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

bool applyTool(Qxrked& state, BlockPosition p) {
    // The caller's block may come from another map (a drag begun before the map was
    // replaced); only the blocks of this one are written.
    if (!state.doc.contains(p.x, p.y))
        return false;
    Block& b = state.doc.block(p.x, p.y);
    switch (state.ToolMode) {
    case tool::Icons:
        b.icon = state.CurrentItem;
        b.AttributeByte = iconToolAttribute(b.AttributeByte, state.CurrentItem, state);
        state.doc.DirtyFlags |= dirty::IconMap;
        return true;
    case tool::Shapes:
        if (state.CurrentItem > 7)
            state.CurrentItem = 0;
        b.AttributeByte =
            shapeToolAttribute(b.AttributeByte, state.CurrentItem, state.options.foreground);
        state.doc.DirtyFlags |= dirty::BlockShapes;
        return true;
    case tool::Functions:
        if (!state.CurrentFunctionCode)
            return false;
        applyFunction(b, *state.CurrentFunctionCode, state.options);
        state.doc.DirtyFlags |= dirty::Functions;
        return true;
    default:
        return false;
    }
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
