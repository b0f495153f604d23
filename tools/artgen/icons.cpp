// The 160 icons of the icon sheet. Rows group the materials: metal (0-19), rock and
// earth (20-39), bricks, stone and crystal (40-59), ramps, ladders and back walls
// (60-99), doors, keys and pick-ups (100-119), containers and pipes (120-139), and
// hazards and extras (140-159). Every icon is drawn for its default shape: solid
// icons fill the cell, sloped icons are cut along their shape's line with the cave
// showing above, and empty icons are the cave backdrop with something in front of it.

#include "drawing.h"
#include "layer.h"
#include "materials.h"
#include "noise.h"
#include "pixelmap.h"
#include "shapes.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace qx::art {

namespace {

constexpr int N = CellSize;

// Gunmetal: the steel ramp one step darker, for the heavy ramps and pipe walls.
constexpr Ramp Gunmetal{
    {pal::Ink, pal::Steel[0], pal::Steel[1], pal::Steel[2], pal::Steel[3], pal::Steel[4]}};
// Back walls: darker than anything solid, so that the player reads them as distance.
constexpr Ramp BackBrick{{pal::Cave[0], rgb(0x1c, 0x12, 0x1c), rgb(0x26, 0x18, 0x24),
                          rgb(0x30, 0x1f, 0x2c), rgb(0x3a, 0x27, 0x34), rgb(0x44, 0x30, 0x3e)}};
constexpr Ramp BackMetal{{pal::Cave[0], pal::Cave[1], rgb(0x1c, 0x20, 0x2c), rgb(0x24, 0x29, 0x37),
                          rgb(0x2e, 0x34, 0x44), rgb(0x3a, 0x41, 0x53)}};

// ---------------------------------------------------------------- materials

Canvas steelPlate() {
    return plate(pal::Steel);
}
Canvas gunPlate() {
    Canvas c = plate(Gunmetal);
    for (int x = 2; x < N - 2; x += 2)
        c.set(x, 7, Gunmetal[2]);
    return c;
}
Canvas bluePlate() {
    return plate(pal::BlueSteel);
}
Canvas copperPlate() {
    return plate(pal::Copper);
}

Canvas rock() {
    return stones(
        {.ramp = pal::Rock, .seed = 3, .columns = 3, .rows = 3, .xWeight = 2, .yWeight = 3});
}
Canvas earth() {
    return dirt(pal::Dirt, 5, 2);
}
Canvas gravel() {
    return stones({.ramp = pal::Stone,
                   .seed = 29,
                   .columns = 4,
                   .rows = 4,
                   .gap = 1,
                   .bodyLow = 2,
                   .bodyHigh = 4,
                   .flecks = 0});
}
Canvas redBrick() {
    return bricks({.ramp = pal::Brick, .seed = 1});
}
Canvas stoneBlock() {
    return bricks({.ramp = pal::Stone, .seed = 4, .width = 8, .height = 8, .varied = true});
}
Canvas concreteSlab() {
    Canvas c(N, N, pal::Stone[3]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int r = pick(x, y, 61, 10);
            if (r == 0)
                c.set(x, y, pal::Stone[2]);
            else if (r == 1)
                c.set(x, y, pal::Stone[4]);
        }
    // Formwork joints and tie holes, then a seam to the next slab.
    c.hline(0, N - 1, 7, pal::Stone[2]);
    c.hline(0, N - 1, 8, pal::Stone[4]);
    for (const int x : {3, 11}) {
        c.set(x, 3, pal::Stone[1]);
        c.set(x + 1, 4, pal::Stone[4]);
        c.set(x, 12, pal::Stone[1]);
        c.set(x + 1, 13, pal::Stone[4]);
    }
    bevel(c, pal::Stone, 0, 0, N, N);
    return c;
}

// A groove: dark in the crack, lit on its lower right side where light falls in.
void crack(Canvas& c, std::initializer_list<std::array<int, 2>> points, const Ramp& ramp) {
    const std::vector<std::array<int, 2>> p(points);
    Canvas mask(N, N, 0);
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        mask.line(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1], 1);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            if (mask.at(x, y) == 1)
                c.set(x, y, ramp[0]);
            else if ((x > 0 && mask.at(x - 1, y) == 1) || (y > 0 && mask.at(x, y - 1) == 1))
                c.set(x, y, ramp[4]);
            else if ((x < N - 1 && mask.at(x + 1, y) == 1))
                c.set(x, y, ramp[1]);
        }
}

Canvas rivetedCorners(Canvas c, const Ramp& ramp) {
    for (const int x : {2, 12})
        for (const int y : {2, 12})
            rivet(c, ramp, x, y);
    return c;
}

// ---------------------------------------------------------------- row 0: metal

Canvas steelRivetRows() {
    Canvas c = steelPlate();
    for (const int x : {2, 7, 12}) {
        rivet(c, pal::Steel, x, 2);
        rivet(c, pal::Steel, x, 12);
    }
    return c;
}

Canvas corrugated() {
    Canvas c(N, N, pal::Steel[3]);
    static constexpr std::array<int, 4> rib{4, 3, 2, 1};
    for (int x = 0; x < N; ++x)
        c.vline(x, 0, N - 1, pal::Steel[rib[static_cast<std::size_t>(x % 4)]]);
    c.hline(0, N - 1, 0, pal::Steel[4]);
    c.hline(0, N - 1, 1, pal::Steel[5]);
    c.hline(0, N - 1, N - 2, pal::Steel[1]);
    c.hline(0, N - 1, N - 1, pal::Steel[0]);
    for (int x = 1; x < N; x += 4) {
        c.set(x, 1, pal::Steel[5]);
        c.set(x, N - 2, pal::Steel[2]);
    }
    return c;
}

Canvas steelTiles() {
    Canvas c(N, N, pal::Steel[3]);
    for (const int x : {0, 8})
        for (const int y : {0, 8}) {
            plateFace(c, pal::Steel, x + 1, y + 1, 6, 6);
            bevel(c, pal::Steel, x, y, 8, 8);
        }
    return c;
}

Canvas steelVent() {
    Canvas c = steelPlate();
    for (const int y : {3, 6, 9, 12}) {
        c.hline(3, 12, y - 1, pal::Steel[1]);
        c.hline(3, 12, y, pal::Ink);
        c.hline(3, 12, y + 1, pal::Steel[4]);
        c.set(2, y, pal::Steel[2]);
        c.set(13, y, pal::Steel[4]);
    }
    return c;
}

Canvas steelCrate() {
    Canvas c(N, N, pal::Steel[2]);
    c.fillRect(2, 2, 12, 12, pal::Steel[1]);
    for (int i = 0; i < 12; ++i) {
        c.set(2 + i, 2 + i, pal::Steel[3]);
        c.set(3 + i, 2 + i, pal::Steel[2]);
        c.set(13 - i, 2 + i, pal::Steel[3]);
        c.set(12 - i, 2 + i, pal::Steel[2]);
    }
    bevel(c, pal::Steel, 0, 0, N, N);
    c.frame(1, 1, 14, 14, pal::Steel[3]);
    c.hline(2, 13, 2, pal::Steel[0]);
    c.vline(2, 2, 13, pal::Steel[0]);
    for (const int x : {1, 13})
        for (const int y : {1, 13})
            rivet(c, pal::Steel, x, y);
    return c;
}

