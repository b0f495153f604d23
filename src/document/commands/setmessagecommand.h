#pragma once

#include "document/commands/editcommand.h"

#include <string>
#include <utility>

namespace qx {

// A new text for one message. The keystrokes of one visit to a message merge into one
// step that keeps the text the message had before the visit.
class SetMessageCommand : public EditCommand {
public:
    SetMessageCommand(int message, std::string text) : message_(message), text_(std::move(text)) {}

    void apply(Qxrked& state) override { trade(state); }
    void revert(Qxrked& state) override { trade(state); }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this) + text_.capacity(); }
    bool mergeWith(EditCommand& next) override;

private:
    void trade(Qxrked& state);

    int message_;
    std::string text_; // the text this command will set, then the one it replaced
};

} // namespace qx
