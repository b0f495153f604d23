#pragma once

// The limits the map view's drawing is measured against: what a plain copy of the same
// cells, and a plain move of the same pixels, cost on this machine. Nothing here knows
// tools, layers or widgets.

#include "document/mapdocument.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace celllimits {

constexpr int Cell = 16;

// A 32-bit image's rows, read once: QImage::scanLine() checks for sharing at each call,
// which a limit must not pay for.
struct Pixels {
    uchar* bits;
    qsizetype stride;

    explicit Pixels(QImage& image) : bits(image.bits()), stride(image.bytesPerLine()) {}
    uchar* at(int x, int y) const { return bits + y * stride + x * 4; }
};

// Copies the 16 x 16 cell `index` of a sheet `sheetColumns` cells wide to view cell
// (vx, vy) of `target`: sixteen memcpy of 64 bytes.
inline void copyCell(const Pixels& target, int vx, int vy, const uchar* sheet,
                     qsizetype sheetStride, int sheetColumns, int index) {
    const uchar* from =
        sheet + index / sheetColumns * Cell * sheetStride + index % sheetColumns * Cell * 4;
    uchar* to = target.at(vx * Cell, vy * Cell);
    for (int row = 0; row < Cell; ++row)
        std::memcpy(to + row * target.stride, from + row * sheetStride, Cell * 4);
}

// The cells of the blocks in view columns [firstColumn, firstColumn + columns) and view
// rows [firstRow, firstRow + rows), the view's top-left block being map block (h, v),
// icon layer.
inline void copyCells(QImage& target, const QImage& sheet, int sheetColumns,
                      const qx::MapDocument& doc, int h, int v, int firstColumn, int columns,
                      int firstRow, int rows) {
    const Pixels to(target);
    const int cells = sheet.width() / Cell * (sheet.height() / Cell);
    for (int vy = firstRow; vy < firstRow + rows; ++vy)
        for (int vx = firstColumn; vx < firstColumn + columns; ++vx)
            copyCell(to, vx, vy, sheet.constBits(), sheet.bytesPerLine(), sheetColumns,
                     doc.block(h + vx, v + vy).icon % cells);
}

// Moves every pixel of `image` by (dx, dy), as a scroll does; the uncovered part keeps
// what it held.
inline void moveImage(QImage& image, int dx, int dy) {
    const Pixels pixels(image);
    const int count = image.width() - std::abs(dx);
    const int fromX = std::max(-dx, 0);
    const int toX = std::max(dx, 0);
    const auto rowBytes = static_cast<std::size_t>(count) * 4;
    // Rows are moved in the order that reads every source row before it is overwritten.
    if (dy > 0)
        for (int y = image.height() - 1; y >= dy; --y)
            std::memmove(pixels.at(toX, y), pixels.at(fromX, y - dy), rowBytes);
    else
        for (int y = 0; y < image.height() + dy; ++y)
            std::memmove(pixels.at(toX, y), pixels.at(fromX, y - dy), rowBytes);
}

} // namespace celllimits