Canvas hazardStripes() {
    Canvas c(N, N, pal::Gold[3]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const bool dark = (x + y) % 8 < 4;
            c.set(x, y, dark ? pal::Charcoal[1] : pal::Gold[3]);
        }
    for (int y = 2; y < N - 2; ++y) {
        c.set(2, y, (2 + y) % 8 < 4 ? pal::Charcoal[3] : pal::Gold[4]);
    }
    c.frame(1, 1, 14, 14, pal::Steel[1]);
    bevel(c, pal::Steel, 0, 0, N, N);
    return c;
}

Canvas blueRiveted() {
    Canvas c = rivetedCorners(bluePlate(), pal::BlueSteel);
    rivet(c, pal::BlueSteel, 7, 2);
    rivet(c, pal::BlueSteel, 7, 12);
    rivet(c, pal::BlueSteel, 2, 7);
    rivet(c, pal::BlueSteel, 12, 7);
    return c;
}

Canvas blueMachine() {
    Canvas c = bluePlate();
    // Three lamps in a dark strip and a dial below.
    c.fillRect(2, 2, 12, 5, pal::BlueSteel[0]);
    c.hline(2, 13, 7, pal::BlueSteel[4]);
    const std::array<Ramp, 3> lamps{pal::Red, pal::Gold, pal::Green};
    for (int i = 0; i < 3; ++i) {
        const int x = 3 + 4 * i;
        c.fillRect(x, 3, 2, 2, lamps[i][3]);
        c.set(x, 3, lamps[i][5]);
        c.set(x + 1, 4, lamps[i][2]);
    }
    c.fillEllipse(3, 9, 5, 5, pal::BlueSteel[0]);
    c.fillEllipse(4, 10, 3, 3, pal::Steel[4]);
    c.set(5, 11, pal::Red[3]);
    c.set(6, 10, pal::Red[3]);
    for (const int y : {10, 12})
        c.hline(9, 12, y, pal::BlueSteel[1]);
    return c;
}

Canvas console() {
    Canvas c = plate(pal::Steel);
    c.fillRect(2, 2, 12, 8, pal::Ink);
    c.fillRect(3, 3, 10, 6, rgb(0x06, 0x1a, 0x0c));
    // Two lines of text and a prompt with its cursor.
    for (const auto& [x1, y] : std::array<std::array<int, 2>, 2>{{{11, 4}, {9, 6}}})
        for (int x = 4; x <= x1; ++x)
            if (pick(x, y, 71, 4) != 0)
                c.set(x, y, pal::Green[4]);
    c.set(4, 8, pal::Green[4]);
    c.fillRect(6, 8, 2, 1, pal::Green[5]);
    c.hline(2, 13, 10, pal::Steel[4]);
    for (int i = 0; i < 4; ++i) {
        c.fillRect(3 + 3 * i, 12, 2, 2, i == 3 ? pal::Red[3] : pal::Steel[1]);
        c.set(3 + 3 * i, 12, i == 3 ? pal::Red[5] : pal::Steel[4]);
    }
    return c;
}

Canvas copperRiveted() {
    return rivetedCorners(copperPlate(), pal::Copper);
}

Canvas rustyPlate() {
    Canvas c = rivetedCorners(steelPlate(), pal::Steel);
    // Rust runs down from the rivets and eats into the lower edge.
    for (const int x : {2, 12}) {
        for (int y = 4; y < 4 + 5 + pick(x, 0, 83, 4); ++y) {
            c.set(x, y, y % 2 == 0 ? pal::Copper[2] : pal::Copper[1]);
            if (y < 7)
                c.set(x + 1, y, pal::Copper[2]);
        }
    }
    for (int x = 1; x < N - 1; ++x) {
        const int height = 1 + pick(x, 1, 83, 3) + (x > 5 && x < 11 ? 1 : 0);
        for (int y = N - 2 - height; y < N - 1; ++y)
            c.set(x, y, pick(x, y, 85, 3) == 0 ? pal::Dirt[3] : pal::Copper[2]);
        c.set(x, N - 2 - height, pal::Copper[3]);
    }
    for (const auto& [x, y] : std::array<std::array<int, 2>, 3>{{{6, 5}, {9, 8}, {7, 9}}}) {
        c.set(x, y, pal::Copper[2]);
        c.set(x + 1, y, pal::Copper[1]);
    }
    return c;
}

Canvas girder() {
    Canvas c(N, N, pal::Orange[0]);
    c.fillRect(0, 3, N, 10, rgb(0x22, 0x0f, 0x05));
    // The web: a zig-zag of braces between the flanges.
    for (int y = 3; y <= 12; ++y) {
        const int a = 12 - y, b = 6 + (y - 3);
        for (const int x : {a, b, b - 16, a + 16}) {
            c.set(x, y, pal::Orange[3]);
            c.set(x + 1, y, pal::Orange[2]);
            c.set(x + 2, y, pal::Orange[1]);
        }
    }
    for (const int y : {0, 13}) {
        c.hline(0, N - 1, y, pal::Orange[4]);
        c.hline(0, N - 1, y + 1, pal::Orange[3]);
        c.hline(0, N - 1, y + 2, pal::Orange[1]);
        for (const int x : {3, 11}) {
            c.set(x, y + 1, pal::Orange[5]);
            c.set(x + 1, y + 1, pal::Orange[1]);
        }
    }
    return c;
}

Canvas transposed(const Canvas& source) {
    Canvas c(N, N, 0);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            c.set(x, y, source.at(y, x));
    return c;
}

Canvas girderCross() {
    Canvas c(N, N, rgb(0x22, 0x0f, 0x05));
    for (int i = 0; i < N; ++i) {
        c.set(i, i, pal::Orange[3]);
        c.set(i + 1, i, pal::Orange[2]);
        c.set(N - 1 - i, i, pal::Orange[3]);
        c.set(N - 2 - i, i, pal::Orange[2]);
    }
    for (int i = 0; i < 2; ++i) {
        c.hline(0, N - 1, i, pal::Orange[4 - i]);
        c.vline(i, 0, N - 1, pal::Orange[4 - i]);
        c.hline(0, N - 1, N - 1 - i, pal::Orange[i]);
        c.vline(N - 1 - i, 0, N - 1, pal::Orange[i]);
    }
    c.set(0, 0, pal::Orange[5]);
    c.fillRect(6, 6, 4, 4, pal::Orange[2]);
    rivet(c, pal::Orange, 7, 7);
    return c;
}

// ---------------------------------------------------------------- row 1: rock and earth

Canvas rockCracked() {
    Canvas c =
        stones({.ramp = pal::Rock, .seed = 8, .columns = 3, .rows = 3, .xWeight = 2, .yWeight = 3});
    crack(c, {{2, 3}, {5, 6}, {6, 10}, {10, 12}, {13, 15}}, pal::Rock);
    crack(c, {{6, 10}, {2, 13}}, pal::Rock);
    return c;
}

Canvas bedrock() {
    return stones({.ramp = pal::Rock,
                   .seed = 12,
                   .columns = 2,
                   .rows = 3,
                   .xWeight = 1,
                   .yWeight = 2,
                   .gap = 0,
                   .bodyLow = 1,
                   .bodyHigh = 2,
                   .flecks = 6});
}

Canvas earthPebbles() {
    return dirt(pal::Dirt, 23, 6);
}

Canvas earthBone() {
    Canvas c = dirt(pal::Dirt, 31, 1);
    drawPickup(c, Pickup::Bone, 0, 0);
    return c;
}

