#include "document/functioncatalogue.h"

#include <gtest/gtest.h>

using namespace qx;

TEST(FunctionIndexOf, DecodesEveryClass) {
    const std::pair<FunctionCode, int> cases[] = {
        {{123, 3, 9}, 13}, {{112, 15, 1}, 26}, {{112, 40, 0}, 25}, {{5, 200, 17}, 0},
        {{80, 1, 2}, 8},   {{128, 1, 2}, 5},   {{160, 9, 9}, 7},   {{144, 0, 0}, 6},
        {{96, 0, 0}, 9},   {{16, 0, 0}, 1},    {{32, 0, 0}, 2},    {{48, 0, 0}, 3},
        {{64, 0, 0}, 4},   {{112, 0, 0}, 10},  {{112, 14, 0}, 24}, {{121, 3, 9}, 13},
        {{0, 12, 7}, 0},   {{112, 15, 0}, 25},
    };
    for (const auto& [code, index] : cases)
        EXPECT_EQ(FunctionIndexOf(code), index) << int(code.b1) << "," << int(code.b2);
}

TEST(FunctionIndexOf, CodesWithoutAPaletteEntryAreUnknown) {
    for (int b1 : {176, 192, 208, 224, 240, 255})
        EXPECT_EQ(FunctionIndexOf({static_cast<std::uint8_t>(b1), 0, 0}), UnknownFunction);
    EXPECT_EQ(FunctionIndexOf({112, 15, 2}), UnknownFunction);
    EXPECT_EQ(FunctionIndexOf({112, 255, 255}), UnknownFunction);
    EXPECT_EQ(functionName(UnknownFunction), "Unknown function");
}

TEST(FunctionIndexOf, IsTotalAndInRange) {
    for (int b1 = 0; b1 < 256; ++b1)
        for (int b2 = 0; b2 < 256; b2 += 5)
            for (int b3 = 0; b3 < 256; b3 += 3) {
                const auto index =
                    FunctionIndexOf({static_cast<std::uint8_t>(b1), static_cast<std::uint8_t>(b2),
                                     static_cast<std::uint8_t>(b3)});
                ASSERT_LE(index, UnknownFunction);
            }
}

TEST(FunctionDescription, MatchesTheToolBarExamples) {
    const std::pair<FunctionCode, const char*> cases[] = {
        {{16, 12, 34}, "Absolute teleport to 12, 34"},
        {{32, 125, 132}, "Relative teleport by-3, 4"},
        {{80, 2, 3}, "Define dimensions of block of icons as 3, 4"},
        {{96, 122, 45}, "Set icon of nearby block at 2,-1 to 45"},
        {{112, 0, 5}, "Reusable block 5 times"},
        {{112, 1, 12}, "Display message number 12"},
        {{112, 2, 123}, "Change player's life by-5 points"},
        {{112, 3, 45}, "Set block to specified solid icon=45"},
        {{112, 7, 197}, "Copy/move block up distance 5 stop if solid stop if icon<>0"},
        {{112, 13, 7}, "Load map number 7"},
        {{112, 15, 1}, "End game"},
        {{0, 0, 0}, "Do nothing"},
        {{48, 1, 200}, "Copy icon to another block to 1, 200"},
        {{64, 3, 4}, "Copy icon from another block (hot spot bottom left) from 3, 4"},
        {{160, 3, 4}, "Copy icon from another block (hot spot top right) from 3, 4"},
        {{112, 14, 3}, "Create sprite number 3"},
        {{112, 10, 64}, "Copy/move block left distance 0 stop if solid"},
        {{112, 15, 0}, "Don't change this block's icon"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(functionDescription(FunctionIndexOf(code), code), text);
}

TEST(FunctionDescription, NameComesFromTheIndexAndClassZeroAddsNothing) {
    EXPECT_EQ(functionDescription(4, {5, 9, 9}),
              "Copy icon from another block (hot spot bottom left)");
    EXPECT_EQ(functionDescription(1, {112, 0, 5}), "Absolute teleport 5 times");
    EXPECT_EQ(parameterText({112, 20, 1}), "");
    EXPECT_EQ(parameterText({200, 20, 1}), "");
}

TEST(FunctionCatalogue, ClassOfIndexForTheParametersDialog) {
    const int expected[] = {1, 2, 3, 4, 8, 9, 10, 5, 6};
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(classOfIndex(i), expected[i - 1]);
    EXPECT_EQ(classOfIndex(24), 7);
    EXPECT_EQ(classOfIndex(0), std::nullopt);
    EXPECT_EQ(classOfIndex(25), std::nullopt);
}

TEST(FunctionCatalogue, MakeFunctionCodeKeepsZeroBytes) {
    EXPECT_EQ(MakeFunctionCode(0, 0, 0), (FunctionCode{0, 0, 0}));
    EXPECT_EQ(MakeFunctionCode(112, 15, 1), (FunctionCode{112, 15, 1}));
}
