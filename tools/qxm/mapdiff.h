#pragma once

#include "document/mapdocument.h"

#include <string>
#include <vector>

namespace qxm {

// How block changes are listed: one line a change of each block ("12, 5: icon 3 -> 24",
// the form of the first qxm diff), or grouped, one line a rectangle of blocks with the same
// changes ("blocks 3,4 to 9,4: icon 12 -> 40; shape 0 -> 2", "block 12,5: icon 3 -> 24")
// followed by how many blocks changed ("8 blocks changed").
enum class BlockLines { PerBlock, Grouped };

// What differs between two maps, one change a line, in the words of the editor:
//   "size 20 x 20 -> 30 x 20"
//   block changes, row by row from the top, each row from the left (see BlockLines)
//   "message 7 changed"
//   "template 4 added: Platform at 3, 7 with 2 nodes"   (added, removed, changed,
//   "template 4 node 1: 2, 2 -> 3, 2"                    and the same for "active sprite")
//   "robot Lives 3 -> 5"
// Blocks are compared where both maps have them; sprites and nodes are placed by block,
// as the template manager lists them. No lines means the documents are equal.
std::vector<std::string> mapDifferences(const qx::MapDocument& a, const qx::MapDocument& b,
                                        BlockLines blockLines = BlockLines::PerBlock);

} // namespace qxm