Canvas goldOre() {
    Canvas c = stones(
        {.ramp = pal::Rock, .seed = 40, .columns = 3, .rows = 3, .xWeight = 2, .yWeight = 3});
    for (const auto& [x, y] :
         std::array<std::array<int, 2>, 5>{{{3, 3}, {10, 4}, {6, 9}, {12, 11}, {2, 12}}}) {
        c.set(x, y, pal::Gold[5]);
        c.set(x + 1, y, pal::Gold[3]);
        c.set(x, y + 1, pal::Gold[3]);
        c.set(x + 1, y + 1, pal::Gold[1]);
    }
    return c;
}

// ---------------------------------------------------------------- row 2: brick and stone

Canvas brickCracked() {
    Canvas c = bricks({.ramp = pal::Brick, .seed = 9});
    crack(c, {{9, 0}, {8, 4}, {11, 7}, {10, 11}, {13, 15}}, pal::Brick);
    c.fillRect(1, 9, 3, 2, pal::Brick[0]);
    return c;
}

Canvas brickSooty() {
    Canvas c = bricks({.ramp = pal::Brick, .seed = 14});
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < N; ++x)
            if (pick(x, y, 77, 9) < 8 - y)
                c.set(x, y, c.at(x, y) == pal::Brick[0] ? pal::Ink : pal::Brick[1]);
    return c;
}

Canvas mossyStone() {
    Canvas c = bricks({.ramp = pal::Stone, .seed = 15, .width = 8, .height = 8});
    for (int x = 0; x < N; ++x) {
        const int depth = 1 + pick(x, 0, 88, 3) + (x % 5 == 2 ? 2 : 0);
        for (int y = 0; y < depth; ++y)
            c.set(x, y, y == 0 ? pal::Green[4] : y == depth - 1 ? pal::Green[2] : pal::Green[3]);
        const int lower = pick(x, 1, 88, 3);
        for (int y = 8; y < 8 + lower; ++y)
            c.set(x, y, pal::Green[2]);
    }
    return c;
}

Canvas cobbles() {
    return stones({.ramp = pal::Stone,
                   .seed = 21,
                   .columns = 3,
                   .rows = 3,
                   .xWeight = 1,
                   .yWeight = 1,
                   .gap = 0,
                   .bodyLow = 2,
                   .bodyHigh = 3,
                   .flecks = 10});
}

Canvas concreteCracked() {
    Canvas c = concreteSlab();
    crack(c, {{1, 2}, {5, 5}, {6, 9}, {11, 12}, {14, 13}}, pal::Stone);
    crack(c, {{6, 9}, {3, 14}}, pal::Stone);
    c.set(12, 12, pal::Copper[2]);
    c.set(13, 12, pal::Copper[1]);
    return c;
}

Canvas sandstone() {
    return bricks({.ramp = pal::Sand, .seed = 6, .width = 16, .height = 8, .varied = false});
}

Canvas blueTiles() {
    Canvas c(N, N, pal::Cyan[2]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int tx = x % 4, ty = y % 4;
            const bool dim = pick(x / 4, y / 4, 5, 4) == 0;
            QRgb colour = pal::Cyan[dim ? 2 : 3];
            if (tx == 3 || ty == 3)
                colour = pal::Cyan[0];
            else if (tx == 0 && ty == 0)
                colour = pal::Cyan[5];
            else if (tx == 0 || ty == 0)
                colour = pal::Cyan[dim ? 3 : 4];
            c.set(x, y, colour);
        }
    return c;
}

Canvas blackBrick() {
    return bricks({.ramp = pal::Charcoal, .seed = 2, .mortar = pal::Ink});
}

Canvas crystalOre(Pickup crystal, std::uint32_t seed) {
    Canvas c = stones(
        {.ramp = pal::Rock, .seed = seed, .columns = 3, .rows = 3, .xWeight = 2, .yWeight = 3});
    drawPickup(c, crystal, 0, 0);
    return c;
}

Canvas obsidian() {
    Canvas c = stones({.ramp = pal::Charcoal,
                       .seed = 52,
                       .columns = 2,
                       .rows = 2,
                       .gap = 0,
                       .bodyLow = 1,
                       .bodyHigh = 2,
                       .flecks = 0});
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (c.at(x, y) == pal::Charcoal[3])
                c.set(x, y, pal::Purple[2]);
    for (const auto& [x, y] : std::array<std::array<int, 2>, 3>{{{4, 3}, {11, 9}, {5, 12}}}) {
        c.set(x, y, pal::Purple[4]);
        c.set(x + 1, y + 1, pal::Purple[3]);
    }
    return c;
}

Canvas magmaRock() {
    Canvas c = stones({.ramp = pal::Rock,
                       .seed = 57,
                       .columns = 3,
                       .rows = 3,
                       .gap = 0,
                       .bodyLow = 1,
                       .bodyHigh = 2,
                       .flecks = 0});
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (c.at(x, y) == pal::Rock[0])
                c.set(x, y, pick(x, y, 3, 3) == 0 ? pal::Orange[4] : pal::Red[3]);
    return c;
}

// ---------------------------------------------------------------- rows 3 and 4: ramps, ladders,
// walls

Canvas ladder(bool top) {
    Canvas c = caveBackdrop();
    for (const int x : {3, 11}) {
        c.vline(x, top ? 3 : 0, N - 1, pal::Steel[4]);
        c.vline(x + 1, top ? 3 : 0, N - 1, pal::Steel[2]);
    }
    for (const int y : {2, 6, 10, 14}) {
        if (top && y == 2)
            continue;
        c.hline(5, 10, y, pal::Steel[3]);
        c.hline(5, 10, y + 1, pal::Steel[1]);
    }
    if (top) {
        // The rails bend over into hand holds.
        for (const int x : {3, 11}) {
            c.set(x + 1, 1, pal::Steel[4]);
            c.set(x + 2, 1, pal::Steel[4]);
            c.set(x, 2, pal::Steel[4]);
            c.set(x + 3, 2, pal::Steel[2]);
        }
    }
    outlineAgainst(c, caveBackdrop(), pal::Ink);
    return c;
}

Canvas chain() {
    Canvas c = caveBackdrop();
    for (int y = 0; y < N; y += 4) {
        // Alternately a link seen from the front and from the side.
        if (y % 8 == 0) {
            c.frame(6, y, 4, 5, pal::Steel[3]);
            c.set(6, y, pal::Steel[4]);
            c.vline(9, y + 1, y + 3, pal::Steel[1]);
        } else {
            c.vline(7, y, y + 4, pal::Steel[4]);
            c.vline(8, y, y + 4, pal::Steel[2]);
        }
    }
    outlineAgainst(c, caveBackdrop(), pal::Ink);
    return c;
}

Canvas backBricks() {
    return bricks({.ramp = BackBrick, .seed = 3, .varied = true});
}

Canvas backPanels() {
    Canvas c(N, N, BackMetal[2]);
    for (const int x : {0, 8})
        for (const int y : {0, 8}) {
            c.fillRect(x, y, 8, 8, BackMetal[2]);
            c.hline(x, x + 7, y, BackMetal[3]);
            c.vline(x, y, y + 7, BackMetal[3]);
            c.hline(x, x + 7, y + 7, BackMetal[0]);
            c.vline(x + 7, y, y + 7, BackMetal[0]);
            c.set(x + 2, y + 2, BackMetal[4]);
            c.set(x + 3, y + 3, BackMetal[1]);
        }
    return c;
}

