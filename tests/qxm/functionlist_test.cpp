#include "document/functionwords.h"

#include <gtest/gtest.h>

using namespace qx;

TEST(FunctionList, DescribesEachBlockWithAFunctionInRowOrder) {
    qx::MapDocument d;
    d.makeNewMap(20, 20);
    d.block(5, 0) = qx::Block{0, 0, 16, 12, 34};   // no options
    d.block(2, 3) = qx::Block{0, 32, 127, 7, 197}; // every option
    d.block(1, 3) = qx::Block{0, 0, 38, 125, 132}; // function remains, automatically
    d.block(0, 19) = qx::Block{0, 0, 112, 15, 1};  // End game
    d.block(19, 19) = qx::Block{0, 0, 192, 1, 2};  // class 12: no palette entry
    d.block(3, 3) = qx::Block{0, 32, 15, 9, 9};    // class 0 with options: not listed
    d.block(4, 4) = qx::Block{0, 0, 120, 12, 1};   // acts on fire
    EXPECT_EQ(functionLines(d),
              (std::vector<std::string>{
                  "5,0: Absolute teleport to 12, 34",
                  "1,3: Relative teleport by-3, 4  [function remains, acts automatically]",
                  "2,3: Copy/move block up distance 5 stop if solid stop if icon<>0  [icon "
                  "remains, function remains, acts automatically, acts on fire, acts on down]",
                  "4,4: Copy/move block toward robot distance 1  [acts on fire]",
                  "0,19: End game",
                  "19,19: Unknown function",
              }));
}

TEST(FunctionList, ActOnDownAloneIsListed) {
    qx::MapDocument d;
    d.makeNewMap(20, 20);
    d.block(0, 0) = qx::Block{0, 32 + 16, 112, 1, 12};
    EXPECT_EQ(functionLine(d, 0, 0), "0,0: Display message number 12  [acts on down]");
}
