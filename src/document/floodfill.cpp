#include "document/floodfill.h"

#include <vector>

namespace qx {

std::uint32_t layerValue(std::uint8_t toolMode, const Block& block) {
    switch (toolMode) {
    case tool::Icons:
        return block.icon;
    case tool::Shapes:
        return block.shape();
    case tool::Functions:
        return static_cast<std::uint32_t>(block.FunctionByte) << 16 |
               static_cast<std::uint32_t>(block.Param1) << 8 | block.Param2;
    default:
        return 0;
    }
}

namespace {

// The region's blocks as a mark per block of the map, found row span by row span.
class RegionFinder {
public:
    RegionFinder(const MapDocument& doc, std::uint8_t toolMode, BlockPosition seed)
        : doc_(doc), toolMode_(toolMode), value_(layerValue(toolMode, doc.block(seed.x, seed.y))),
          inRegion_(doc.blocks.size(), 0) {
        pending_.push_back(seed);
        while (!pending_.empty()) {
            const BlockPosition p = pending_.back();
            pending_.pop_back();
            if (takes(p.x, p.y))
                fillSpan(p);
        }
    }

    bool inRegion(int x, int y) const { return inRegion_[index(x, y)] != 0; }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * doc_.MapWidth + static_cast<std::size_t>(x);
    }
    bool takes(int x, int y) const {
        return inRegion_[index(x, y)] == 0 && layerValue(toolMode_, doc_.block(x, y)) == value_;
    }

    // Marks the run of the row through p and queues one block of each run next to it in
    // the rows above and below.
    void fillSpan(BlockPosition p) {
        int left = p.x;
        while (left > 0 && takes(left - 1, p.y))
            --left;
        int right = p.x;
        while (right + 1 < doc_.MapWidth && takes(right + 1, p.y))
            ++right;
        for (int x = left; x <= right; ++x)
            inRegion_[index(x, p.y)] = 1;
        if (p.y > 0)
            queueRuns(left, right, p.y - 1);
        if (p.y + 1 < doc_.MapHeight)
            queueRuns(left, right, p.y + 1);
    }

    void queueRuns(int left, int right, int y) {
        bool inRun = false;
        for (int x = left; x <= right; ++x) {
            const bool t = takes(x, y);
            if (t && !inRun)
                pending_.push_back({x, y});
            inRun = t;
        }
    }

    const MapDocument& doc_;
    std::uint8_t toolMode_;
    std::uint32_t value_;
    std::vector<std::uint8_t> inRegion_;
    std::vector<BlockPosition> pending_;
};

} // namespace

std::unique_ptr<PaintBlocksCommand> floodFill(Qxrked& state, BlockPosition seed) {
    settleToolItem(state);
    const std::uint16_t bit = toolDirtyBit(state.ToolMode);
    const MapDocument& doc = state.doc;
    if (bit == 0 || !doc.contains(seed.x, seed.y) || !toolBlock(state, seed))
        return nullptr;
    const RegionFinder region(doc, state.ToolMode, seed);
    std::vector<PaintBlocksCommand::Item> items;
    for (int y = 0; y < doc.MapHeight; ++y)
        for (int x = 0; x < doc.MapWidth; ++x) {
            if (!region.inRegion(x, y))
                continue;
            const Block& before = doc.block(x, y);
            const Block after = *blockAfterTool(state, before);
            if (after != before)
                items.push_back(
                    {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), after});
        }
    return std::make_unique<PaintBlocksCommand>(std::move(items), bit);
}

} // namespace qx