Canvas backRock() {
    Canvas c = stones({.ramp = pal::Cave,
                       .seed = 90,
                       .columns = 3,
                       .rows = 3,
                       .xWeight = 2,
                       .yWeight = 3,
                       .gap = 0,
                       .bodyLow = 1,
                       .bodyHigh = 3,
                       .flecks = 8});
    crack(c, {{12, 0}, {10, 4}, {11, 8}, {8, 11}}, pal::Cave);
    return c;
}

Canvas stalactite() {
    Canvas c = caveBackdrop();
    const Canvas wall = c;
    // A rough ceiling with three stalactites of different lengths.
    const std::array<int, 16> depth{3, 5, 6, 4, 2, 6, 9, 12, 10, 5, 3, 2, 4, 7, 5, 2};
    for (int x = 0; x < N; ++x) {
        const int d = depth[static_cast<std::size_t>(x)];
        for (int y = 0; y < d; ++y) {
            const bool lit = x == 0 || depth[static_cast<std::size_t>(x - 1)] <= y;
            const bool shade = x == N - 1 || depth[static_cast<std::size_t>(x + 1)] <= y;
            QRgb colour = pal::Rock[2];
            if (lit)
                colour = pal::Rock[4];
            else if (shade)
                colour = pal::Rock[1];
            else if (y < 2)
                colour = pal::Rock[3];
            c.set(x, y, colour);
        }
    }
    c.set(7, 13, pal::Cyan[4]);
    c.set(7, 14, pal::Cyan[3]);
    outlineAgainst(c, wall, pal::Ink);
    return c;
}

Canvas conveyor(int part) {
    // part 0 left end, 1 middle, 2 right end. The belt runs over rollers in a steel
    // housing; the hazard band marks the machine.
    Canvas c(N, N, pal::Charcoal[1]);
    c.fillRect(0, 0, N, 2, pal::Charcoal[2]);
    for (int x = 0; x < N; x += 4) {
        c.set(x + 1, 0, pal::Charcoal[4]);
        c.set(x + 2, 0, pal::Charcoal[3]);
    }
    c.hline(0, N - 1, 2, pal::Ink);
    c.fillRect(0, 3, N, 6, pal::Charcoal[0]);
    for (const int rx : {0, 6, 12}) {
        c.fillEllipse(rx, 3, 6, 6, pal::Steel[2]);
        c.fillEllipse(rx, 3, 5, 5, pal::Steel[3]);
        c.set(rx + 1, 4, pal::Steel[5]);
        c.set(rx + 2, 5, pal::Steel[1]);
        c.set(rx + 3, 6, pal::Steel[1]);
    }
    c.hline(0, N - 1, 9, pal::Ink);
    c.fillRect(0, 10, N, 6, pal::Steel[2]);
    for (int y = 11; y < 14; ++y)
        for (int x = 0; x < N; ++x)
            c.set(x, y, (x + y) % 6 < 3 ? pal::Gold[3] : pal::Charcoal[1]);
    c.hline(0, N - 1, 10, pal::Steel[4]);
    c.hline(0, N - 1, 14, pal::Steel[2]);
    c.hline(0, N - 1, 15, pal::Steel[0]);
    if (part == 0) {
        c.vline(0, 0, N - 1, pal::Steel[4]);
        c.vline(1, 0, N - 1, pal::Steel[3]);
        c.set(0, 0, pal::Steel[5]);
    }
    if (part == 2) {
        c.vline(N - 2, 0, N - 1, pal::Steel[2]);
        c.vline(N - 1, 0, N - 1, pal::Steel[0]);
    }
    return c;
}

// ---------------------------------------------------------------- row 5: doors and gadgets

Canvas door(const Ramp& colour) {
    Canvas c = plate(pal::Steel);
    c.fillRect(2, 2, 12, 13, colour[2]);
    for (int y = 3; y < 14; ++y) {
        c.set(3, y, colour[4]);
        c.set(8, y, colour[3]);
        c.set(7, y, colour[0]);
        c.set(12, y, colour[1]);
    }
    c.hline(2, 13, 2, colour[3]);
    c.hline(2, 13, 14, colour[1]);
    // Lamp over the lock and the keyhole.
    c.fillRect(7, 3, 2, 2, colour[5]);
    c.set(8, 4, colour[3]);
    c.fillRect(6, 7, 4, 5, pal::Steel[3]);
    c.frame(6, 7, 4, 5, pal::Steel[4]);
    c.hline(6, 9, 11, pal::Steel[1]);
    c.vline(9, 7, 11, pal::Steel[1]);
    c.fillRect(7, 8, 2, 2, pal::Ink);
    c.set(7, 10, pal::Ink);
    return c;
}

Canvas switchPanel() {
    Canvas c = rivetedCorners(steelPlate(), pal::Steel);
    c.fillRect(4, 4, 8, 8, pal::Gold[3]);
    c.frame(4, 4, 8, 8, pal::Charcoal[1]);
    c.fillEllipse(5, 5, 6, 6, pal::Red[1]);
    c.fillEllipse(5, 5, 5, 5, pal::Red[3]);
    c.set(6, 6, pal::Red[5]);
    c.set(7, 6, pal::Red[4]);
    c.set(6, 7, pal::Red[4]);
    return c;
}

Canvas shutter() {
    Canvas c(N, N, pal::Steel[2]);
    for (int y = 0; y < 11; ++y) {
        const int s = y % 3;
        c.hline(0, N - 1, y, s == 0 ? pal::Steel[4] : s == 1 ? pal::Steel[3] : pal::Steel[1]);
    }
    for (int y = 11; y < N; ++y)
        for (int x = 0; x < N; ++x)
            c.set(x, y, (x + y) % 6 < 3 ? pal::Gold[3] : pal::Charcoal[1]);
    c.hline(0, N - 1, 11, pal::Ink);
    c.hline(0, N - 1, 15, pal::Charcoal[0]);
    c.fillRect(6, 5, 4, 2, pal::Steel[0]);
    c.hline(6, 9, 7, pal::Steel[4]);
    return c;
}

Canvas forceField() {
    Canvas c(N, N, pal::Blue[0]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int band = (x + (y / 2) % 2) % 4;
            c.set(x, y, band == 0 ? pal::Blue[3] : band == 2 ? pal::Blue[1] : pal::Blue[2]);
        }
    // Sparks run along the field.
    int x = 5;
    for (int y = 0; y < N; ++y) {
        x += pick(y, 0, 19, 3) - 1;
        c.set(x, y, pal::Cyan[5]);
        c.set(x + 1, y, pal::Cyan[4]);
    }
    c.vline(0, 0, N - 1, pal::Steel[3]);
    c.vline(N - 1, 0, N - 1, pal::Steel[1]);
    return c;
}

Canvas glassBlock() {
    Canvas c(N, N, pal::Cyan[1]);
    for (int y = 1; y < N - 1; ++y)
        for (int x = 1; x < N - 1; ++x)
            c.set(x, y, (x + y) % 2 == 0 ? pal::Cyan[1] : pal::Cyan[0]);
    for (int i = 0; i < 5; ++i) {
        c.set(3 + i, 8 - i, pal::Cyan[5]);
        c.set(4 + i, 8 - i, pal::Cyan[4]);
        c.set(8 + i, 12 - i, pal::Cyan[4]);
    }
    c.hline(0, N - 1, 0, pal::Cyan[4]);
    c.vline(0, 0, N - 1, pal::Cyan[4]);
    c.hline(0, N - 1, N - 1, pal::Cyan[0]);
    c.vline(N - 1, 0, N - 1, pal::Cyan[0]);
    c.set(0, 0, pal::Cyan[5]);
    return c;
}

