#pragma once

#include <string>
#include <vector>

namespace qxm {

// What a diff or a merge report says about one block.
struct BlockNote {
    int x = 0, y = 0;
    std::string text;
};

// One line for each rectangle of blocks with the same text, so that a paste of seven
// blocks is one line: "blocks 3,4 to 9,4: TEXT", from the top left corner to the bottom
// right; a block on its own reads "block 12,5: TEXT". Rectangles are found row by row
// from the top, each row from the left: each takes the longest run of blocks with its
// text along the row and then as many rows below as have the same run. The lines come
// in the order of their rectangles' top left corners. Each block is noted at most once.
std::vector<std::string> groupedLines(const std::vector<BlockNote>& notes);

} // namespace qxm
