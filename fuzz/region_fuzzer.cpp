// Feeds arbitrary bytes to the reader of copied blocks, which come from the clipboard and
// so from any program. Whatever it accepts must serialise to the same bytes, in the form
// it was read in, and paste into a map; nothing may crash, hang or read past the input.

#include "document/blockregion.h"
#include "document/edithistory.h"
#include "document/regionedits.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto region = qx::BlockRegion::deserialise(std::span(data, size));
    if (!region.ok())
        return 0;
    // Either form is written again as it was read: with the source when it had one.
    const auto written = region->source() ? region->serialiseWithSource() : region->serialise();
    if (written != std::vector<std::uint8_t>(data, data + size))
        std::abort();
    qx::Qxrked state;
    state.doc.makeNewMap(20, 20);
    const qx::Qxrked before = state;
    qx::EditHistory history;
    if (auto paste = qx::pasteRegion(state, *region, {-3, 5}).command) {
        history.push(state, std::move(paste));
        history.undo(state);
    }
    if (!(state.doc == before.doc))
        std::abort();
    return 0;
}
