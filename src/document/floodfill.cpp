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
        return static_cast<std::uint32_t>(block.FunctionByte) << 16 |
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
        return std::uint64_t{0xFFFFFF} << 16;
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

// Finds the region row span by row span, marking each block of it once, and makes the
// item of every block of it that the tool changes.
class RegionFill {
public:
    RegionFill(const MapDocument& doc, std::uint8_t toolMode, const ToolWriter& write,
               BlockPosition seed)
        : doc_(doc), write_(write), mask_(layerMask(toolMode)),
          value_(blockBytes(doc.block(seed.x, seed.y)) & mask_), inRegion_(doc.blocks.size(), 0),
          items_(doc.blocks.size()) {
        out_ = items_.data();
        pending_.push_back(seed);
        while (!pending_.empty()) {
            const BlockPosition p = pending_.back();
            pending_.pop_back();
            if (takes(index(p.x, p.y)))
                fillSpan(p);
        }
        items_.resize(static_cast<std::size_t>(out_ - items_.data()));
        items_.shrink_to_fit(); // the history counts what the step holds
    }

    std::vector<PaintBlocksCommand::Item> takeItems() { return std::move(items_); }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * doc_.MapWidth + static_cast<std::size_t>(x);
    }
    bool takes(std::size_t i) const {
        return inRegion_[i] == 0 && (blockBytes(doc_.blocks[i]) & mask_) == value_;
    }

    // Marks the run of the row through p, makes its items and queues one block of each
    // run next to it in the rows above and below.
    void fillSpan(BlockPosition p) {
        const std::size_t row = index(0, p.y);
        int left = p.x;
        while (left > 0 && takes(row + left - 1))
            --left;
        int right = p.x;
        while (right + 1 < doc_.MapWidth && takes(row + right + 1))
            ++right;
        const std::size_t first = row + left;
        std::fill_n(inRegion_.begin() + static_cast<std::ptrdiff_t>(first), right - left + 1, 1);
        writeSpan(first, left, right, p.y);
        if (p.y > 0)
            queueRuns(left, right, p.y - 1);
        if (p.y + 1 < doc_.MapHeight)
            queueRuns(left, right, p.y + 1);
    }

    void writeSpan(std::size_t first, int left, int right, int y) {
        // Through locals: the items are bytes, and byte stores would make the compiler load
        // the writer and the end of the items again for every block.
        const ToolWriter write = write_;
        PaintBlocksCommand::Item* out = out_;
        const Block* block = &doc_.blocks[first];
        for (int x = left; x <= right; ++x, ++block) {
            const Block after = write(*block);
            if (after != *block)
                *out++ = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), after};
        }
        out_ = out;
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
    const ToolWriter& write_;
    std::uint64_t mask_;
    std::uint64_t value_;
    std::vector<std::uint8_t> inRegion_;
    std::vector<BlockPosition> pending_;
    // At most one item a block of the map; out_ is where the next one goes.
    std::vector<PaintBlocksCommand::Item> items_;
    PaintBlocksCommand::Item* out_ = nullptr;
};

} // namespace

std::unique_ptr<PaintBlocksCommand> floodFill(Qxrked& state, BlockPosition seed) {
    settleToolItem(state);
    const std::optional<ToolWriter> write = ToolWriter::forTool(state);
    if (!write || !state.doc.contains(seed.x, seed.y))
        return nullptr;
    RegionFill fill(state.doc, state.ToolMode, *write, seed);
    return std::make_unique<PaintBlocksCommand>(fill.takeItems(), write->dirtyBit());
}

} // namespace qx
