#include "document/rectanglefill.h"

#include "document/blockediting.h"
#include "document/toolwriter.h"

#include <vector>

namespace qx {

std::unique_ptr<PaintBlocksCommand> rectangleFill(Qxrked& state, BlockRect rect) {
    resetItemBeyondShapes(state);
    const std::optional<ToolWriter> write = ToolWriter::forTool(state);
    rect = clipToMap(state.doc, rect);
    if (!write || rect.empty())
        return nullptr;
    std::vector<PaintBlocksCommand::Item> items;
    items.reserve(static_cast<std::size_t>(rect.right - rect.left) * (rect.bottom - rect.top));
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const Block& before = state.doc.block(x, y);
            const Block after = (*write)(before);
            if (after != before)
                items.push_back(
                    {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), after});
        }
    return std::make_unique<PaintBlocksCommand>(std::move(items), write->dirtyBit(),
                                                "Fill rectangle");
}

} // namespace qx