Canvas breakableWall() {
    Canvas c = stoneBlock();
    crack(c, {{7, 1}, {6, 5}, {9, 8}, {7, 11}, {8, 14}}, pal::Stone);
    crack(c, {{9, 8}, {13, 6}}, pal::Stone);
    crack(c, {{6, 5}, {2, 4}}, pal::Stone);
    crack(c, {{7, 11}, {3, 13}}, pal::Stone);
    crack(c, {{9, 8}, {13, 11}}, pal::Stone);
    return c;
}

// ---------------------------------------------------------------- row 6: containers and pipes

Canvas crate() {
    Canvas c(N, N, pal::Wood[3]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (pick(x, y / 3, 7, 7) == 0)
                c.set(x, y, pal::Wood[2]);
    for (const int y : {5, 10})
        c.hline(0, N - 1, y, pal::Wood[1]);
    for (int i = 0; i < 12; ++i) {
        c.set(2 + i, 13 - i, pal::Wood[4]);
        c.set(3 + i, 13 - i, pal::Wood[2]);
    }
    bevel(c, pal::Wood, 0, 0, N, N);
    c.frame(1, 1, 14, 14, pal::Wood[4]);
    c.hline(1, 14, 14, pal::Wood[1]);
    c.vline(14, 1, 14, pal::Wood[1]);
    for (const int x : {1, 13})
        for (const int y : {1, 13})
            rivet(c, pal::Steel, x, y);
    return c;
}

enum class Label { Poison, Flame, Fuel };

// A drum seen from the side: shaded across so that it looks round, with steel rims,
// and a label that says what is in it.
Canvas barrel(const Ramp& body, Label label) {
    Canvas c(N, N, body[2]);
    static constexpr std::array<int, 16> tone{1, 2, 3, 4, 5, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 0};
    for (int x = 0; x < N; ++x) {
        const int t = tone[static_cast<std::size_t>(x)];
        c.vline(x, 0, N - 1, body[t]);
        c.set(x, 0, pal::Steel[t]);
        c.set(x, 5, pal::Steel[std::max(t - 1, 0)]);
        c.set(x, 10, pal::Steel[std::max(t - 1, 0)]);
        c.set(x, 15, pal::Steel[std::max(t - 2, 0)]);
    }
    const PixelMap poison(R"(
yyyyyyy
yy###yy
y#####y
y#k#k#y
y#####y
yy#k#yy
yyyyyyy
)");
    const PixelMap flame(R"(
...ww...
..wwrw..
.wwrrww.
wwrrorww
wwrooorw
.wrooow.
..wwww..
)");
    const PixelMap fuel(R"(
yyyyyyy
yyykyyy
yykkkyy
ykkkkky
ykkkkky
yykkkyy
yyyyyyy
)");
    const Legend legend{{'y', pal::Gold[4]}, {'#', pal::Steel[5]}, {'k', pal::Ink},
                        {'w', pal::White},   {'r', pal::Red[3]},   {'o', pal::Orange[4]}};
    switch (label) {
    case Label::Poison:
        poison.draw(c, legend, {.x = 4, .y = 6});
        break;
    case Label::Flame:
        flame.draw(c, legend, {.x = 4, .y = 6});
        break;
    case Label::Fuel:
        fuel.draw(c, legend, {.x = 4, .y = 6});
        break;
    }
    return c;
}

Canvas generator() {
    Canvas c = plate(Gunmetal);
    c.fillRect(3, 3, 10, 10, pal::Ink);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            c.set(x, y, y < 6 ? pal::Gold[3] : pal::Gold[2]);
    c.hline(4, 11, 4, pal::Gold[5]);
    // A lightning bolt on the cell.
    const std::array<std::array<int, 2>, 7> bolt{
        {{8, 5}, {7, 6}, {6, 7}, {7, 8}, {8, 8}, {7, 9}, {6, 10}}};
    for (const auto& [x, y] : bolt) {
        c.set(x, y, pal::Ink);
        c.set(x + 1, y, pal::Ink);
    }
    c.fillRect(5, 1, 2, 2, pal::Red[3]);
    c.fillRect(9, 1, 2, 2, pal::Steel[4]);
    return c;
}

Canvas lamp() {
    Canvas c = caveBackdrop();
    // A warm glow on the wall round the lamp.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int d = (x - 7) * (x - 7) + (y - 9) * (y - 9);
            if (d < 30 && c.at(x, y) != pal::Cave[0])
                c.set(x, y, d < 14 ? rgb(0x3a, 0x30, 0x2a) : rgb(0x2a, 0x24, 0x2a));
        }
    const Canvas wall = c;
    c.vline(7, 0, 4, pal::Steel[2]);
    c.fillRect(5, 5, 6, 2, pal::Steel[3]);
    c.hline(5, 10, 5, pal::Steel[4]);
    c.fillRect(4, 7, 8, 1, pal::Steel[2]);
    c.fillRect(5, 8, 6, 3, pal::Gold[4]);
    c.hline(6, 9, 8, pal::Gold[5]);
    c.hline(6, 9, 11, pal::Gold[3]);
    c.set(5, 10, pal::Gold[3]);
    c.set(10, 10, pal::Gold[3]);
    outlineAgainst(c, wall, pal::Ink);
    return c;
}

Canvas grating() {
    Canvas c = caveBackdrop();
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            if ((x + y) % 6 == 0)
                c.set(x, y, pal::Steel[2]);
            if ((x - y + 48) % 6 == 0)
                c.set(x, y, (x + y) % 6 == 0 ? pal::Steel[4] : pal::Steel[1]);
        }
    c.hline(0, N - 1, 0, pal::Steel[3]);
    c.hline(0, N - 1, 1, pal::Steel[1]);
    return c;
}

// Pipes. `ends` says which sides a pipe leaves through: 1 left, 2 right, 4 up, 8 down.
// Background pipes are thin and dark; the solid pipe blocks are big and sit on a wall.
struct PipeStyle {
    Ramp ramp;
    int half; // half the pipe's thickness
};

void pipe(Canvas& c, int ends, const PipeStyle& s) {
    const int lo = 8 - s.half, hi = 7 + s.half;
    // Shading across a horizontal run and down a vertical run: lit at top and left.
    const auto across = [&](int offset) {
        const int span = hi - lo;
        const int t = (offset - lo) * 5 / std::max(span, 1);
        static constexpr std::array<int, 6> shade{2, 4, 3, 3, 2, 1};
        return s.ramp[shade[static_cast<std::size_t>(std::clamp(t, 0, 5))]];
    };
    const bool left = ends & 1, right = ends & 2, up = ends & 4, down = ends & 8;
    const bool elbow = (left != right) && (up != down);
    if (elbow) {
        // A bend round the corner between the two exits, shaded as if each half were
        // the straight run it joins; where their shading differs, the joint is mitred.
        const int cx = right ? N : 0, cy = down ? N : 0;
        const int inner = 2 * (8 - s.half), outer = 2 * (8 + s.half);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const int dx = 2 * x + 1 - 2 * cx, dy = 2 * y + 1 - 2 * cy;
                const int d2 = dx * dx + dy * dy;
                if (d2 < inner * inner || d2 >= outer * outer)
                    continue;
                int r = 0;
                while ((r + 1) * (r + 1) <= d2)
                    ++r;
                const bool horizontalHalf = std::abs(dx) < std::abs(dy);
                const bool fromFar = horizontalHalf ? cy == N : cx == N;
                c.set(x, y, across(fromFar ? (2 * N - r) / 2 : r / 2));
            }
    }
    const int x0 = left ? 0 : lo, x1 = right ? N - 1 : hi;
    const int y0 = up ? 0 : lo, y1 = down ? N - 1 : hi;
    if ((left || right) && !elbow)
        for (int x = x0; x <= x1; ++x)
            for (int y = lo; y <= hi; ++y)
                c.set(x, y, across(y));
    if ((up || down) && !elbow)
        for (int y = y0; y <= y1; ++y)
            for (int x = lo; x <= hi; ++x)
                if (!((left || right) && y >= lo && y <= hi) || (!left && !right))
                    c.set(x, y, across(x));
    // Flanges where the pipe leaves the cell, so that pipes join visibly.
    const auto flangeV = [&](int x) {
        for (int y = lo - 1; y <= hi + 1; ++y)
            c.set(x, y, y == lo - 1 ? s.ramp[4] : s.ramp[1]);
    };
    const auto flangeH = [&](int y) {
        for (int x = lo - 1; x <= hi + 1; ++x)
            c.set(x, y, x == lo - 1 ? s.ramp[4] : s.ramp[1]);
    };
    if (left)
        flangeV(1);
    if (right)
        flangeV(N - 2);
    if (up)
        flangeH(1);
    if (down)
        flangeH(N - 2);
}

