#include "document/toolwriter.h"

#include "document/blockediting.h"

namespace qx {

std::optional<ToolWriter> ToolWriter::forTool(const Qxrked& state) {
    const std::optional<Block> sample = blockAfterTool(state, Block{});
    if (!sample)
        return std::nullopt;
    ToolWriter w;
    w.item_ = *sample;
    w.writesIcon_ = state.ToolMode == tool::Icons;
    w.writesFunction_ = state.ToolMode == tool::Functions;
    w.dirtyBit_ = toolDirtyBit(state.ToolMode);
    for (int a = 0; a < 256; ++a)
        w.attributes_[a] =
            blockAfterTool(state, Block{0, static_cast<std::uint8_t>(a), 0, 0, 0})->AttributeByte;
    return w;
}

} // namespace qx
