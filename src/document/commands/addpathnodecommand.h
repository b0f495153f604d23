#pragma once

#include "document/commands/editcommand.h"
#include "document/spriterecord.h"

#include <cstddef>

namespace qx {

// A node appended to the path being placed. The node that the user calls the last one
// also completes the path, so undoing it opens the path again.
class AddPathNodeCommand : public EditCommand {
public:
    AddPathNodeCommand(std::size_t templateIndex, PathNode node, bool completesPath);

    void apply(Qxrked& state) override;
    void revert(Qxrked& state) override;
    std::string_view name() const override {
        return completesPath_ ? "Place last node" : "Place node";
    }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this); }

private:
    std::size_t template_;
    PathNode node_;
    bool completesPath_;
    SpriteRecord recordBefore_; // a path's first node gives the record its node storage
    std::int16_t editingBefore_ = -1;
};

} // namespace qx
