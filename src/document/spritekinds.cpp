/*
 * Names the sprite kinds and tells which palette items take a path; kinds count from 1, the name
 * table and palette items from 0.
 */
#include "document/spritekinds.h"

namespace qx {

const std::array<std::string_view, SpriteKindCount> SpriteKindNames = {
    "Blob",     "Platform",  "Ground Maker", "Energy Pop", "Explosion",      "Beam On",
    "Beam Off", "Time Bomb", "Eyeball",      "Plasma",     "Speed Deamon L", "Speed Deamon R"};

std::string spriteKindName(int kind) {
    if (isKnownSpriteKind(kind))
        return std::string(SpriteKindNames[kind - 1]);
    return "Unknown sprite (kind " + std::to_string(kind) + ")";
}

// Item 1 is kind 2.
bool paletteItemTakesPath(int item) {
    return kindTakesPath(item + 1);
}

} // namespace qx
