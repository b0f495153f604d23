#include "document/commands/movenodecommand.h"

#include "document/dirtyflags.h"
#include "document/spritelist.h"

#include <utility>

namespace qx {

MoveNodeCommand::MoveNodeCommand(std::size_t templateIndex, std::optional<std::size_t> node,
                                 PathNode place)
    : template_(templateIndex), node_(node), place_(place) {}

void MoveNodeCommand::exchange(Qxrked& state) {
    SpriteList& templates = state.doc.SpriteTemplates;
    if (node_) {
        const PathNode was = templates.nodesAt(template_)[*node_];
        templates.setNode(template_, *node_, place_);
        place_ = was;
        return;
    }
    SpriteRecord& record = templates.at(template_);
    const PathNode was{record.X, record.Y};
    record.X = place_.X;
    record.Y = place_.Y;
    place_ = was;
}

void MoveNodeCommand::apply(Qxrked& state) {
    exchange(state);
}

void MoveNodeCommand::revert(Qxrked& state) {
    exchange(state);
}

std::uint16_t MoveNodeCommand::dirtyBits() const {
    return dirty::Sprites;
}

DocumentChange MoveNodeCommand::change() const {
    DocumentChange c;
    c.setTemplates(template_, template_ + 1);
    return c;
}

// The later move of the same place is already applied: this step keeps the place from
// before the first move, and undoing it puts that back.
bool MoveNodeCommand::mergeWith(EditCommand& next) {
    auto* move = dynamic_cast<MoveNodeCommand*>(&next);
    return move && move->template_ == template_ && move->node_ == node_;
}

} // namespace qx
