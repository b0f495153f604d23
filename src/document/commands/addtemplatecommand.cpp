#include "document/commands/addtemplatecommand.h"

#include "document/dirtyflags.h"

namespace qx {

AddTemplateCommand::AddTemplateCommand(const SpriteRecord& record, bool opensPath)
    : record_(record), opensPath_(opensPath) {}

void AddTemplateCommand::apply(Qxrked& state) {
    SpriteList& templates = state.doc.SpriteTemplates;
    editingBefore_ = state.EditingTemplate;
    templates.append(record_);
    state.EditingTemplate =
        opensPath_ ? static_cast<std::int16_t>(templates.size() - 1) : std::int16_t{-1};
}

void AddTemplateCommand::revert(Qxrked& state) {
    SpriteList& templates = state.doc.SpriteTemplates;
    templates.remove(templates.size() - 1);
    state.EditingTemplate = editingBefore_;
}

std::uint16_t AddTemplateCommand::dirtyBits() const {
    return dirty::Sprites;
}

DocumentChange AddTemplateCommand::change() const {
    DocumentChange c;
    c.setTemplatesAtTheEnd();
    c.editingTemplate = opensPath_;
    return c;
}

} // namespace qx
