#include "view/referenceoverlay.h"

#include "document/mapdocument.h"
#include "render/parallelbands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace referenceoverlay {

QRgb colourOf(ReferenceColour colour) {
    switch (colour) {
    case ReferenceColour::Teleport:
        return qRgb(0, 255, 255); // cyan
    case ReferenceColour::CopyIcon:
        return qRgb(255, 255, 0); // yellow
    case ReferenceColour::Nearby:
        return qRgb(0, 255, 0); // green
    case ReferenceColour::Area:
        return qRgb(255, 160, 0); // orange
    case ReferenceColour::Move:
        return qRgb(255, 0, 255); // magenta
    case ReferenceColour::Outside:
        break;
    }
    return qRgb(255, 0, 0); // red
}

ReferenceShapes shapesInView(const qx::MapDocument& map, const ReferenceView& view,
                             std::optional<qx::BlockPosition> pointer, bool all) {
    ReferenceShapes shapes;
    if (!map.hasMap() || view.blockPixels <= 0)
        return shapes;
    const int side = view.blockPixels;
    // The blocks wholly or partly in view, and in the map.
    const int left = std::max(0, view.firstBlock.x());
    const int top = std::max(0, view.firstBlock.y());
    const int right = std::min<int>(map.MapWidth, view.firstBlock.x() +
                                                      (view.areaPixels.width() + side - 1) / side);
    const int bottom = std::min<int>(
        map.MapHeight, view.firstBlock.y() + (view.areaPixels.height() + side - 1) / side);
    const auto add = [&](int x, int y) {
        const qx::FunctionReference reference =
            qx::functionReference(map.block(x, y), {x, y}, map.MapWidth, map.MapHeight);
        if (reference.kind != qx::FunctionReference::Kind::None)
            addReferenceShapes(shapes, reference, {x, y}, view);
    };
    if (all) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                add(x, y);
    } else if (pointer && pointer->x >= left && pointer->x < right && pointer->y >= top &&
               pointer->y < bottom) {
        add(pointer->x, pointer->y);
    }
    return shapes;
}

QRect bounds(const ReferenceShapes& shapes) {
    QRect result;
    for (const ReferenceLine& l : shapes.lines)
        result |=
            QRect(QPoint(std::min(l.line.x1(), l.line.x2()), std::min(l.line.y1(), l.line.y2())),
                  QPoint(std::max(l.line.x1(), l.line.x2()), std::max(l.line.y1(), l.line.y2())));
    for (const ReferenceBox& b : shapes.boxes)
        result |= b.rect;
    return result;
}

namespace {

// Writes the pixels of line p1 to p2 that lie in rows top .. bottom - 1: along its longer
// axis one pixel a step, the other coordinate the exact line's rounded half away from zero,
// so that every band of rows gets the same pixels whichever band it is.
void rasterLine(QPoint p1, QPoint p2, QRgb colour, QRgb* bits, qsizetype stride, QSize size,
                int top, int bottom) {
    const int dx = p2.x() - p1.x();
    const int dy = p2.y() - p1.y();
    const bool rows = std::abs(dy) >= std::abs(dx); // one row a step
    const int n = std::max(std::abs(dx), std::abs(dy));
    const int major0 = rows ? p1.y() : p1.x();
    const int minor0 = rows ? p1.x() : p1.y();
    const int majorStep = (rows ? dy : dx) >= 0 ? 1 : -1;
    const int minorD = rows ? dx : dy;
    const int minorStep = minorD >= 0 ? 1 : -1;
    const qint64 d = std::abs(minorD);
    // The steps whose pixel may lie in the band and the picture.
    int first = 0;
    int last = n;
    const auto keep = [&](int lowest, int highest, int origin, int step, double perUnit) {
        const double a = step > 0 ? lowest - origin : origin - highest;
        const double b = step > 0 ? highest - origin : origin - lowest;
        first = std::max(first, static_cast<int>(std::floor((a - 1) * perUnit)));
        last = std::min(last, static_cast<int>(std::ceil((b + 1) * perUnit)));
    };
    const int width = size.width();
    if (rows) {
        keep(top, bottom - 1, major0, majorStep, 1);
        if (d > 0)
            keep(0, width - 1, minor0, minorStep, double(n) / double(d));
        else if (minor0 < 0 || minor0 >= width)
            return;
    } else {
        keep(0, width - 1, major0, majorStep, 1);
        if (d > 0)
            keep(top, bottom - 1, minor0, minorStep, double(n) / double(d));
        else if (minor0 < top || minor0 >= bottom)
            return;
    }
    if (first > last || n == 0) {
        if (n == 0 && p1.x() >= 0 && p1.x() < width && p1.y() >= top && p1.y() < bottom)
            bits[p1.y() * stride + p1.x()] = colour;
        return;
    }
    // minor offset = (2 k d + n) div 2n, kept as quotient and remainder from step `first`.
    const qint64 twoN = 2 * qint64{n};
    const qint64 start = 2 * qint64{first} * d + n;
    qint64 q = start / twoN;
    qint64 r = start % twoN;
    for (int k = first; k <= last; ++k) {
        const int major = major0 + majorStep * k;
        const int minor = minor0 + minorStep * static_cast<int>(q);
        const int x = rows ? minor : major;
        const int y = rows ? major : minor;
        if (x >= 0 && x < width && y >= top && y < bottom)
            bits[y * stride + x] = colour;
        r += 2 * d;
        if (r >= twoN) {
            r -= twoN;
            ++q;
        }
    }
}

// Rows a band of the overlay gets at least: a few lines are drawn on one thread.
constexpr int LeastBandRows = 64;
constexpr std::size_t LeastBandedLines = 2000;

} // namespace

QImage render(const ReferenceShapes& shapes, const QRect& region) {
    const QSize size = region.size();
    const QPoint o = region.topLeft();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (shapes.empty() || image.isNull())
        return image;
    auto* const bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype{sizeof(QRgb)};
    const auto draw = [&](int first, int count) {
        const int top = first;
        const int bottom = first + count;
        for (const ReferenceBox& b : shapes.boxes) {
            const QRect r = b.rect.translated(-o);
            const QRgb c = colourOf(b.colour);
            rasterLine(r.topLeft(), r.topRight(), c, bits, stride, size, top, bottom);
            rasterLine(r.bottomLeft(), r.bottomRight(), c, bits, stride, size, top, bottom);
            rasterLine(r.topLeft(), r.bottomLeft(), c, bits, stride, size, top, bottom);
            rasterLine(r.topRight(), r.bottomRight(), c, bits, stride, size, top, bottom);
        }
        // The arrows over the outlines: a move's arrow runs along its stretch.
        for (const ReferenceLine& l : shapes.lines)
            rasterLine(l.line.p1() - o, l.line.p2() - o, colourOf(l.colour), bits, stride, size,
                       top, bottom);
    };
    const bool many = shapes.lines.size() + shapes.boxes.size() >= LeastBandedLines;
    ParallelBands::run(size.height(), many ? LeastBandRows : size.height(), draw);
    return image;
}

} // namespace referenceoverlay
