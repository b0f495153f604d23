#include "document/commands/setmessagecommand.h"

#include "document/dirtyflags.h"

namespace qx {

void SetMessageCommand::trade(Qxrked& state) {
    std::string other(state.doc.MessageTable[message_]);
    state.doc.MessageTable.set(message_, text_);
    text_ = std::move(other);
}

std::uint16_t SetMessageCommand::dirtyBits() const {
    return dirty::Messages;
}

DocumentChange SetMessageCommand::change() const {
    DocumentChange c;
    c.message = message_;
    return c;
}

bool SetMessageCommand::mergeWith(EditCommand& next) {
    const auto* other = dynamic_cast<const SetMessageCommand*>(&next);
    return other != nullptr && other->message_ == message_;
}

} // namespace qx
