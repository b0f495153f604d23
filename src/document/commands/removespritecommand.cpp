#include "document/commands/removespritecommand.h"

#include "document/dirtyflags.h"

namespace qx {

SpriteList& RemoveSpriteCommand::listIn(Qxrked& state) const {
    return list_ == List::Templates ? state.doc.SpriteTemplates : state.doc.ActiveSprites;
}

void RemoveSpriteCommand::apply(Qxrked& state) {
    SpriteList& list = listIn(state);
    record_ = list.at(index_);
    const auto nodes = list.nodesAt(index_);
    path_.assign(nodes.begin(), nodes.end());
    list.remove(index_);
}

void RemoveSpriteCommand::revert(Qxrked& state) {
    listIn(state).insert(index_, record_, path_);
    path_ = {};
}

std::uint16_t RemoveSpriteCommand::dirtyBits() const {
    return dirty::Sprites;
}

DocumentChange RemoveSpriteCommand::change() const {
    DocumentChange c;
    if (list_ == List::Templates)
        c.setTemplates(index_, DocumentChange::ListEnd); // the later ones move up
    c.activeSprites = list_ == List::ActiveSprites;
    return c;
}

std::size_t RemoveSpriteCommand::cost() const {
    return sizeof(*this) + path_.capacity() * sizeof(PathNode);
}

} // namespace qx
