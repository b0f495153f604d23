// The function pictograms. In function mode the map view draws them in place of the
// blocks' icons, so they share one look that no icon has: a black field with a thin
// coloured frame, and one simple figure in the colour of the function's family
// (teleports cyan, icon copies gold, icon setting green, block moves orange ...).

#include "bitmapfont.h"
#include "drawing.h"
#include "pixelmap.h"

#include <array>

namespace qx::art {

namespace {

Canvas framed(const Ramp& family) {
    Canvas c(16, 16, pal::Black);
    c.frame(0, 0, 16, 16, family[2]);
    for (const int x : {0, 15})
        for (const int y : {0, 15})
            c.set(x, y, pal::Black);
    return c;
}

void ring(Canvas& c, int x, int y, int size, QRgb colour) {
    Canvas mask(16, 16, pal::Black);
    mask.fillEllipse(x, y, size, size, pal::White);
    mask.fillEllipse(x + 1, y + 1, size - 2, size - 2, pal::Black);
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 16; ++px)
            if (mask.at(px, py) == pal::White)
                c.set(px, py, colour);
}

void dashedFrame(Canvas& c, int x, int y, int w, int h, QRgb colour) {
    for (int i = 0; i < w; ++i)
        if (i % 2 == 0) {
            c.set(x + i, y, colour);
            c.set(x + w - 1 - i, y + h - 1, colour);
        }
    for (int i = 0; i < h; ++i)
        if (i % 2 == 0) {
            c.set(x, y + h - 1 - i, colour);
            c.set(x + w - 1, y + i, colour);
        }
}

void solidSquare(Canvas& c, int x, int y, int w, int h, const Ramp& r) {
    c.fillRect(x, y, w, h, r[3]);
    c.hline(x, x + w - 1, y, r[5]);
    c.vline(x, y, y + h - 1, r[4]);
    c.hline(x + 1, x + w - 1, y + h - 1, r[2]);
    c.vline(x + w - 1, y + 1, y + h - 1, r[2]);
}

// A thick arrow pointing up, turned by quarter turns (1 right, 2 down, 3 left).
void bigArrow(Canvas& c, int turns, const Ramp& r) {
    const PixelMap arrow(R"(
................
................
................
.......+#.......
......+###......
.....+#####.....
....+#######....
...+#########...
......+#-.......
......+#-.......
......+#-.......
......+#-.......
......+#-.......
......---.......
................
................
)");
    Canvas up(16, 16, pal::Black);
    arrow.draw(up, {{'+', r[5]}, {'#', r[4]}, {'-', r[2]}});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int sx = x, sy = y;
            for (int t = 0; t < turns; ++t) {
                const int nx = sy, ny = 15 - sx;
                sx = nx;
                sy = ny;
            }
            if (up.at(sx, sy) != pal::Black)
                c.set(x, y, up.at(sx, sy));
        }
}

void tinyRobot(Canvas& c, int x, int y) {
    c.set(x + 1, y, pal::Red[4]);
    c.fillRect(x, y + 1, 4, 4, pal::Steel[4]);
    c.hline(x, x + 3, y + 1, pal::Steel[5]);
    c.set(x + 1, y + 2, pal::Cyan[5]);
    c.set(x + 2, y + 2, pal::Cyan[5]);
    c.hline(x, x + 3, y + 4, pal::Steel[2]);
}

Canvas absoluteTeleport() {
    const Ramp& r = pal::Cyan;
    Canvas c = framed(r);
    ring(c, 3, 3, 10, r[4]);
    c.vline(7, 2, 13, r[3]);
    c.vline(8, 2, 13, r[3]);
    c.hline(2, 13, 7, r[3]);
    c.hline(2, 13, 8, r[3]);
    c.fillRect(7, 7, 2, 2, pal::White);
    return c;
}

Canvas relativeTeleport() {
    const Ramp& r = pal::Cyan;
    Canvas c = framed(r);
    ring(c, 2, 9, 5, r[4]);
    c.set(4, 11, pal::White);
    for (int t = 0; t < 6; t += 2) {
        c.set(6 + t, 9 - t, r[4]);
        c.set(7 + t, 8 - t, r[3]);
    }
    c.hline(10, 13, 2, pal::White);
    c.vline(13, 2, 5, pal::White);
    c.set(12, 3, pal::White);
    c.set(11, 4, pal::White);
    return c;
}

Canvas copyIconTo() {
    const Ramp& r = pal::Gold;
    Canvas c = framed(r);
    solidSquare(c, 2, 2, 5, 5, r);
    c.hline(7, 10, 4, pal::White);
    c.vline(11, 4, 7, pal::White);
    c.hline(10, 12, 7, pal::White);
    c.set(11, 8, pal::White);
    dashedFrame(c, 8, 9, 6, 5, r[4]);
    return c;
}

