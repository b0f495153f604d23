#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

constexpr int SpriteKindCount = 12;

// Names of sprite kinds 1..12, at index kind - 1.
extern const std::array<std::string_view, SpriteKindCount> SpriteKindNames;

bool isKnownSpriteKind(int kind);
// The name of a kind, or "Unknown sprite (kind N)" for kinds a map file may hold
// although the editor never makes them.
std::string spriteKindName(int kind);
// Kinds 2 "Platform", 3 "Ground Maker" and 10 "Plasma" move along a path.
bool kindTakesPath(int kind);
bool paletteItemTakesPath(int item);

} // namespace qx
