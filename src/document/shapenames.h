#pragma once

#include <string>

namespace qx {

// The name of block shape 0..7 as the shape palette shows it: "Empty", "Solid", "Slope up
// right", ...; "Unknown shape" for any other number.
std::string shapeName(int shape);

} // namespace qx
