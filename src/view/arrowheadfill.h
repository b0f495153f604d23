#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>

// Triangles filled into an image with the pixels QPainter's raster engine gives one path of
// all of them, turned the same way, filled without antialiasing under the winding rule: a
// pixel is filled when it lies in any of them, so that arrowheads over each other (a path
// there and back, two templates on one path) all show whole. The painter takes a path's
// corners to 1/64 pixel, steps along each edge in 1/65536 pixel from pixel row to pixel
// row, samples at pixel centres; this does the same, a triangle at a time, so that
// thousands of arrowheads cost less than the painter's handling of one path of them.
class ArrowheadFill {
public:
    // `pixels` (32 bits each, `stride` a row) are those of device rectangle `rect`, its
    // top-left one first.
    ArrowheadFill(QRgb* pixels, qsizetype stride, const QRect& rect);

    // Sets the pixels of the triangle with corners `corners` (device pixels, as the
    // painter maps them) to `colour`.
    void fill(const std::array<QPointF, 3>& corners, QRgb colour);

private:
    // An edge's crossing of the pixel rows from `top` to `bottom`: at row `top` at x
    // (1/65536 pixel), `step` further each row.
    struct Line {
        std::int64_t x;
        std::int64_t step;
        int top;
        int bottom;
    };
    struct Vector {
        std::int64_t x;
        std::int64_t y;
    };

    static Line lineOf(Vector upper, Vector lower);
    void fillSpan(int y, int from, int to, QRgb colour);

    QRgb* pixels_;
    qsizetype stride_;
    QRect rect_;
};
