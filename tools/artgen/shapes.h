#pragma once

#include "canvas.h"

namespace qx::art {

constexpr int CellSize = 16;
constexpr int ShapeCount = 8;

// Whether pixel (x, y) of a 16 x 16 block (x to the right, y down, from 0) belongs to the
// solid part of shape `shape`. A pixel is solid when its centre lies on or below the
// shape's surface line, so the diagonals run through whole pixels and the half slopes
// meet the middle of their edge with exactly eight solid pixels:
//   0  empty
//   1  solid
//   2  rising to the right, (0,16) to (16,0):        x + y  >= 15
//   3  rising to the left,  (0,0) to (16,16):        y      >= x
//   4  low, rising right,   (0,16) to (16,8):        x + 2y >= 31
//   5  high, rising right,  (0,8) to (16,0):         x + 2y >= 15
//   6  high, rising left,   (0,0) to (16,8):         2y     >= x
//   7  low, rising left,    (0,8) to (16,16):        2y     >= x + 16
// Shapes 6 and 7 are 5 and 4 mirrored. Shapes outside 0..7 are empty.
bool shapeCovers(int shape, int x, int y);

// The shape palette picture: white where the shape is solid, black elsewhere.
Canvas shapePicture(int shape);

} // namespace qx::art
