#pragma once

#include "document/spriterecord.h"

#include <cstddef>
#include <string>

namespace qxm {

// Sprites and path nodes are shown where the editor shows them: in blocks, the pixel
// position divided by 16, as the template manager lists them. The pixels follow only
// where a position is not a whole block: "5, 3 (pixels 88, 48)".

// A path node's block: "3, 2".
std::string nodePosition(int x, int y);

// The template manager's line for a record, without its number: "Blob at 5, 3", with the
// manager's blank before a column or row of 0 or more and none before a negative one
// ("Blob at-1, 3"); then " with 2 nodes" for a record with path nodes or of a kind that
// takes a path.
std::string spriteText(const qx::SpriteRecord& record, std::size_t nodes);

} // namespace qxm
