#pragma once

#include "document/commands/editcommand.h"
#include "document/spritelist.h"

namespace qx {

// Templates, paths included, appended after the last template: the templates of a pasted
// region. The history is linear, so undoing removes as many from the end, and the command
// keeps its copies to append them again on redo.
class AddTemplatesCommand : public EditCommand {
public:
    explicit AddTemplatesCommand(SpriteList templates);

    void apply(Qxrked& state) override;
    void revert(Qxrked& state) override;
    std::string_view name() const override { return "Add templates"; }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override;

private:
    SpriteList templates_;
};

} // namespace qx
