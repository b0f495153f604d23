#include "document/rectanglefill.h"

#include "document/blockediting.h"

#include <vector>

namespace qx {

std::unique_ptr<PaintBlocksCommand> rectangleFill(Qxrked& state, BlockRect rect) {
    settleToolItem(state);
    const std::uint16_t bit = toolDirtyBit(state.ToolMode);
    rect = clipToMap(state.doc, rect);
    if (bit == 0 || rect.empty() || !toolBlock(state, {rect.left, rect.top}))
        return nullptr;
    std::vector<PaintBlocksCommand::Item> items;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const Block& before = state.doc.block(x, y);
            const Block after = *blockAfterTool(state, before);
            if (after != before)
                items.push_back(
                    {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), after});
        }
    return std::make_unique<PaintBlocksCommand>(std::move(items), bit);
}

} // namespace qx
