#pragma once

#include "document/commands/editcommand.h"
#include "document/spritelist.h"

#include <cstddef>
#include <vector>

namespace qx {

// Several templates removed in one step, the templates of a cut or deleted region. Each
// is kept with its path, to be put back at its own number. Not made while a path is being
// placed: the template being placed keeps its number.
class RemoveTemplatesCommand : public EditCommand {
public:
    // `indexes` are template numbers in the document the command is made for; order and
    // repeats do not matter.
    explicit RemoveTemplatesCommand(std::vector<std::size_t> indexes);

    void apply(Qxrked& state) override;
    void revert(Qxrked& state) override;
    std::string_view name() const override { return "Remove templates"; }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override;

    const std::vector<std::size_t>& indexes() const { return indexes_; }

private:
    std::vector<std::size_t> indexes_; // ascending, each once
    SpriteList removed_; // from the first apply on: the templates of indexes_, in order
};

} // namespace qx
