#include "document/commands/activatetemplatecommand.h"

#include "document/dirtyflags.h"

namespace qx {

void ActivateTemplateCommand::apply(Qxrked& state) {
    const SpriteList& templates = state.doc.SpriteTemplates;
    state.doc.ActiveSprites.append(templates.at(template_), templates.nodesAt(template_));
}

void ActivateTemplateCommand::revert(Qxrked& state) {
    SpriteList& active = state.doc.ActiveSprites;
    active.remove(active.size() - 1);
}

std::uint16_t ActivateTemplateCommand::dirtyBits() const {
    return dirty::Sprites;
}

DocumentChange ActivateTemplateCommand::change() const {
    DocumentChange c;
    c.activeSprites = true;
    return c;
}

} // namespace qx