Canvas backPipe(int ends) {
    Canvas c = caveBackdrop();
    const Canvas wall = c;
    pipe(c, ends, {.ramp = Gunmetal, .half = 2});
    outlineAgainst(c, wall, pal::Ink);
    return c;
}

Canvas backPipeValve() {
    Canvas c = caveBackdrop();
    const Canvas wall = c;
    pipe(c, 1 | 2 | 8, {.ramp = Gunmetal, .half = 2});
    c.fillRect(6, 2, 4, 2, pal::Red[2]);
    c.hline(6, 9, 2, pal::Red[4]);
    c.vline(7, 4, 5, pal::Steel[2]);
    outlineAgainst(c, wall, pal::Ink);
    return c;
}

Canvas bigPipe(int ends) {
    Canvas c = plate(Gunmetal);
    for (const int x : {1, 13})
        for (const int y : {1, 13})
            rivet(c, Gunmetal, x, y);
    const Canvas wall = c;
    pipe(c, ends, {.ramp = pal::Copper, .half = 4});
    outlineAgainst(c, wall, pal::Ink);
    return c;
}

Canvas valvePipe() {
    Canvas c = bigPipe(1 | 2);
    c.fillEllipse(3, 3, 10, 10, pal::Ink);
    c.fillEllipse(4, 4, 8, 8, pal::Red[3]);
    c.fillEllipse(6, 6, 4, 4, pal::Ink);
    c.fillRect(7, 4, 2, 8, pal::Red[2]);
    c.fillRect(4, 7, 8, 2, pal::Red[2]);
    c.set(5, 5, pal::Red[5]);
    c.set(7, 7, pal::Steel[4]);
    c.set(8, 8, pal::Steel[2]);
    c.set(8, 7, pal::Steel[3]);
    c.set(7, 8, pal::Steel[3]);
    return c;
}

Canvas boiler() {
    Canvas c = plate(pal::Copper);
    for (const int y : {1, 14})
        for (const int x : {2, 5, 8, 11})
            rivet(c, pal::Copper, x, y);
    c.fillEllipse(3, 3, 10, 10, pal::Ink);
    c.fillEllipse(4, 4, 8, 8, pal::Steel[5]);
    c.fillEllipse(5, 5, 6, 6, pal::Steel[4]);
    c.line(7, 8, 10, 5, pal::Red[3]);
    c.set(7, 8, pal::Ink);
    c.set(8, 5, pal::Ink);
    c.set(5, 8, pal::Ink);
    return c;
}

// ---------------------------------------------------------------- row 7: hazards and extras

Canvas planks() {
    Canvas c(N, N, pal::Wood[3]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int plank = y / 4, py = y % 4;
            const int joint = (plank * 7 + 3) % N;
            QRgb colour = pick(x, plank, 3, 5) == 0 ? pal::Wood[2] : pal::Wood[3];
            if (py == 0)
                colour = pal::Wood[4];
            if (py == 3)
                colour = pal::Wood[1];
            if (x == joint)
                colour = pal::Wood[0];
            if (x == joint + 1 && py != 3)
                colour = pal::Wood[4];
            c.set(x, y, colour);
        }
    for (int plank = 0; plank < 4; ++plank) {
        const int joint = (plank * 7 + 3) % N;
        c.set((joint + 3) % N, plank * 4 + 1, pal::Steel[4]);
        c.set((joint + 13) % N, plank * 4 + 1, pal::Steel[4]);
    }
    return c;
}

Canvas spikes(bool floor) {
    Canvas c = caveBackdrop();
    const Canvas wall = c;
    // One spike, tip up, lit from the left; four of them stand on a plate.
    const PixelMap spike(R"(
..W.
..h.
.hl.
.hld
.hld
hhld
hlld
hlld
)");
    const Legend steel{
        {'W', pal::Steel[5]}, {'h', pal::Steel[4]}, {'l', pal::Steel[3]}, {'d', pal::Steel[1]}};
    Canvas row = clearLayer(N, 8);
    for (int x = 0; x < N; x += 4)
        spike.draw(row, steel, {.x = x, .y = 0});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < N; ++x)
            if (row.at(x, y) != Clear)
                c.set(x, floor ? 4 + y : 11 - y, row.at(x, y));
    const int base = floor ? 12 : 0;
    c.fillRect(0, base, N, 4, pal::Steel[2]);
    c.hline(0, N - 1, base, pal::Steel[4]);
    c.hline(0, N - 1, base + 3, pal::Steel[0]);
    for (const int x : {2, 10})
        rivet(c, pal::Steel, x, base + 1);
    outlineAgainst(c, wall, pal::Ink);
    return c;
}

Canvas pool(const Ramp& liquid, bool lava) {
    Canvas c = caveBackdrop();
    for (int y = 8; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int wave = (x + (lava ? 2 : 0)) % 8 < 4 ? 0 : 1;
            if (y < 8 + wave)
                continue;
            QRgb colour = liquid[y < 10 + wave ? 4 : y < 12 ? 3 : 2];
            if (y == 8 + wave)
                colour = liquid[5];
            if (pick(x, y, lava ? 5 : 6, 11) == 0 && y > 10)
                colour = liquid[lava ? 4 : 1];
            c.set(x, y, colour);
        }
    // Bubbles and, for the acid, fumes.
    c.fillRect(3, 12, 2, 2, liquid[5]);
    c.set(4, 13, liquid[3]);
    c.set(11, 11, liquid[5]);
    c.set(12, 6, liquid[lava ? 4 : 3]);
    c.set(11, 4, liquid[lava ? 3 : 2]);
    c.set(4, 5, liquid[lava ? 4 : 3]);
    return c;
}

