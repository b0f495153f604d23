#pragma once

#include "document/mapmerge.h"

#include <string>
#include <vector>

namespace qxm {

// The conflicts of a merge, one a line, in the words of `qxm diff`, "here" being OURS and
// "there" THEIRS; in the order of qxm diff's lines:
//   "size 30 x 20 here, 25 x 25 there"
//   "size 20 x 20 here, 15 x 20 there: 15 x 20 leaves out 12 blocks changed here"
//   "block 12,4: icon 40 here, 41 there"           (like blocks grouped into rectangles)
//   "message 7 changed on both sides"
//   "template 3: path changed on both sides: 3 nodes here, 2 nodes there"
//   "template 3: start changed on both sides: at 6, 3 here, at 7, 3 there"
//   "template 3: changed here, deleted there: Blob at 5, 3 -> Blob at 6, 3"
//   "robot Lives 5 here, 4 there"
// A template is named by its number in the merged map, or, when the merge left it out, by
// its number before the merge.
std::vector<std::string> conflictLines(const qx::MapMerge& merge);

// The "Create sprite" blocks whose template has another number in the merged map:
//   "block 4,4: Create sprite 3 renumbered to 4"
//   "block 4,4: Create sprite 3 names a template the merged map does not have"
//   "block 4,4: Create sprite 255 names template 256 of the merged map, which a block
//    cannot name"
std::vector<std::string> referenceLines(const qx::MapMerge& merge);

} // namespace qxm
