#include "document/floodfill.h"

#include "document/toolwriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qx {

std::uint32_t layerValue(std::uint8_t toolMode, const Block& block) {
    switch (toolMode) {
    case tool::Icons:
        return block.icon;
    case tool::Shapes:
        return block.shape();
    case tool::Functions:
        return static_cast<std::uint32_t>(block.FunctionByte & FunctionClassMask) << 16 |
               static_cast<std::uint32_t>(block.Param1) << 8 | block.Param2;
    default:
        return 0;
    }
}

namespace {

// The bytes of a block that layerValue compares, as a mask over the block's five bytes
// read as one number, so that the region's search compares without asking the tool.
std::uint64_t layerMask(std::uint8_t toolMode) {
    switch (toolMode) {
    case tool::Icons:
        return 0xFF;
    case tool::Shapes:
        return std::uint64_t{attribute::ShapeMask} << 8;
    case tool::Functions:
        return std::uint64_t{FunctionClassMask} << 16 | std::uint64_t{0xFFFF} << 24;
    default:
        return 0;
    }
}

// The block's bytes as one number, the icon lowest. Put together in registers: five bytes
// copied into an eight-byte number on the stack and read back whole stall the processor
// on every block.
std::uint64_t blockBytes(const Block& b) {
    std::uint32_t low = 0;
    std::memcpy(&low, &b, 4); // little-endian: the icon is the lowest byte
    return low | std::uint64_t{b.Param2} << 32;
}

// One row's run of blocks of the region, left and right included.
struct Span {
    std::uint8_t y;
    std::uint8_t left;
    std::uint8_t right;
};

// Finds the region as row spans, marking each block of it once, from a stack of blocks
// still to look at.
class RegionFinder {
public:
    RegionFinder(const MapDocument& doc, std::uint8_t toolMode, BlockPosition seed)
        : doc_(doc), mask_(layerMask(toolMode)),
          value_(blockBytes(doc.block(seed.x, seed.y)) & mask_), inRegion_(doc.blocks.size(), 0) {
        pending_.push_back(seed);
        while (!pending_.empty()) {
            const BlockPosition p = pending_.back();
            pending_.pop_back();
            if (takes(index(p.x, p.y)))
                takeSpan(p);
        }
    }

    const std::vector<Span>& spans() const { return spans_; }
    std::size_t size() const { return size_; }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * doc_.MapWidth + static_cast<std::size_t>(x);
    }
    bool takes(std::size_t i) const {
        return inRegion_[i] == 0 && (blockBytes(doc_.blocks[i]) & mask_) == value_;
    }

    // Marks the run of the row through p and queues one block of each run next to it in
    // the rows above and below.
    void takeSpan(BlockPosition p) {
        const std::size_t row = index(0, p.y);
        int left = p.x;
        while (left > 0 && takes(row + left - 1))
            --left;
        int right = p.x;
        while (right + 1 < doc_.MapWidth && takes(row + right + 1))
            ++right;
        std::fill_n(inRegion_.begin() + static_cast<std::ptrdiff_t>(row + left), right - left + 1,
                    1);
        spans_.push_back({static_cast<std::uint8_t>(p.y), static_cast<std::uint8_t>(left),
                          static_cast<std::uint8_t>(right)});
        size_ += static_cast<std::size_t>(right - left + 1);
        if (p.y > 0)
            queueRuns(left, right, p.y - 1);
        if (p.y + 1 < doc_.MapHeight)
            queueRuns(left, right, p.y + 1);
    }

    void queueRuns(int left, int right, int y) {
        const std::size_t row = index(0, y);
        bool inRun = false;
        for (int x = left; x <= right; ++x) {
            const bool t = takes(row + x);
            if (t && !inRun)
                pending_.push_back({x, y});
            inRun = t;
        }
    }

    const MapDocument& doc_;
    std::uint64_t mask_;
    std::uint64_t value_;
    std::vector<std::uint8_t> inRegion_;
    std::vector<BlockPosition> pending_;
    std::vector<Span> spans_;
    std::size_t size_ = 0;
};

// The items of the blocks of the region that the tool changes.
std::vector<PaintBlocksCommand::Item>
changedItems(const MapDocument& doc, const RegionFinder& region, const ToolWriter& writer) {
    std::vector<PaintBlocksCommand::Item> items(region.size());
    // Through locals: the items are bytes, and byte stores would make the compiler load
    // the writer and the end of the items again for every block.
    const ToolWriter write = writer;
    PaintBlocksCommand::Item* out = items.data();
    const Block* blocks = doc.blocks.data();
    const std::size_t width = doc.MapWidth;
    for (const Span& span : region.spans()) {
        const Block* block = blocks + span.y * width + span.left;
        for (int x = span.left; x <= span.right; ++x, ++block) {
            const Block after = write(*block);
            if (after != *block)
                *out++ = {static_cast<std::uint8_t>(x), span.y, after};
        }
    }
    items.resize(static_cast<std::size_t>(out - items.data()));
    items.shrink_to_fit(); // the history counts what the step holds
    return items;
}

} // namespace

std::unique_ptr<PaintBlocksCommand> floodFill(Qxrked& state, BlockPosition seed) {
    resetItemBeyondShapes(state);
    const std::optional<ToolWriter> write = ToolWriter::forTool(state);
    if (!write || !state.doc.contains(seed.x, seed.y))
        return nullptr;
    const RegionFinder region(state.doc, state.ToolMode, seed);
    return std::make_unique<PaintBlocksCommand>(changedItems(state.doc, region, *write),
                                                write->dirtyBit(), "Fill area");
}

} // namespace qx
