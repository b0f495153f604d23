#pragma once

#include "document/qxrked.h"

#include <cstdint>

namespace qx {

// The tool of the mouse, which is also the layer of the map that the view shows with it:
// the icons, the block shapes, the functions, or the icons with the sprite templates over
// them. Qxrked::ToolMode keeps it as its number, as the map editor always has.
enum class Tool : std::uint8_t {
    Icons = tool::Icons,
    Shapes = tool::Shapes,
    Functions = tool::Functions,
    Sprites = tool::Sprites,
};

inline Tool toolOf(const Qxrked& state) {
    return static_cast<Tool>(state.ToolMode);
}

} // namespace qx