// The block of icons as a 2 x 2 grid with the hot spot's corner lit. corner: 0 bottom
// left, 1 bottom right, 2 top left, 3 top right.
Canvas copyIconFrom(int corner) {
    const Ramp& r = pal::Gold;
    Canvas c = framed(r);
    const int x = (corner == 1 || corner == 3) ? 8 : 3;
    const int y = corner >= 2 ? 3 : 8;
    for (const int gx : {3, 8})
        for (const int gy : {3, 8})
            dashedFrame(c, gx, gy, 5, 5, r[2]);
    solidSquare(c, x, y, 5, 5, r);
    c.set(x + 2, y + 2, pal::White);
    return c;
}

Canvas dimensions() {
    const Ramp& r = pal::Purple;
    Canvas c = framed(r);
    c.frame(5, 5, 9, 9, r[4]);
    c.fillRect(6, 6, 7, 7, r[1]);
    c.hline(5, 13, 2, pal::White);
    c.vline(5, 1, 3, pal::White);
    c.vline(13, 1, 3, pal::White);
    c.vline(2, 5, 13, pal::White);
    c.hline(1, 3, 5, pal::White);
    c.hline(1, 3, 13, pal::White);
    return c;
}

Canvas nearbyBlock() {
    const Ramp& r = pal::Purple;
    Canvas c = framed(r);
    for (const int gx : {2, 6, 10})
        for (const int gy : {2, 6, 10})
            c.fillRect(gx, gy, 3, 3, r[2]);
    c.frame(6, 6, 3, 3, pal::White);
    solidSquare(c, 10, 2, 4, 4, pal::Green);
    c.line(8, 7, 10, 5, pal::White);
    return c;
}

Canvas reusable() {
    const Ramp& r = pal::Blue;
    Canvas c = framed(r);
    ring(c, 2, 2, 12, r[4]);
    // A gap in the ring with an arrow head: round and round, a number of times.
    for (int y = 1; y < 8; ++y)
        for (int x = 9; x < 15; ++x)
            c.set(x, y, pal::Black);
    c.set(9, 2, r[5]);
    c.set(8, 1, r[5]);
    c.set(8, 3, r[5]);
    c.set(10, 2, r[5]);
    c.set(9, 1, r[5]);
    c.set(9, 3, r[5]);
    drawText(c, "3", 6, 6, pal::White);
    return c;
}

Canvas message() {
    Canvas c = framed(pal::Steel);
    c.fillRect(2, 3, 12, 7, pal::Steel[5]);
    c.hline(3, 12, 2, pal::Steel[5]);
    c.hline(3, 12, 10, pal::Steel[5]);
    c.hline(3, 12, 10, pal::Steel[3]);
    c.fillRect(4, 11, 2, 1, pal::Steel[4]);
    c.set(4, 12, pal::Steel[4]);
    c.hline(4, 11, 5, pal::Ink);
    c.hline(4, 9, 7, pal::Ink);
    return c;
}

Canvas life() {
    Canvas c = framed(pal::Red);
    const PixelMap heart(R"(
.##..##.
#+###..#
########
.######.
..####..
...##...
)");
    heart.draw(c, {{'#', pal::Red[3]}, {'+', pal::Red[5]}}, {.x = 2, .y = 5});
    c.set(4, 6, pal::Red[3]);
    c.set(5, 6, pal::Red[3]);
    c.fillRect(11, 2, 3, 1, pal::White);
    c.fillRect(12, 1, 1, 3, pal::White);
    c.fillRect(11, 12, 3, 1, pal::White);
    return c;
}

// Set this block (above false) or the block above it (above true) to a solid or an
// empty icon. The block that carries the function is always the dashed one.
Canvas setIcon(bool above, bool solid) {
    const Ramp& r = pal::Green;
    Canvas c = framed(r);
    if (!above) {
        if (solid)
            solidSquare(c, 4, 6, 8, 8, r);
        else
            dashedFrame(c, 4, 6, 8, 8, r[4]);
        c.vline(7, 1, 4, pal::White);
        c.vline(8, 1, 4, pal::White);
        c.hline(6, 9, 3, pal::White);
        c.hline(7, 8, 4, pal::White);
        c.set(6, 3, pal::White);
        c.set(9, 3, pal::White);
    } else {
        if (solid)
            solidSquare(c, 4, 1, 8, 6, r);
        else
            dashedFrame(c, 4, 1, 8, 6, r[4]);
        dashedFrame(c, 4, 10, 8, 5, r[2]);
        c.hline(7, 8, 7, pal::White);
        c.hline(6, 9, 8, pal::White);
        c.set(7, 9, pal::White);
        c.set(8, 9, pal::White);
    }
    return c;
}

