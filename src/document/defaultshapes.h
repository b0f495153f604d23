#pragma once

#include <array>
#include <cstdint>

namespace qx {

constexpr int IconCountOnSheet = 160;

// The shape (0..7) that placing each icon of the icon sheet gives its block.
extern const std::array<std::uint8_t, IconCountOnSheet> DefaultShapesTable;

} // namespace qx
