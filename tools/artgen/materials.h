#pragma once

#include "canvas.h"
#include "palette.h"

#include <cstdint>

namespace qx::art {

// Natural stone: irregular stones that tile seamlessly, each lit from the top left with
// a dark gap along its bottom and right.
struct StoneStyle {
    Ramp ramp;
    std::uint32_t seed = 1;
    int columns = 3; // stones across and down before jitter
    int rows = 3;
    int xWeight = 1; // larger weights squash the stones along that axis
    int yWeight = 1;
    int gap = 0;     // ramp steps of the gaps, the body and the top-left rim
    int bodyLow = 2; // body tones are chosen per stone from bodyLow..bodyHigh
    int bodyHigh = 3;
    int flecks = 9; // one pixel in about this many is lighter or darker; 0 for none
};

Canvas stones(const StoneStyle& style);
// Cut crystal: irregular crystals, each split into a lit and a shaded face.
Canvas facets(const Ramp& ramp, std::uint32_t seed);
// The cave wall behind every empty block (icon 0).
Canvas caveBackdrop();

// Earth: soft clumps with light and dark crumbs; `pebbles` small stones in it.
Canvas dirt(const Ramp& ramp, std::uint32_t seed, int pebbles);

// Bricks 8 x 4 in running bond, mortar at the bottom and right of each brick.
struct BrickStyle {
    Ramp ramp;
    std::uint32_t seed = 1;
    int width = 8;
    int height = 4;
    QRgb mortar = 0;    // 0: the ramp's darkest tone
    bool varied = true; // some bricks a step darker
};

Canvas bricks(const BrickStyle& style);

// A machined plate: highlight at the top and left, a dark seam at the bottom and right,
// so that neighbouring plates read as separate panels.
Canvas plate(const Ramp& ramp);
// The plate's face only, without the bevel, from (x, y) with size w x h.
void plateFace(Canvas& canvas, const Ramp& ramp, int x, int y, int w, int h);
void bevel(Canvas& canvas, const Ramp& ramp, int x, int y, int w, int h);
void rivet(Canvas& canvas, const Ramp& ramp, int x, int y);
Canvas treadPlate(const Ramp& ramp);

// Cuts `solid` down to `shape`: above the surface line the cave backdrop shows, and the
// surface gets a bright rim, brighter where it faces the light.
Canvas slope(const Canvas& solid, int shape, const Ramp& ramp);

// Draws a one-pixel dark outline around everything in `item` that differs from the
// pixels of `background`, and a soft shadow to the lower right, onto `item`.
void outlineAgainst(Canvas& item, const Canvas& background, QRgb outline);

} // namespace qx::art
