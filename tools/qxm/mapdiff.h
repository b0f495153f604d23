#pragma once

#include "document/mapdocument.h"

#include <string>
#include <vector>

namespace qxm {

// What differs between two maps, one change a line, in the words of the editor:
//   "size 20 x 20 -> 30 x 20"
//   "12, 5: icon 3 -> 24"                  (also shape, foreground, function, options)
//   "message 7 changed"
//   "template 4 added: Platform at 48, 112 with 2 nodes"   (added, removed, changed,
//   "template 4 node 1: 32, 32 -> 48, 32"                    and the same for "active sprite")
//   "robot Lives 3 -> 5"
// Blocks are compared where both maps have them, row by row from the top, each row from
// the left. No lines means the documents are equal.
std::vector<std::string> mapDifferences(const qx::MapDocument& a, const qx::MapDocument& b);

} // namespace qxm
