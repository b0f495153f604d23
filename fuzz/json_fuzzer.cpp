// Feeds arbitrary text to the JSON reader of `qxm build`. Whatever document it accepts
// must save, dump back to JSON and read again to the same document.

#include "document/json/documentjson.h"
#include "document/mapfile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto doc = qxm::documentFromJsonText(text);
    if (!doc.ok())
        return 0;
    if (!qx::writeMapFile(*doc).ok())
        std::abort(); // the reader refuses every count that does not fit the file
    const auto again = qxm::documentFromJsonText(qxm::documentToJson(*doc));
    if (!again.ok() || !(*again == *doc))
        std::abort();
    return 0;
}
