#pragma once

#include "document/functioncode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

constexpr int FunctionCount = 27;
// What FunctionIndexOf answers for a code that has no palette entry: classes 11 to 15,
// and class 7 with b2 of 15 or more and b3 of 2 or more. It is one past the last palette
// index, so callers that show names or pictures can tell such a code apart from
// "Do nothing" and show it as unknown.
constexpr std::uint8_t UnknownFunction = FunctionCount;

extern const std::array<std::string_view, FunctionCount> FunctionNames;

// Palette index of a function code; the low nibble of b1 is ignored. Total over all
// codes: UnknownFunction for codes without a palette entry. Inline, as the map view asks
// it for every block it draws in the function layer.
constexpr std::uint8_t FunctionIndexOf(FunctionCode code) {
    // Palette index of each class other than 7; UnknownFunction where it has none.
    constexpr std::array<std::uint8_t, 16> IndexOfClass = {0,
                                                           1,
                                                           2,
                                                           3,
                                                           4,
                                                           8,
                                                           9,
                                                           UnknownFunction,
                                                           5,
                                                           6,
                                                           7,
                                                           UnknownFunction,
                                                           UnknownFunction,
                                                           UnknownFunction,
                                                           UnknownFunction,
                                                           UnknownFunction};
    const int functionClass = code.functionClass();
    if (functionClass != 7)
        return IndexOfClass[functionClass];
    if (code.b2 <= 14)
        return static_cast<std::uint8_t>(10 + code.b2);
    return code.b3 <= 1 ? static_cast<std::uint8_t>(25 + code.b3) : UnknownFunction;
}

// The name of a palette index, or "Unknown function" for indexes outside 0..26.
std::string functionName(int index);

// The class that the parameters dialog writes for indices 1..24 (1..8 by table, 9 is
// class 6, 10..24 class 7); nullopt for the others.
std::optional<int> classOfIndex(int index);

// The parameter text that the tool bar appends to a function's name, for example
// " to 12, 34" or " by-3, 4"; empty for class 0 and for codes it cannot describe.
std::string parameterText(FunctionCode code);

// The tool bar's description: the name of `index` followed, unless the code's class is
// 0, by the code's parameter text.
std::string functionDescription(int index, FunctionCode code);

} // namespace qx
