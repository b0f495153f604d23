#include "artwork.h"

#include "drawing.h"
#include "materials.h"
#include "shapes.h"

namespace qx::art {

namespace {

// Lays `count` 16 x 16 cells into a sheet `columns` wide, cell i at column i mod
// columns, row i div columns.
template <typename Draw> QImage sheet(int columns, int rows, int count, Draw draw) {
    Canvas sheet(columns * CellSize, rows * CellSize, 0xff000000u);
    for (int i = 0; i < count; ++i)
        sheet.blit(draw(i), (i % columns) * CellSize, (i / columns) * CellSize);
    return sheet.image().convertToFormat(QImage::Format_RGB32);
}

QImage opaque(const Canvas& c) {
    return c.image().convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage iconSheet() {
    return sheet(20, 8, IconCount, drawIcon);
}

QImage spriteSheet() {
    return sheet(6, 2, SpriteCount, [](int i) { return drawSprite(i + 1); });
}

QImage shapeSheet() {
    return sheet(ShapeCount, 1, ShapeCount, shapePicture);
}

QImage functionSheet() {
    return sheet(10, 3, 30, drawPictogram);
}

QImage unknownIconMarker() {
    return opaque(drawUnknownIcon());
}

QImage unknownSpriteMarker() {
    return opaque(drawUnknownSprite());
}

QImage appIcon(int size) {
    return drawAppIcon(size).image();
}

QImage mapFileIcon(int size) {
    return drawMapFileIcon(size).image();
}

int iconShape(int icon) {
    return iconShapeOf(icon);
}

bool shapeSolidAt(int shape, int x, int y) {
    return shapeCovers(shape, x, y);
}

QImage backdrop() {
    return opaque(caveBackdrop());
}

std::vector<ArtFile> resourceFiles() {
    return {
        {"icons.png", iconSheet()},
        {"sprites.png", spriteSheet()},
        {"shapes.png", shapeSheet()},
        {"functions.png", functionSheet()},
        {"unknown-icon.png", unknownIconMarker()},
        {"unknown-sprite.png", unknownSpriteMarker()},
        {"appicon-16.png", appIcon(16)},
        {"appicon-32.png", appIcon(32)},
        {"appicon-48.png", appIcon(48)},
        {"appicon-256.png", appIcon(256)},
        {"mapicon-16.png", mapFileIcon(16)},
        {"mapicon-32.png", mapFileIcon(32)},
        {"mapicon-48.png", mapFileIcon(48)},
        {"mapicon-256.png", mapFileIcon(256)},
    };
}

} // namespace qx::art
