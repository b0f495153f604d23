#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

constexpr int SpriteKindCount = 12;

// Names of sprite kinds 1..12, at index kind - 1.
extern const std::array<std::string_view, SpriteKindCount> SpriteKindNames;

// Inline, as the game-rule checks ask both of every template.
constexpr bool isKnownSpriteKind(int kind) {
    return kind >= 1 && kind <= SpriteKindCount;
}
// The name of a kind, or "Unknown sprite (kind N)" for kinds a map file may hold
// although the editor never makes them.
std::string spriteKindName(int kind);
// Kinds 2 "Platform", 3 "Ground Maker" and 10 "Plasma" move along a path.
constexpr bool kindTakesPath(int kind) {
    return kind == 2 || kind == 3 || kind == 10;
}
bool paletteItemTakesPath(int item);

} // namespace qx
