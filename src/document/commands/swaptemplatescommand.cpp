#include "document/commands/swaptemplatescommand.h"

#include "document/dirtyflags.h"

namespace qx {

std::uint16_t SwapTemplatesCommand::dirtyBits() const {
    return dirty::Sprites;
}

DocumentChange SwapTemplatesCommand::change() const {
    DocumentChange c;
    c.templates = true;
    return c;
}

} // namespace qx
