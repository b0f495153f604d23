/*
 * Puts palette indexes and function codes into the English texts of the tool bar.
 * functionDescription joins a name, looked up by index, with a parameter text chosen by the code's
 * class, and for class 7 by its second byte as well. Index and code arrive separately and are not
 * compared, so a caller has to derive both from the same block.
 */
#include "document/functioncatalogue.h"

#include "base/numbertext.h"

namespace qx {

// The order is fixed by FunctionIndexOf, which computes positions here: class 7 with b2 = 1 gives
// 10 + 1 = 11, "Display message".
const std::array<std::string_view, FunctionCount> FunctionNames = {
    "Do nothing",
    "Absolute teleport",
    "Relative teleport",
    "Copy icon to another block",
    "Copy icon from another block (hot spot bottom left)",
    "Copy icon from another block (hot spot bottom right)",
    "Copy icon from another block (hot spot top left)",
    "Copy icon from another block (hot spot top right)",
    "Define dimensions of block of icons",
    "Set icon of nearby block",
    "Reusable block",
    "Display message",
    "Change player's life",
    "Set block to specified solid icon",
    "Set block to specified empty icon",
    "Set above block to specified solid icon",
    "Set above block to specified empty icon",
    "Copy/move block up",
    "Copy/move block right",
    "Copy/move block down",
    "Copy/move block left",
    "Copy/move block away from robot",
    "Copy/move block toward robot",
    "Load map",
    "Create sprite",
    "Don't change this block's icon",
    "End game",
};

namespace {

std::string pairText(int p1, int p2) {
    return numberText(p1) + "," + numberText(p2);
}

// The low six bits are the distance and the two high bits are flags: 200 = 128 + 64 + 8 gives
// distance 8 with both stop texts.
std::string copyMoveText(int b3) {
    std::string text = " distance" + numberText(b3 % 64);
    if (b3 & 64)
        text += " stop if solid";
    if (b3 & 128)
        text += " stop if icon<>0";
    return text;
}

std::string classSevenText(int b2, int b3) {
    if (b2 == 0)
        return numberText(b3) + " times";
    if (b2 == 1 || b2 == 13 || b2 == 14)
        return " number" + numberText(b3);
    // Points are stored with 128 added so that a byte can hold losses: 118 reads as -10.
    if (b2 == 2)
        return " by" + numberText(b3 - 128) + " points";
    if (b2 >= 3 && b2 <= 6)
        return "=" + plainNumber(b3);
    if (b2 >= 7 && b2 <= 12)
        return copyMoveText(b3);
    return {}; // 15 and 16 take no parameters; 17 and up describe nothing
}

} // namespace

std::string functionName(int index) {
    if (index >= 0 && index < FunctionCount)
        return std::string(FunctionNames[index]);
    return "Unknown function";
}

std::optional<int> classOfIndex(int index) {
    // Slot 0 is a filler that lets the index be used unshifted; the test below starts at 1, so
    // index 0 ends in nullopt.
    static constexpr std::array<int, 9> ClassOfIndex = {0, 1, 2, 3, 4, 8, 9, 10, 5};
    if (index >= 1 && index <= 8)
        return ClassOfIndex[index];
    if (index == 9)
        return 6;
    if (index >= 10 && index <= 24)
        return 7;
    return std::nullopt;
}

std::string parameterText(FunctionCode code) {
    const int b2 = code.b2;
    const int b3 = code.b3;
    switch (code.functionClass()) {
    case 1:
    case 3:
        return " to" + pairText(b2, b3);
    case 2:
        return " by" + pairText(b2 - 128, b3 - 128);
    case 4:
    case 8:
    case 9:
    case 10:
        return " from" + pairText(b2, b3);
    // Both sides are stored less one, so bytes 2 and 3 read as 3 and 4.
    case 5:
        return " as" + pairText(b2 + 1, b3 + 1);
    // One byte holds both offsets, x in the low nibble and y in the high one, each with 8 added:
    // 121 is 7 * 16 + 9, so x is 1 and y is -1.
    case 6:
        return " at" + numberText(b2 % 16 - 8) + "," + numberText(b2 / 16 - 8) + " to" +
               numberText(b3);
    case 7:
        return classSevenText(b2, b3);
    default:
        return {};
    }
}

std::string functionDescription(int index, FunctionCode code) {
    std::string text = functionName(index);
    if (code.functionClass() != 0)
        text += parameterText(code);
    return text;
}

} // namespace qx
