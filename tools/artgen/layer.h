#pragma once

#include "canvas.h"

namespace qx::art {

// Clear pixels of a layer: the one place where the drawing code uses transparency. A
// layer is always laid over an opaque picture before it reaches a sheet.
constexpr QRgb Clear = 0x00000000u;

Canvas clearLayer(int width = 16, int height = 16);
// Copies the drawn pixels of `layer` onto `canvas` at (x, y) and rims them with
// `outline` on the four sides where they border clear pixels.
void overlay(Canvas& canvas, const Canvas& layer, int x, int y, QRgb outline);

} // namespace qx::art
