#pragma once

#include "document/commands/editcommand.h"

#include <memory>
#include <vector>

namespace qx {

// Several commands that undo as one step: applied in order and reverted in the opposite
// order, so each finds the document as it left it. A paste writes blocks and adds
// templates; a cut clears blocks and removes templates.
class CompositeCommand : public EditCommand {
public:
    // `name` is the whole step's ("Paste"), a text of the program's own.
    CompositeCommand(std::vector<std::unique_ptr<EditCommand>> parts, std::string_view name);

    void apply(Qxrked& state) override;
    void revert(Qxrked& state) override;
    std::string_view name() const override { return name_; }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override;

    const std::vector<std::unique_ptr<EditCommand>>& parts() const { return parts_; }

private:
    std::vector<std::unique_ptr<EditCommand>> parts_;
    std::string_view name_;
};

} // namespace qx
