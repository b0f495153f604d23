#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qx {

struct NumberSyntax {
    // A leading &H or &O makes the digits hexadecimal or octal (the new map dialog).
    bool radixPrefixes = false;
};

// Reads the number that a typed text begins with. Blanks, tabs and line feeds are
// ignored wherever they stand; an optional sign, a period as the decimal point and an
// exponent are allowed; the number ends at the first character that cannot continue
// it; a text without a number reads as 0. "12 apples" and "1 2" give 12, "abc" 0.
double readTypedNumber(std::string_view text, NumberSyntax syntax = {});

// Rounds to the nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value);

// The typed text read and rounded, when it fits a signed 16-bit field.
std::optional<std::int16_t> readTypedInt16(std::string_view text);

} // namespace qx
