#include "document/commands/addtemplatescommand.h"

#include "document/dirtyflags.h"

#include <utility>

namespace qx {

AddTemplatesCommand::AddTemplatesCommand(SpriteList templates) : templates_(std::move(templates)) {}

void AddTemplatesCommand::apply(Qxrked& state) {
    SpriteList& list = state.doc.SpriteTemplates;
    for (std::size_t i = 0; i < templates_.size(); ++i)
        list.append(templates_[i], templates_.nodes(i));
}

void AddTemplatesCommand::revert(Qxrked& state) {
    SpriteList& list = state.doc.SpriteTemplates;
    list.resize(list.size() - templates_.size());
}

std::uint16_t AddTemplatesCommand::dirtyBits() const {
    return templates_.empty() ? 0 : dirty::Sprites;
}

DocumentChange AddTemplatesCommand::change() const {
    DocumentChange c;
    if (!templates_.empty())
        c.setTemplatesAtTheEnd();
    return c;
}

std::size_t AddTemplatesCommand::cost() const {
    std::size_t nodes = 0;
    for (std::size_t i = 0; i < templates_.size(); ++i)
        nodes += templates_.nodes(i).size();
    return sizeof(*this) + templates_.size() * (sizeof(SpriteRecord) + 8) +
           nodes * sizeof(PathNode);
}

} // namespace qx
