#pragma once

#include "document/commands/editcommand.h"

#include <cstddef>

namespace qx {

// A copy of a template, path included, appended to the active sprites. The history is
// linear, so whenever this is redone the template is as it was when it was first copied,
// and the copy need not be kept here.
class ActivateTemplateCommand : public EditCommand {
public:
    explicit ActivateTemplateCommand(std::size_t templateIndex) : template_(templateIndex) {}

    void apply(Qxrked& state) override;
    void revert(Qxrked& state) override;
    std::string_view name() const override { return "Activate template"; }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this); }

private:
    std::size_t template_;
};

} // namespace qx
