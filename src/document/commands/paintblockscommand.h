#pragma once

#include "document/blockcode.h"
#include "document/commands/editcommand.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace qx {

// Blocks written by the icon, shape and function tools, fills and pastes. A stroke of the
// mouse is one command: each block the pointer paints arrives as a command of its own and
// merges into the stroke's, which keeps every block once, with the bytes it had before the
// stroke began.
class PaintBlocksCommand : public EditCommand {
public:
    struct Item {
        // A map is at most 255 blocks a side, so a position fits two bytes and an item
        // seven, which keeps a stroke over the whole largest map under half a megabyte.
        std::uint8_t x;
        std::uint8_t y;
        Block block; // the block this command will write, then the one it replaced
    };
    static_assert(sizeof(Item) == 7);

    // Writes `blocks` (at most one item a block, each inside the map) and sets `dirtyBits`.
    // `name` is the step's, a text of the program's own; without one it is the paint
    // tool's of `dirtyBits` (see paintName).
    PaintBlocksCommand(std::vector<Item> blocks, std::uint16_t dirtyBits,
                       std::string_view name = {});
    // One block, painted by the tool of `dirtyBits`.
    PaintBlocksCommand(int x, int y, Block block, std::uint16_t dirtyBits);

    // "Paint icons", "Paint shapes" or "Paint functions" for the bit of a paint tool,
    // "Paint blocks" for any other bits.
    static std::string_view paintName(std::uint16_t dirtyBits);

    void apply(Qxrked& state) override { exchange(state); }
    void revert(Qxrked& state) override { exchange(state); }
    std::string_view name() const override { return name_; }
    std::uint16_t dirtyBits() const override { return dirtyBits_; }
    DocumentChange change() const override;
    std::size_t cost() const override;
    bool mergeWith(EditCommand& next) override;
    void sealed() override;

    std::size_t blockCount() const { return items_.size(); }

private:
    void exchange(Qxrked& state);
    void markPainted(const Item& item);
    bool painted(const Item& item) const;

    std::vector<Item> items_;
    std::uint16_t dirtyBits_;
    std::string_view name_;
    BlockRect bounds_;
    // While the stroke is open: one bit a block of the map, set for the blocks it holds.
    std::vector<std::uint64_t> paintedBits_;
    int mapWidth_ = 0;
};

} // namespace qx
