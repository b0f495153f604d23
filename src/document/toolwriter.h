#pragma once

#include "document/blockcode.h"
#include "document/qxrked.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qx {

// What the current tool writes into a block, worked out once for an edit of many blocks.
// Each tool replaces some bytes of a block by its item's and makes the attribute byte
// from the old one, so the writer keeps the item's bytes and a table of the 256 attribute
// bytes as blockAfterTool gives them; writing a block is then a look-up and a few stores.
class ToolWriter {
public:
    // The writer of the current tool, or nullopt where the tool writes nothing (see
    // blockAfterTool). The shape tool's item should be reset first (resetItemBeyondShapes).
    static std::optional<ToolWriter> forTool(const Qxrked& state);

    Block operator()(Block b) const {
        b.AttributeByte = attributes_[b.AttributeByte];
        if (writesIcon_)
            b.icon = item_.icon;
        if (writesFunction_) {
            b.FunctionByte = item_.FunctionByte;
            b.Param1 = item_.Param1;
            b.Param2 = item_.Param2;
        }
        return b;
    }
    // The DirtyFlags bit the tool sets on each block it writes.
    std::uint16_t dirtyBit() const { return dirtyBit_; }

private:
    ToolWriter() = default;

    std::array<std::uint8_t, 256> attributes_{};
    Block item_{}; // the bytes the tool writes whatever the block held
    bool writesIcon_ = false;
    bool writesFunction_ = false;
    std::uint16_t dirtyBit_ = 0;
};

} // namespace qx
