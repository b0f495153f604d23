#pragma once

#include "document/commands/editcommand.h"
#include "document/spriterecord.h"

namespace qx {

// A sprite template created by the sprite tool: appended to the templates and, for a kind
// that takes a path, made the template whose path is being placed. Undoing it removes the
// template and so ends the placement it began.
class AddTemplateCommand : public EditCommand {
public:
    AddTemplateCommand(const SpriteRecord& record, bool opensPath);

    void apply(Qxrked& state) override;
    void revert(Qxrked& state) override;
    std::string_view name() const override { return "Place template"; }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this); }

private:
    SpriteRecord record_;
    bool opensPath_;
    std::int16_t editingBefore_ = -1;
};

} // namespace qx
