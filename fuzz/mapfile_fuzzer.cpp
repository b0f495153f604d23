// Feeds arbitrary bytes to the map file reader. Whatever it accepts must write back and
// read again to the same document; nothing may crash, hang or read past the input.

#include "document/mapfile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qx::MapDocument empty;
    const auto first = qx::readMapFile(std::span(data, size), empty);
    if (!first.ok())
        return 0;
    const auto bytes = qx::writeMapFile(*first);
    if (!bytes.ok())
        std::abort(); // every document the reader makes fits the file's fields
    const auto second = qx::readMapFile(*bytes, empty);
    if (!second.ok() || !(*second == *first))
        std::abort();
    const auto again = qx::writeMapFile(*second);
    if (!again.ok() || *again != *bytes)
        std::abort();
    return 0;
}
