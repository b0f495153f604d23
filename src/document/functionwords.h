#pragma once

#include "document/mapdocument.h"

#include <string>
#include <vector>

namespace qx {

// A block's function in words: the tool bar's description after a pick-up of the block,
// followed, when any trigger option is set, by two blanks and the options in brackets:
// "Display message number 3  [icon remains, acts on fire]". What `qxm functions` prints
// and the map view's tool tip shows.
std::string functionWords(const Block& b);

// What the function names that the map holds elsewhere, in the document's 8-bit
// characters: for "Display message" the message, `message 3: "Hello"` or
// "message 3 is empty"; for "Create sprite" the template's kind and start block as the
// template manager lists it, "template 2: Blob at 5, 3", or "template 9 does not exist".
// Empty for every other function.
std::string functionDetail(const MapDocument& doc, const Block& b);

// The line `qxm functions` prints for block (x, y): "X,Y: " and the block's functionWords.
std::string functionLine(const MapDocument& doc, int x, int y);

// The block's set trigger options, in the order of the Options menu's flag bits, then
// act on down: "icon remains, acts on fire"; empty when none is set.
std::string triggerOptions(const Block& b);

// One line for every block whose function index is not 0, row by row from the top, each
// row from the left.
std::vector<std::string> functionLines(const MapDocument& doc);

} // namespace qx
