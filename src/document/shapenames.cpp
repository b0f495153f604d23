/*
 * Turns a block shape number into its display name through a fixed table, in which a name's
 * position is the shape's number.
 */
#include "document/shapenames.h"

#include <array>

namespace qx {

std::string shapeName(int shape) {
    static const std::array<const char*, 8> Names = {"Empty",
                                                     "Solid",
                                                     "Slope up right",
                                                     "Slope up left",
                                                     "Low slope up right",
                                                     "High slope up right",
                                                     "High slope up left",
                                                     "Low slope up left"};
    // Negative numbers are turned away here, before the cast to std::size_t below would make -1 a
    // huge index.
    if (shape < 0 || shape >= static_cast<int>(Names.size()))
        return "Unknown shape";
    return Names[static_cast<std::size_t>(shape)];
}

} // namespace qx
