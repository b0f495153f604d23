#pragma once

#include "document/mapdocument.h"

#include <string>
#include <vector>

namespace qx {

// One thing in a map that the game or the editor would trip over.
struct Finding {
    std::string subject; // "block 3,7", "template 2", "template 2 node 1", "active sprite 0",
                         // "map file"
    std::string problem;

    std::string line() const { return subject + ": " + problem; }
    friend bool operator==(const Finding&, const Finding&) = default;
};

// The findings of `qxm check`: the blocks row by row, top to bottom and left to right,
// then the templates and the active sprites in list order, then what would make Save refuse
// the map. docs/qxm.md lists each check
// and why it is there.
std::vector<Finding> checkMap(const qx::MapDocument& doc);

} // namespace qx