Canvas byRobot(bool away) {
    const Ramp& r = pal::Orange;
    Canvas c = framed(r);
    // The robot on the left, the block, and an arrow: the block goes away from the
    // robot, or comes toward it.
    const PixelMap awayMap(R"(
................
................
................
................
................
.....#####......
.....#####.#....
.....#####.##...
.....#####.###..
.....#####.##...
.....#####.#....
................
)");
    const PixelMap towardMap(R"(
................
................
................
................
................
..........#####.
.......#..#####.
......##..#####.
.....###..#####.
......##..#####.
.......#..#####.
................
)");
    (away ? awayMap : towardMap).draw(c, {{'#', r[4]}});
    const int blockX = away ? 5 : 10;
    c.hline(blockX, blockX + 4, 5, r[5]);
    c.vline(blockX, 5, 10, r[5]);
    c.hline(blockX + 1, blockX + 4, 10, r[2]);
    c.vline(blockX + 4, 6, 10, r[2]);
    tinyRobot(c, 1, 6);
    c.hline(1, 14, 12, r[2]);
    return c;
}

Canvas loadMap() {
    Canvas c = framed(pal::Sand);
    for (int x = 2; x < 14; ++x) {
        const int panel = (x - 2) / 3;
        const int lift = panel % 2 == 0 ? 0 : 1;
        for (int y = 3 + lift; y < 12 + lift; ++y)
            c.set(x, y, panel % 2 == 0 ? pal::Sand[4] : pal::Sand[3]);
    }
    const int route[][2] = {{3, 10}, {4, 9}, {6, 9}, {7, 7}, {9, 7}, {10, 6}};
    for (const auto& p : route)
        c.set(p[0], p[1], pal::Red[3]);
    c.set(11, 4, pal::Red[4]);
    c.set(13, 4, pal::Red[4]);
    c.set(12, 5, pal::Red[4]);
    c.set(11, 6, pal::Red[4]);
    c.set(13, 6, pal::Red[4]);
    return c;
}

Canvas createSprite() {
    const Ramp& r = pal::Green;
    Canvas c = framed(r);
    const PixelMap blob(R"(
...####...
.##++####.
##+####k##
###k##k###
##########
.########.
)");
    blob.draw(c, {{'#', r[3]}, {'+', r[5]}, {'k', pal::Ink}}, {.x = 2, .y = 8});
    c.fillRect(11, 3, 3, 1, pal::White);
    c.fillRect(12, 2, 1, 3, pal::White);
    c.set(7, 3, r[4]);
    c.set(9, 5, r[4]);
    return c;
}

Canvas padlock() {
    Canvas c = framed(pal::Gold);
    c.frame(5, 2, 6, 7, pal::Steel[4]);
    c.set(5, 2, pal::Black);
    c.set(10, 2, pal::Black);
    c.vline(6, 3, 6, pal::Steel[2]);
    c.fillRect(3, 7, 10, 7, pal::Gold[3]);
    c.hline(3, 12, 7, pal::Gold[5]);
    c.vline(3, 7, 13, pal::Gold[4]);
    c.hline(3, 12, 13, pal::Gold[1]);
    c.vline(12, 8, 13, pal::Gold[2]);
    c.fillRect(7, 9, 2, 2, pal::Ink);
    c.set(7, 11, pal::Ink);
    c.set(8, 11, pal::Ink);
    c.set(7, 12, pal::Ink);
    return c;
}

Canvas endGame() {
    Canvas c = framed(pal::Red);
    const PixelMap letters(R"(
###.#..#.##.
#...##.#.#.#
#...##.#.#.#
##..#.##.#.#
#...#.##.#.#
#...#..#.#.#
###.#..#.##.
)");
    letters.draw(c, {{'#', pal::Red[4]}}, {.x = 2, .y = 4});
    for (int x = 2; x < 14; ++x)
        if (c.at(x, 4) == pal::Red[4])
            c.set(x, 4, pal::Red[5]);
    return c;
}

} // namespace

Canvas drawPictogram(int cell) {
    switch (cell) {
    case 0:
        return Canvas(16, 16, pal::Black);
    case 1:
        return absoluteTeleport();
    case 2:
        return relativeTeleport();
    case 3:
        return copyIconTo();
    case 4:
        return copyIconFrom(0);
    case 5:
        return copyIconFrom(1);
    case 6:
        return copyIconFrom(2);
    case 7:
        return copyIconFrom(3);
    case 8:
        return dimensions();
    case 9:
        return nearbyBlock();
    case 10:
        return reusable();
    case 11:
        return message();
    case 12:
        return life();
    case 13:
        return setIcon(false, true);
    case 14:
        return setIcon(false, false);
    case 15:
        return setIcon(true, true);
    case 16:
        return setIcon(true, false);
    case 17:
    case 18:
    case 19:
    case 20: {
        Canvas c = framed(pal::Orange);
        bigArrow(c, cell - 17, pal::Orange);
        return c;
    }
    case 21:
        return byRobot(true);
    case 22:
        return byRobot(false);
    case 23:
        return loadMap();
    case 24:
        return createSprite();
    case 25:
        return padlock();
    case 26:
        return endGame();
    case 27:
        return drawUnknownFunction();
    default:
        return Canvas(16, 16, pal::Black);
    }
}

} // namespace qx::art
