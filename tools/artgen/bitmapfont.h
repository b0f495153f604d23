#pragma once

#include "canvas.h"

#include <string_view>

namespace qx::art {

// A small pixel font of our own (capitals, digits and a little punctuation, five pixels
// high), so that the contact sheet does not depend on the fonts of the machine that
// draws it. Lower-case letters are drawn as capitals; unknown characters as '?'.
constexpr int FontHeight = 5;

int textWidth(std::string_view text, int scale = 1);
void drawText(Canvas& canvas, std::string_view text, int x, int y, QRgb colour, int scale = 1);

} // namespace qx::art