Canvas electric(bool horizontal) {
    Canvas c = caveBackdrop();
    const Canvas wall = c;
    // Emitters at both ends and a jagged arc between them.
    const auto put = [&](int along, int across, QRgb colour) {
        if (horizontal)
            c.set(along, across, colour);
        else
            c.set(across, along, colour);
    };
    for (int a = 0; a < 3; ++a)
        for (int b = 5; b <= 10; ++b) {
            put(a, b, b == 5 ? pal::Steel[4] : a == 2 ? pal::Steel[1] : pal::Steel[2]);
            put(N - 1 - a, b, b == 5 ? pal::Steel[4] : a == 2 ? pal::Steel[3] : pal::Steel[2]);
        }
    int across = 7;
    for (int a = 3; a < N - 3; ++a) {
        const int step = pick(a, horizontal ? 1 : 2, 23, 3) - 1;
        across = std::clamp(across + step, 5, 10);
        put(a, across, pal::White);
        put(a, across - 1, pal::Cyan[4]);
        put(a, across + 1, pal::Cyan[3]);
    }
    put(3, 7, pal::Cyan[5]);
    put(N - 4, 8, pal::Cyan[5]);
    outlineAgainst(c, wall, pal::Cyan[1]);
    return c;
}

Canvas flame() {
    Canvas c = caveBackdrop();
    const Canvas wall = c;
    c.fillRect(4, 13, 8, 3, pal::Steel[2]);
    c.hline(4, 11, 13, pal::Steel[4]);
    c.fillRect(6, 11, 4, 2, pal::Steel[1]);
    c.hline(6, 9, 11, pal::Steel[3]);
    const std::array<std::array<int, 2>, 11> widths{{{7, 8},
                                                     {6, 9},
                                                     {6, 9},
                                                     {5, 10},
                                                     {5, 10},
                                                     {5, 10},
                                                     {6, 10},
                                                     {6, 9},
                                                     {7, 9},
                                                     {7, 8},
                                                     {8, 8}}};
    for (int i = 0; i < 11; ++i) {
        const int y = 10 - i;
        const auto [a, b] = widths[static_cast<std::size_t>(i)];
        for (int x = a; x <= b; ++x) {
            const bool core = x > a && x < b && i < 7;
            c.set(x, y,
                  core    ? (i < 4 ? pal::Gold[5] : pal::Gold[4])
                  : i < 6 ? pal::Orange[3]
                          : pal::Red[3]);
        }
    }
    c.set(4, 3, pal::Orange[3]);
    c.set(11, 5, pal::Red[3]);
    outlineAgainst(c, wall, pal::Red[1]);
    return c;
}

Canvas exitSign() {
    Canvas c = caveBackdrop();
    const Canvas wall = c;
    c.fillRect(0, 3, N, 9, pal::Green[2]);
    c.hline(0, N - 1, 3, pal::Green[4]);
    c.hline(0, N - 1, 11, pal::Green[1]);
    // E X I T in three-by-five letters.
    const char* rows[5] = {"EEE X X I TTT", "E   X X I  T ", "EE   X  I  T ", "E   X X I  T ",
                           "EEE X X I  T "};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            if (rows[y][x] != ' ')
                c.set(2 + x, 5 + y, pal::White);
    c.vline(3, 0, 2, pal::Steel[3]);
    c.vline(12, 0, 2, pal::Steel[3]);
    outlineAgainst(c, wall, pal::Ink);
    return c;
}

Canvas teleporter() {
    Canvas c = caveBackdrop();
    const Canvas wall = c;
    // A beam of light rising from the pad.
    for (int y = 2; y < 12; ++y)
        for (int x = 3; x < 13; ++x) {
            const int edge = std::min(x - 3, 12 - x);
            if (edge >= 2 || (y + x) % 2 == 0)
                c.set(x, y, edge >= 3 ? pal::Cyan[2] : pal::Cyan[1]);
        }
    for (const auto& [x, y] :
         std::array<std::array<int, 2>, 5>{{{5, 9}, {9, 7}, {7, 4}, {10, 3}, {6, 6}}})
        c.set(x, y, pal::Cyan[5]);
    c.fillRect(1, 12, 14, 4, pal::Steel[2]);
    c.hline(1, 14, 12, pal::Steel[4]);
    c.hline(3, 12, 13, pal::Cyan[4]);
    c.hline(1, 14, 15, pal::Steel[0]);
    outlineAgainst(c, wall, pal::Ink);
    return c;
}

Canvas safetyEdge() {
    Canvas c = concreteSlab();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < N; ++x)
            c.set(x, y,
                  (x + y) % 6 < 3 ? pal::Gold[y == 0 ? 4 : 3] : pal::Charcoal[y == 0 ? 3 : 1]);
    c.hline(0, N - 1, 4, pal::Stone[1]);
    return c;
}

Canvas onBackdrop(Pickup which) {
    Canvas c = caveBackdrop();
    drawPickup(c, which, 0, 0);
    return c;
}

// ---------------------------------------------------------------- the catalogue

struct IconDef {
    int shape;
    Canvas (*draw)();
};

