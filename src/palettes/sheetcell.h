#pragma once

#include <QPoint>
#include <cmath>
#include <optional>

// The cell of a sheet of 16 x 16-pixel cells, numbered row by row from 0, that lies
// under a pixel position; nullopt off the sheet.
inline std::optional<int> sheetCellAt(QPoint pixel, int columns, int rows) {
    constexpr int Cell = 16;
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= columns * Cell || pixel.y() >= rows * Cell)
        return std::nullopt;
    return (pixel.y() / Cell) * columns + pixel.x() / Cell;
}

// The whole pixel under a pointer position; rounding would count the pixel left of or
// above the sheet's edge as part of the sheet.
inline QPoint pixelAt(QPointF position) {
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}
