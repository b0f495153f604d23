#include "document/commands/setmessagecommand.h"

#include "document/dirtyflags.h"

namespace qx {

std::string SetMessageCommand::get(const Qxrked& state) const {
    return std::string(state.doc.MessageTable[message_]);
}

void SetMessageCommand::set(Qxrked& state, const std::string& text) const {
    state.doc.MessageTable.set(message_, text);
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
