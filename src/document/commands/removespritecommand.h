#pragma once

#include "document/commands/editcommand.h"
#include "document/spriterecord.h"

#include <cstddef>
#include <vector>

namespace qx {

// A template deleted or an active sprite deactivated: the record and its path are kept to
// be put back at the same number.
class RemoveSpriteCommand : public EditCommand {
public:
    enum class List { Templates, ActiveSprites };

    RemoveSpriteCommand(List list, std::size_t index) : list_(list), index_(index) {}

    void apply(Qxrked& state) override;
    void revert(Qxrked& state) override;
    std::string_view name() const override {
        return list_ == List::Templates ? "Delete template" : "Deactivate sprite";
    }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override;

private:
    SpriteList& listIn(Qxrked& state) const;

    List list_;
    std::size_t index_;
    SpriteRecord record_;
    std::vector<PathNode> path_;
};

} // namespace qx
