#include "document/commands/paintblockscommand.h"

#include "document/dirtyflags.h"

#include <algorithm>
#include <utility>

namespace qx {

PaintBlocksCommand::PaintBlocksCommand(std::vector<Item> blocks, std::uint16_t dirtyBits,
                                       std::string_view name)
    : items_(std::move(blocks)), dirtyBits_(dirtyBits),
      name_(name.empty() ? paintName(dirtyBits) : name) {
    if (items_.empty())
        return;
    // Kept in locals: the items are bytes, which the compiler must take to alias the
    // rectangle, and a rectangle kept in the object is stored and loaded again for every
    // item of a fill of the whole map.
    int left = items_.front().x, top = items_.front().y, right = left, bottom = top;
    for (const Item& item : items_) {
        left = std::min<int>(left, item.x);
        top = std::min<int>(top, item.y);
        right = std::max<int>(right, item.x);
        bottom = std::max<int>(bottom, item.y);
    }
    bounds_ = BlockRect{left, top, right + 1, bottom + 1};
}

PaintBlocksCommand::PaintBlocksCommand(int x, int y, Block block, std::uint16_t dirtyBits)
    : PaintBlocksCommand({Item{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), block}},
                         dirtyBits) {}

std::string_view PaintBlocksCommand::paintName(std::uint16_t dirtyBits) {
    switch (dirtyBits) {
    case dirty::IconMap:
        return "Paint icons";
    case dirty::BlockShapes:
        return "Paint shapes";
    case dirty::Functions:
        return "Paint functions";
    default:
        return "Paint blocks";
    }
}

void PaintBlocksCommand::exchange(Qxrked& state) {
    MapDocument& doc = state.doc;
    // The map's size in locals, for the same reason as the bounds in the constructor.
    const int width = doc.MapWidth;
    const int height = doc.MapHeight;
    Block* const blocks = doc.blocks.data();
    for (Item& item : items_) {
        // The history is cleared whenever the map is replaced, so every block is in the
        // map; a block that is not is left alone rather than written past the layer.
        if (item.x >= width || item.y >= height)
            continue;
        std::swap(blocks[static_cast<std::size_t>(item.y) * width + item.x], item.block);
    }
    mapWidth_ = doc.MapWidth;
}

DocumentChange PaintBlocksCommand::change() const {
    DocumentChange c;
    c.blocks = bounds_;
    return c;
}

std::size_t PaintBlocksCommand::cost() const {
    return sizeof(*this) + items_.capacity() * sizeof(Item) +
           paintedBits_.capacity() * sizeof(std::uint64_t);
}

bool PaintBlocksCommand::painted(const Item& item) const {
    const std::size_t bit = static_cast<std::size_t>(item.y) * mapWidth_ + item.x;
    return bit / 64 < paintedBits_.size() && (paintedBits_[bit / 64] >> (bit % 64) & 1) != 0;
}

void PaintBlocksCommand::markPainted(const Item& item) {
    const std::size_t bit = static_cast<std::size_t>(item.y) * mapWidth_ + item.x;
    if (bit / 64 >= paintedBits_.size())
        paintedBits_.resize(bit / 64 + 1);
    paintedBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

bool PaintBlocksCommand::mergeWith(EditCommand& next) {
    auto* other = dynamic_cast<PaintBlocksCommand*>(&next);
    // A stroke takes only the blocks of the same tool's stroke, never a fill.
    if (other == nullptr || other->dirtyBits_ != dirtyBits_ || other->name_ != name_)
        return false;
    if (paintedBits_.empty())
        for (const Item& item : items_)
            markPainted(item);
    for (const Item& item : other->items_) {
        // A block painted twice in one stroke keeps the bytes it had before the stroke;
        // what the later paint replaced was this stroke's own.
        if (painted(item))
            continue;
        markPainted(item);
        items_.push_back(item);
        bounds_ = bounds_.including(item.x, item.y);
    }
    return true;
}

void PaintBlocksCommand::sealed() {
    paintedBits_ = {};
    items_.shrink_to_fit();
}

} // namespace qx
