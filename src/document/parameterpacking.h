#pragma once

#include "base/expected.h"
#include "document/functioncode.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qx {

// One input row of the parameters dialog: its caption, the values it accepts and the
// message shown when the typed value lies outside them. The value is stored in its byte
// less `lowest`, which is how every biased parameter (offsets, width and height, the
// change in life) is kept.
struct ParameterField {
    std::string_view caption;
    int lowest = 0;
    int highest = 255;
    std::string_view rangeMessage;
};

// The rows a function asks for, and whether it shows the two stop check boxes.
struct ParameterLayout {
    std::span<const ParameterField> fields;
    bool copyChecks = false;
};

// The layout for a palette index. Indices without parameters get the one placeholder row
// "Parameter 1:", whose value is never read.
ParameterLayout parameterLayout(int index);

// What the user typed, row by row, and the two stop check boxes of the copy/move functions.
struct ParameterEntry {
    std::array<std::string, 3> texts;
    bool stopIfSolid = false;   // "Don't copy if shape <> empty"
    bool stopIfIconSet = false; // "Don't copy if icon <>0"
};

// Reads every row of the index's layout and packs the function code. Fails with the
// message of the first row, in row order, whose value does not fit it (a text that does
// not even read as a signed 16-bit number included). Succeeds with nullopt for indices
// that build no code (25, 26 and any index outside the palette); index 0 gives 0, 0, 0.
Expected<std::optional<FunctionCode>> packParameters(int index, const ParameterEntry& entry);

} // namespace qx