const std::vector<IconDef>& catalogue() {
    static const std::vector<IconDef> icons = {
        // 0-19: the backdrop, then metal.
        {0, [] { return caveBackdrop(); }},
        {1, [] { return steelPlate(); }},
        {1, [] { return rivetedCorners(steelPlate(), pal::Steel); }},
        {1, [] { return steelRivetRows(); }},
        {1, [] { return treadPlate(pal::Steel); }},
        {1, [] { return corrugated(); }},
        {1, [] { return steelTiles(); }},
        {1, [] { return steelVent(); }},
        {1, [] { return steelCrate(); }},
        {1, [] { return hazardStripes(); }},
        {1, [] { return bluePlate(); }},
        {1, [] { return blueRiveted(); }},
        {1, [] { return blueMachine(); }},
        {1, [] { return console(); }},
        {1, [] { return copperPlate(); }},
        {1, [] { return copperRiveted(); }},
        {1, [] { return rustyPlate(); }},
        {1, [] { return girder(); }},
        {1, [] { return transposed(girder()); }},
        {1, [] { return girderCross(); }},
        // 20-39: rock and earth with their slopes.
        {1, [] { return rock(); }},
        {1, [] { return rockCracked(); }},
        {2, [] { return slope(rock(), 2, pal::Rock); }},
        {1, [] { return bedrock(); }},
        {3, [] { return slope(rock(), 3, pal::Rock); }},
        {4, [] { return slope(rock(), 4, pal::Rock); }},
        {5, [] { return slope(rock(), 5, pal::Rock); }},
        {6, [] { return slope(rock(), 6, pal::Rock); }},
        {7, [] { return slope(rock(), 7, pal::Rock); }},
        {2, [] { return slope(earth(), 2, pal::Dirt); }},
        {1, [] { return earth(); }},
        {3, [] { return slope(earth(), 3, pal::Dirt); }},
        {4, [] { return slope(earth(), 4, pal::Dirt); }},
        {5, [] { return slope(earth(), 5, pal::Dirt); }},
        {6, [] { return slope(earth(), 6, pal::Dirt); }},
        {7, [] { return slope(earth(), 7, pal::Dirt); }},
        {1, [] { return earthPebbles(); }},
        {1, [] { return earthBone(); }},
        {1, [] { return gravel(); }},
        {1, [] { return goldOre(); }},
        // 40-59: brick, stone and crystal.
        {1, [] { return redBrick(); }},
        {1, [] { return brickCracked(); }},
        {2, [] { return slope(redBrick(), 2, pal::Brick); }},
        {1, [] { return brickSooty(); }},
        {3, [] { return slope(redBrick(), 3, pal::Brick); }},
        {1, [] { return stoneBlock(); }},
        {1, [] { return mossyStone(); }},
        {1, [] { return cobbles(); }},
        {1, [] { return concreteSlab(); }},
        {1, [] { return concreteCracked(); }},
        {1, [] { return sandstone(); }},
        {1, [] { return blueTiles(); }},
        {1, [] { return blackBrick(); }},
        {1, [] { return crystalOre(Pickup::CrystalPurple, 44); }},
        {1, [] { return crystalOre(Pickup::CrystalCyan, 45); }},
        {1, [] { return crystalOre(Pickup::CrystalGreen, 46); }},
        {1, [] { return obsidian(); }},
        {1, [] { return magmaRock(); }},
        {1, [] { return facets(pal::Purple, 2); }},
        {1, [] { return facets(pal::Cyan, 5); }},
        // 60-79: gunmetal and tread-plate ramps, ladders, back walls.
        {1, [] { return gunPlate(); }},
        {2, [] { return slope(gunPlate(), 2, Gunmetal); }},
        {3, [] { return slope(gunPlate(), 3, Gunmetal); }},
        {2, [] { return slope(treadPlate(pal::Steel), 2, pal::Steel); }},
        {3, [] { return slope(treadPlate(pal::Steel), 3, pal::Steel); }},
        {4, [] { return slope(treadPlate(pal::Steel), 4, pal::Steel); }},
        {5, [] { return slope(treadPlate(pal::Steel), 5, pal::Steel); }},
        {6, [] { return slope(treadPlate(pal::Steel), 6, pal::Steel); }},
        {7, [] { return slope(treadPlate(pal::Steel), 7, pal::Steel); }},
        {0, [] { return ladder(false); }},
        {0, [] { return ladder(true); }},
        {0, [] { return chain(); }},
        {6, [] { return slope(gunPlate(), 6, Gunmetal); }},
        {7, [] { return slope(gunPlate(), 7, Gunmetal); }},
        {7, [] { return slope(bluePlate(), 7, pal::BlueSteel); }},
        {7, [] { return slope(copperPlate(), 7, pal::Copper); }},
        {7, [] { return slope(gravel(), 7, pal::Stone); }},
        {0, [] { return backBricks(); }},
        {0, [] { return backPanels(); }},
        {0, [] { return backRock(); }},
        // 80-99: more ramps, tools and the conveyor.
        {0, [] { return stalactite(); }},
        {4, [] { return slope(gravel(), 4, pal::Stone); }},
        {4, [] { return slope(copperPlate(), 4, pal::Copper); }},
        {4, [] { return slope(bluePlate(), 4, pal::BlueSteel); }},
        {4, [] { return slope(gunPlate(), 4, Gunmetal); }},
        {5, [] { return slope(gunPlate(), 5, Gunmetal); }},
        {2, [] { return slope(stoneBlock(), 2, pal::Stone); }},
        {3, [] { return slope(stoneBlock(), 3, pal::Stone); }},
        {4, [] { return slope(stoneBlock(), 4, pal::Stone); }},
        {5, [] { return slope(stoneBlock(), 5, pal::Stone); }},
        {6, [] { return slope(stoneBlock(), 6, pal::Stone); }},
        {7, [] { return slope(stoneBlock(), 7, pal::Stone); }},
        {0, [] { return onBackdrop(Pickup::Sword); }},
        {0, [] { return onBackdrop(Pickup::Swords); }},
        {0, [] { return onBackdrop(Pickup::Wrench); }},
        {0, [] { return onBackdrop(Pickup::PickAxe); }},
        {0, [] { return onBackdrop(Pickup::Gun); }},
        {1, [] { return conveyor(0); }},
        {1, [] { return conveyor(1); }},
        {1, [] { return conveyor(2); }},
        // 100-119: doors, keys and pick-ups.
        {1, [] { return switchPanel(); }},
        {0, [] { return onBackdrop(Pickup::JetPack); }},
        {1, [] { return door(pal::Red); }},
        {1, [] { return door(pal::Green); }},
        {1, [] { return door(pal::Blue); }},
        {1, [] { return door(pal::Charcoal); }},
        {1, [] { return shutter(); }},
        {1, [] { return forceField(); }},
        {0, [] { return onBackdrop(Pickup::KeyRed); }},
        {0, [] { return onBackdrop(Pickup::KeyGreen); }},
        {0, [] { return onBackdrop(Pickup::KeyBlue); }},
        {0, [] { return onBackdrop(Pickup::KeyBlack); }},
        {0, [] { return onBackdrop(Pickup::GoldCoins); }},
        {0, [] { return onBackdrop(Pickup::GoldBar); }},
        {0, [] { return onBackdrop(Pickup::Fuel); }},
        {1, [] { return glassBlock(); }},
        {0, [] { return onBackdrop(Pickup::Bomb); }},
        {1, [] { return breakableWall(); }},
        {0, [] { return onBackdrop(Pickup::EnergyCell); }},
        {0, [] { return onBackdrop(Pickup::Magnet); }},
        // 120-139: pipes in the background, containers, pipe blocks.
        {0, [] { return backPipe(1 | 2); }},
        {0, [] { return backPipe(4 | 8); }},
        {0, [] { return backPipe(2 | 8); }},
        {0, [] { return backPipeValve(); }},
        {1, [] { return crate(); }},
        {1, [] { return barrel(pal::Green, Label::Poison); }},
        {1, [] { return barrel(pal::Red, Label::Flame); }},
        {1, [] { return generator(); }},
        {0, [] { return lamp(); }},
        {0, [] { return grating(); }},
        {1, [] { return bigPipe(1 | 2); }},
        {1, [] { return bigPipe(4 | 8); }},
        {1, [] { return bigPipe(2 | 8); }},
        {1, [] { return bigPipe(1 | 8); }},
        {1, [] { return bigPipe(2 | 4); }},
        {1, [] { return bigPipe(1 | 4); }},
        {1, [] { return bigPipe(1 | 2 | 4 | 8); }},
        {1, [] { return valvePipe(); }},
        {1, [] { return barrel(pal::Blue, Label::Fuel); }},
        {1, [] { return boiler(); }},
        // 140-159: crystal, copper and concrete ramps, hazards and extras.
        {2, [] { return slope(facets(pal::Cyan, 5), 2, pal::Cyan); }},
        {2, [] { return slope(copperPlate(), 2, pal::Copper); }},
        {3, [] { return slope(facets(pal::Cyan, 5), 3, pal::Cyan); }},
        {3, [] { return slope(copperPlate(), 3, pal::Copper); }},
        {3, [] { return slope(concreteSlab(), 3, pal::Stone); }},
        {1, [] { return safetyEdge(); }},
        {2, [] { return slope(concreteSlab(), 2, pal::Stone); }},
        {1, [] { return planks(); }},
        {0, [] { return spikes(true); }},
        {0, [] { return spikes(false); }},
        {0, [] { return pool(pal::Green, false); }},
        {0, [] { return pool(pal::Red, true); }},
        {0, [] { return electric(true); }},
        {0, [] { return electric(false); }},
        {0, [] { return flame(); }},
        {0, [] { return onBackdrop(Pickup::Gem); }},
        {0, [] { return onBackdrop(Pickup::Heart); }},
        {0, [] { return onBackdrop(Pickup::ExtraRobot); }},
        {0, [] { return exitSign(); }},
        {0, [] { return teleporter(); }},
    };
    return icons;
}

const IconDef& definition(int icon) {
    const auto& icons = catalogue();
    if (icon < 0 || icon >= static_cast<int>(icons.size()))
        throw std::out_of_range("no such icon");
    return icons[static_cast<std::size_t>(icon)];
}

} // namespace

Canvas drawIcon(int icon) {
    return definition(icon).draw();
}

int iconShapeOf(int icon) {
    return definition(icon).shape;
}

} // namespace qx::art
