#pragma once

#include <cstdint>

namespace qx::dirty {

// Bits of DirtyFlags: which part of the document changed since the last save.
constexpr std::uint16_t IconMap = 1;
constexpr std::uint16_t BlockShapes = 2;
constexpr std::uint16_t Functions = 4;
constexpr std::uint16_t Sprites = 8;
constexpr std::uint16_t Messages = 16;
constexpr std::uint16_t RobotStatistics = 32;

} // namespace qx::dirty
