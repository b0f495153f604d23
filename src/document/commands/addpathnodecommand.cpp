#include "document/commands/addpathnodecommand.h"

#include "document/dirtyflags.h"

namespace qx {

AddPathNodeCommand::AddPathNodeCommand(std::size_t templateIndex, PathNode node, bool completesPath)
    : template_(templateIndex), node_(node), completesPath_(completesPath) {}

void AddPathNodeCommand::apply(Qxrked& state) {
    SpriteList& templates = state.doc.SpriteTemplates;
    SpriteRecord& record = templates.at(template_);
    recordBefore_ = record;
    editingBefore_ = state.EditingTemplate;
    if (!record.hasNodeStorage) {
        record.hasNodeStorage = true;
        record.nodeLowerBound = 0;
    }
    templates.appendNode(template_, node_);
    state.EditingTemplate =
        completesPath_ ? std::int16_t{-1} : static_cast<std::int16_t>(template_);
}

void AddPathNodeCommand::revert(Qxrked& state) {
    SpriteList& templates = state.doc.SpriteTemplates;
    templates.removeLastNode(template_);
    templates.at(template_) = recordBefore_;
    state.EditingTemplate = editingBefore_;
}

std::uint16_t AddPathNodeCommand::dirtyBits() const {
    return dirty::Sprites;
}

DocumentChange AddPathNodeCommand::change() const {
    DocumentChange c;
    c.setTemplates(template_, template_ + 1);
    c.editingTemplate = completesPath_;
    return c;
}

} // namespace qx
