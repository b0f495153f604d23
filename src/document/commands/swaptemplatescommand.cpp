#include "document/commands/swaptemplatescommand.h"

#include "document/dirtyflags.h"

namespace qx {

std::uint16_t SwapTemplatesCommand::dirtyBits() const {
    return dirty::Sprites;
}

DocumentChange SwapTemplatesCommand::change() const {
    DocumentChange c;
    c.setTemplates(std::min(a_, b_), std::max(a_, b_) + 1);
    return c;
}

} // namespace qx
