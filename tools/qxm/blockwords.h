#pragma once

#include "document/blockcode.h"

#include <string>
#include <vector>

namespace qxm {

// One thing about a block that differs between two versions of it, in the editor's
// words: what it is ("icon", "shape", "foreground", "function", "function code",
// "options", "attribute byte") and how each version has it ("3", "on", "Do nothing").
struct BlockAspect {
    std::string name;
    std::string first, second;
};

// What differs between the blocks a and b, in this order: icon, shape, foreground mark,
// function (as the tool bar describes it, or by its bytes where the description is the
// same), trigger options, attribute bits that mean nothing to the editor.
std::vector<BlockAspect> blockAspects(const qx::Block& a, const qx::Block& b);

// "icon 3 -> 24".
std::string changeText(const BlockAspect& aspect);
// "icon 40 here, 41 there", a as here.
std::string conflictText(const BlockAspect& aspect);
// The aspects' texts joined by "; ".
std::string joined(const std::vector<BlockAspect>& aspects,
                   std::string (*text)(const BlockAspect&));

} // namespace qxm
