#pragma once

#include "document/commands/editcommand.h"

#include <cstddef>

namespace qx {

// Two templates exchange their numbers; a second swap exchanges them back.
class SwapTemplatesCommand : public EditCommand {
public:
    SwapTemplatesCommand(std::size_t a, std::size_t b) : a_(a), b_(b) {}

    void apply(Qxrked& state) override { state.doc.SpriteTemplates.swap(a_, b_); }
    void revert(Qxrked& state) override { state.doc.SpriteTemplates.swap(a_, b_); }
    std::string_view name() const override { return "Swap templates"; }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this); }

private:
    std::size_t a_;
    std::size_t b_;
};

} // namespace qx
