// The icon of map files in file managers: a sheet of paper with a folded corner that
// shows a small level built of the game's own icons, and on the larger sizes the
// program's robot head in the corner, so that the file is known as the editor's.
// Each size has its own layout on whole pixels; the level's blocks are the icons
// themselves at 256 pixels and the average colour of each icon below that.

#include "drawing.h"
#include "smoothpainter.h"

#include <array>
#include <cstdint>

namespace qx::art {

namespace {

constexpr int LevelColumns = 9;
constexpr int LevelRows = 7;

// A corner of a mine: bedrock above, a stone ledge with gold coins, a ladder down to a
// brick floor, a jet pack, a heart and the exit.
constexpr std::array<std::array<int, LevelColumns>, LevelRows> Level = {{
    {23, 23, 23, 23, 23, 23, 23, 23, 23},
    {0, 0, 112, 0, 0, 0, 0, 80, 0},
    {0, 45, 45, 45, 0, 0, 0, 0, 0},
    {0, 0, 69, 0, 0, 0, 156, 0, 0},
    {0, 0, 69, 0, 0, 101, 0, 0, 158},
    {40, 40, 40, 40, 40, 40, 40, 40, 40},
    {43, 40, 40, 43, 40, 40, 43, 40, 40},
}};

struct Layout {
    Box page;             // in sixteenths of a pixel
    std::int64_t fold;    // the folded corner's side
    std::int64_t outline; // the ink around the paper
    int levelX, levelY;   // the level's top-left pixel
    int block;            // pixels a block of the level
    int badge;            // the robot head's size, 0 for none
};

constexpr std::int64_t P = 16; // sixteenths a pixel

Layout layoutFor(int size) {
    switch (size) {
    case 16:
        return {{2 * P, 1 * P, 14 * P, 15 * P}, 4 * P, P, 3, 6, 1, 0};
    case 32:
        return {{5 * P, 1 * P, 27 * P, 31 * P}, 7 * P, P, 7, 11, 2, 0};
    case 48:
        return {{7 * P, 1 * P, 41 * P, 47 * P}, 10 * P, P, 11, 15, 3, 16};
    default:
        return {{36 * P, 8 * P, 220 * P, 248 * P}, 48 * P, 8 * P, 56, 64, 16, 96};
    }
}

QRgb averageColour(const Canvas& icon) {
    std::int64_t r = 0, g = 0, b = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb p = icon.at(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const std::int64_t n = std::int64_t{icon.width()} * icon.height();
    return rgb(static_cast<unsigned>(r / n), static_cast<unsigned>(g / n),
               static_cast<unsigned>(b / n));
}

Canvas levelPicture(int block) {
    Canvas level(LevelColumns * block, LevelRows * block, pal::Black);
    for (int row = 0; row < LevelRows; ++row)
        for (int column = 0; column < LevelColumns; ++column) {
            const Canvas icon = drawIcon(Level[row][column]);
            if (block == icon.width())
                level.blit(icon, column * block, row * block);
            else
                level.fillRect(column * block, row * block, block, block, averageColour(icon));
        }
    return level;
}

// Whether (x, y) lies on the page's side of the fold: on or below the line from
// (right - fold, top) to (right, top + fold), moved `inset` towards the page.
bool belowFold(std::int64_t x, std::int64_t y, Box b, std::int64_t fold, std::int64_t inset) {
    return x - (b.x1 - fold) + inset <= y - b.y0;
}

Box grown(Box b, std::int64_t d) {
    return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d};
}

} // namespace

Canvas drawMapFileIcon(int size) {
    const Layout l = layoutFor(size);
    const Box page = l.page;
    const std::int64_t o = l.outline;
    SmoothPainter p(size);
    // The ink round the page, then the paper, then the flap folded over its corner:
    // dark with a lighter inside.
    const Box outer = grown(page, o);
    p.paint(outer, pal::Ink, [=](std::int64_t x, std::int64_t y) {
        return x >= outer.x0 && x < outer.x1 && y >= outer.y0 && y < outer.y1 &&
               belowFold(x, y, page, l.fold, -o);
    });
    p.paint(page, pal::Steel[5], [=](std::int64_t x, std::int64_t y) {
        return x >= page.x0 && x < page.x1 && y >= page.y0 && y < page.y1 &&
               belowFold(x, y, page, l.fold, 0);
    });
    const Box corner{page.x1 - l.fold, page.y0, page.x1, page.y0 + l.fold};
    p.paint(corner, pal::Ink, [=](std::int64_t x, std::int64_t y) {
        return x >= corner.x0 && y < corner.y1 && belowFold(x, y, page, l.fold, 0);
    });
    p.paint(corner, pal::Steel[3], [=](std::int64_t x, std::int64_t y) {
        return x >= corner.x0 + o && y < corner.y1 - o && belowFold(x, y, page, l.fold, 2 * o);
    });

    // The level in a thin steel frame.
    const Canvas level = levelPicture(l.block);
    const int frame = l.block >= 16 ? 4 : 1;
    p.roundRect({(l.levelX - frame) * P, (l.levelY - frame) * P,
                 (l.levelX + level.width() + frame) * P, (l.levelY + level.height() + frame) * P},
                0, pal::Steel[2]);
    p.place(level, l.levelX, l.levelY);

    if (l.badge > 0)
        p.place(drawAppIcon(l.badge), size - l.badge, size - l.badge);
    return p.result();
}

} // namespace qx::art
