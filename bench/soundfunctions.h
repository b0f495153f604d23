#pragma once

// The largest map with a function in every block, each acting on a block inside it, and
// 32767 templates: nothing for the game-rule checks to report, as a map being finished
// looks to them.

#include "document/mapdocument.h"
#include "spreadtemplates.h"

#include <iterator>

namespace soundfunctions {

inline qx::MapDocument largestMap(int nodes) {
    qx::MapDocument doc = spreadtemplates::largestWithTemplates(nodes);
    doc.MessageTable.set(0, "Hello");
    const qx::Block sound[] = {
        {1, 0, 16 + 7, 10, 20},  // absolute teleport
        {2, 0, 32, 128, 128},    // relative teleport onto itself
        {3, 0, 48, 200, 100},    // copy icon to
        {4, 0, 144, 30, 40},     // copy icon from
        {5, 0, 112, 1, 0},       // display message 0
        {6, 0, 112, 14, 0},      // create sprite 0
        {7, 0, 112, 7, 64 + 63}, // copy/move up, stop if solid
        {8, 0, 80, 0, 0},        // define dimensions 1 x 1
        {9, 0, 96, 0x88, 9},     // set icon of nearby block 0, 0
    };
    for (std::size_t i = 0; i < doc.blocks.size(); ++i)
        doc.blocks[i] = sound[i % std::size(sound)];
    return doc;
}

} // namespace soundfunctions
