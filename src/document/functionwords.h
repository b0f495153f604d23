#pragma once

#include "document/mapdocument.h"

#include <string>
#include <vector>

namespace qx {

// The line `qxm functions` prints for block (x, y): "X,Y: DESCRIPTION", the description
// being the tool bar's after a pick-up of the block, followed, when any trigger option
// is set, by two blanks and the options in brackets: "  [icon remains, acts on fire]".
std::string functionLine(const qx::MapDocument& doc, int x, int y);

// The block's set trigger options, in the order of the Options menu's flag bits, then
// act on down: "icon remains, acts on fire"; empty when none is set.
std::string triggerOptions(const qx::Block& b);

// One line for every block whose function index is not 0, row by row from the top, each
// row from the left.
std::vector<std::string> functionLines(const qx::MapDocument& doc);

} // namespace qx
