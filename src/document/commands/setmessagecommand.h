#pragma once

#include "document/commands/changevaluecommand.h"

#include <string>
#include <utility>

namespace qx {

// A new text for one message. The keystrokes typed into a message until the message
// editor moves to another one or closes merge into one undo step, which keeps the text
// the message had before the first of them.
class SetMessageCommand : public ChangeValueCommand<std::string> {
public:
    SetMessageCommand(int message, std::string text)
        : ChangeValueCommand(std::move(text)), message_(message) {}

    std::string_view name() const override { return "Edit message"; }
    std::uint16_t dirtyBits() const override;
    DocumentChange change() const override;
    std::size_t cost() const override { return sizeof(*this) + heldValue().capacity(); }
    bool mergeWith(EditCommand& next) override;

private:
    std::string get(const Qxrked& state) const override;
    void set(Qxrked& state, const std::string& text) const override;

    int message_;
};

} // namespace qx
