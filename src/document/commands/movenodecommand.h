#pragma once

#include "document/commands/editcommand.h"
#include "document/spriterecord.h"

#include <cstddef>
#include <optional>

namespace qx {

// A template's start, or one node of its path, put at another place (map pixels). A drag
// moves the place many times; the moves of one drag merge into one step that keeps the
// place before the drag.
class MoveNodeCommand : public EditCommand {
public:
    // `node` is the node's index in the path, or nullopt for the template's start.
    MoveNodeCommand(std::size_t templateIndex, std::optional<std::size_t> node, PathNode place);

    void apply(Qxrked& state) override;
    void revert(Qxrked& state) override;
    std::string_view name() const override { return node_ ? "Move node" : "Move template"; }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this); }
    bool mergeWith(EditCommand& next) override;

private:
    // Exchanges the place held with the one in the list.
    void exchange(Qxrked& state);

    std::size_t template_;
    std::optional<std::size_t> node_;
    PathNode place_; // the new place until applied, then the one it replaced
};

} // namespace qx
