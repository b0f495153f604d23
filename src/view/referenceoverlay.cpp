#include "view/referenceoverlay.h"

#include "document/mapdocument.h"
#include "render/parallelbands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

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

namespace {

// Blocks a band of the search for shapes has: a view of a thousand blocks is searched on
// one thread.
constexpr int BandBlocks = 1024;

} // namespace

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
    const auto add = [&](ReferenceShapes& to, int x, int y) {
        const qx::FunctionReference reference =
            qx::functionReference(map.block(x, y), {x, y}, map.MapWidth, map.MapHeight);
        if (reference.kind != qx::FunctionReference::Kind::None)
            addReferenceShapes(to, reference, {x, y}, view);
    };
    if (all && right > left && bottom > top) {
        // Bands of rows of blocks shared out over the cores, each with shapes of its own,
        // joined in the order of the rows: where lines cross, the later one is on top.
        const int rows = bottom - top;
        std::vector<ReferenceShapes> bands(static_cast<std::size_t>(rows));
        const int bandRows = (BandBlocks + (right - left) - 1) / (right - left);
        ParallelBands::runShared(rows, bandRows, [&](int first, int count) {
            ReferenceShapes& band = bands[static_cast<std::size_t>(first)];
            for (int y = top + first; y < top + first + count; ++y)
                for (int x = left; x < right; ++x)
                    add(band, x, y);
        });
        std::size_t lines = 0;
        std::size_t boxes = 0;
        for (const ReferenceShapes& band : bands)
            lines += band.lines.size(), boxes += band.boxes.size();
        shapes.lines.reserve(lines);
        shapes.boxes.reserve(boxes);
        for (const ReferenceShapes& band : bands)
            shapes.append(band);
    } else if (!all && pointer && pointer->x >= left && pointer->x < right && pointer->y >= top &&
               pointer->y < bottom) {
        add(shapes, pointer->x, pointer->y);
    }
    return shapes;
}

namespace {

// a / b rounded down and up, for b > 0.
qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((b - 1 - a) / b);
}
qint64 ceilDiv(qint64 a, qint64 b) {
    return -floorDiv(-a, b);
}

// A band's pixels are drawn as colour numbers, a byte each (0 for none, the colour's
// ReferenceColour + 1 otherwise), into a buffer of the band's own, then turned into the
// image's pixels: a band of bytes stays in the core's first cache while its lines cross it
// in every direction, where its 32-bit pixels would not.
using Ink = std::uint8_t;

Ink inkOf(ReferenceColour colour) {
    return static_cast<Ink>(static_cast<int>(colour) + 1);
}

// The pixels of the image's rows top .. bottom - 1, `width` pixels each.
struct Band {
    Ink* bits; // row `top`
    qsizetype stride;
    int width;
    int top;
    int bottom;
};

// A line of at most this many steps has its minor offset, (2 k d + n) div 2n at step k of
// n, exactly as the whole part of k d / n + 1/2 in 32.32 fixed point with the step d / n
// rounded up: the error, under k / 2^32, stays below the 1 / 2n that a fraction of that
// offset lies away from the next whole number while 2 n^2 < 2^32.
constexpr qint64 MostFixedPointSteps = 46340;

// Writes `count` pixels from `pixel`, `majorMove` apart, each moved `minorMove` times the
// minor offset of its step, from step `first` of n on.
void stepFixedPoint(Ink* pixel, qsizetype majorMove, qsizetype minorMove, qint64 count,
                    qint64 first, qint64 d, qint64 n, Ink colour) {
    const auto step = static_cast<quint64>(ceilDiv(d << 32, n));
    quint64 offset = static_cast<quint64>(first) * step + (quint64{1} << 31);
    // The offset is the only value carried from one step to the next, one addition long.
    for (qint64 k = 0; k < count; ++k) {
        pixel[minorMove * static_cast<qsizetype>(offset >> 32)] = colour;
        pixel += majorMove;
        offset += step;
    }
}

// The same in whole numbers, for lines of any length: the offset as quotient and remainder.
void stepExact(Ink* pixel, qsizetype majorMove, qsizetype minorMove, qint64 count, qint64 first,
               qint64 d, qint64 n, Ink colour) {
    const qint64 twoN = 2 * n;
    const qint64 start = 2 * first * d + n;
    qint64 r = start % twoN;
    pixel += minorMove * static_cast<qsizetype>(start / twoN);
    for (qint64 k = 0; k < count; ++k) {
        *pixel = colour;
        r += 2 * d;
        const qsizetype carry = -static_cast<qsizetype>(r >= twoN); // all ones or none
        r -= twoN & carry;
        pixel += majorMove + (minorMove & carry);
    }
}

// Lines of at most this many steps, most of them the arrowheads' strokes, are stepped
// whole with each pixel tested: finding their steps in the band would cost more.
constexpr int MostShortSteps = 16;

// The pixels of a short line in the band, as rasterLine() draws them.
void rasterShortLine(QPoint p1, int dx, int dy, int n, Ink colour, const Band& band) {
    const bool rows = std::abs(dy) >= std::abs(dx);
    const QPoint xStep(dx >= 0 ? 1 : -1, 0);
    const QPoint yStep(0, dy >= 0 ? 1 : -1);
    const QPoint majorStep = rows ? yStep : xStep;
    const QPoint minorStep = rows ? xStep : yStep;
    const int d = rows ? std::abs(dx) : std::abs(dy);
    QPoint p = p1;
    int r = n; // the offset's remainder, 2 k d + n less 2n times the offset
    for (int k = 0; k <= n; ++k) {
        if (p.x() >= 0 && p.x() < band.width && p.y() >= band.top && p.y() < band.bottom)
            band.bits[(p.y() - band.top) * band.stride + p.x()] = colour;
        p += majorStep;
        r += 2 * d;
        if (r >= 2 * n) {
            r -= 2 * n;
            p += minorStep;
        }
    }
}

// Writes the pixels of line p1 to p2 that lie in the band: along its longer axis one pixel
// a step, the other coordinate the exact line's rounded half away from zero, so that every
// band of rows gets the same pixels whichever band it is. The steps whose pixels lie in
// the band are found first, in whole numbers; the loop then only steps a pointer.
void rasterLine(QPoint p1, QPoint p2, Ink colour, const Band& band) {
    const int dx = p2.x() - p1.x();
    const int dy = p2.y() - p1.y();
    if (std::max(std::abs(dx), std::abs(dy)) <= MostShortSteps) {
        rasterShortLine(p1, dx, dy, std::max(std::abs(dx), std::abs(dy)), colour, band);
        return;
    }
    const bool rows = std::abs(dy) >= std::abs(dx); // one row a step
    const qint64 n = std::max(std::abs(dx), std::abs(dy));
    const int major0 = rows ? p1.y() : p1.x();
    const int minor0 = rows ? p1.x() : p1.y();
    const int majorStep = (rows ? dy : dx) >= 0 ? 1 : -1;
    const int minorD = rows ? dx : dy;
    const int minorStep = minorD >= 0 ? 1 : -1;
    const qint64 d = std::abs(minorD);
    const int majorLow = rows ? band.top : 0;
    const int majorHigh = rows ? band.bottom - 1 : band.width - 1;
    const int minorLow = rows ? 0 : band.top;
    const int minorHigh = rows ? band.width - 1 : band.bottom - 1;
    // Step k's pixel: major0 + majorStep k, and minor0 + minorStep m(k) with the offset
    // m(k) = (2 k d + n) div 2n, 0 to d. The steps whose major coordinate lies in the band:
    qint64 first = majorStep > 0 ? majorLow - major0 : major0 - majorHigh;
    qint64 last = majorStep > 0 ? majorHigh - major0 : major0 - majorLow;
    first = std::max<qint64>(first, 0);
    last = std::min(last, n);
    // and those whose offset lies in lowest .. highest.
    const qint64 lowest = minorStep > 0 ? minorLow - minor0 : minor0 - minorHigh;
    const qint64 highest = minorStep > 0 ? minorHigh - minor0 : minor0 - minorLow;
    if (lowest > d || highest < 0)
        return;
    if (lowest > 0 || highest < d) {
        // m(k) >= lowest when 2 k d >= 2 n lowest - n; m(k) <= highest when
        // 2 k d < 2 n highest + n. (d > 0 here: with d = 0 the offset is 0 throughout.)
        first = std::max(first, ceilDiv(2 * n * lowest - n, 2 * d));
        last = std::min(last, floorDiv(2 * n * highest + n - 1, 2 * d));
    }
    if (first > last)
        return;
    const int major = major0 + majorStep * static_cast<int>(first);
    Ink* const pixel = band.bits + (rows ? qsizetype{major - band.top} * band.stride + minor0
                                         : qsizetype{minor0 - band.top} * band.stride + major);
    const qsizetype majorMove = rows ? majorStep * band.stride : majorStep;
    const qsizetype minorMove = rows ? minorStep : minorStep * band.stride;
    const qint64 count = last - first + 1;
    if (n == 0)
        *pixel = colour;
    else if (n <= MostFixedPointSteps)
        stepFixedPoint(pixel, majorMove, minorMove, count, first, d, n, colour);
    else
        stepExact(pixel, majorMove, minorMove, count, first, d, n, colour);
}

// Rows a band of the overlay has (a band of colour numbers of the whole map at 25 % is
// 49 KB); a few lines are drawn on one thread.
constexpr int OverlayBandRows = 48;
constexpr std::size_t LeastBandedLines = 2000;

// The lines of one stretch of the list that meet each band of rows, in the list's order:
// band b's are index[start[b]] .. index[start[b + 1] - 1].
struct LineBins {
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> index;
};

// Bins lines from .. to - 1 of `lines`, in image rows from `top`, to bands of `bandRows`.
LineBins binLines(const std::vector<ReferenceLine>& lines, std::size_t from, std::size_t to,
                  int top, int bandRows, int bands) {
    const auto bandOf = [&](int y) { return std::clamp((y - top) / bandRows, 0, bands - 1); };
    const auto reach = [&](const QLine& l) {
        return std::pair(bandOf(std::min(l.y1(), l.y2())), bandOf(std::max(l.y1(), l.y2())));
    };
    LineBins bins;
    bins.start.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (std::size_t i = from; i < to; ++i) {
        const auto [first, last] = reach(lines[i].line);
        for (int b = first; b <= last; ++b)
            ++bins.start[static_cast<std::size_t>(b) + 1];
    }
    for (std::size_t b = 1; b < bins.start.size(); ++b)
        bins.start[b] += bins.start[b - 1];
    bins.index.resize(bins.start.back());
    std::vector<std::uint32_t> next(bins.start.begin(), bins.start.end() - 1);
    for (std::size_t i = from; i < to; ++i) {
        const auto [first, last] = reach(lines[i].line);
        for (int b = first; b <= last; ++b)
            bins.index[next[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(i);
    }
    return bins;
}

// Draws the shapes' pixels that lie in band `b` of the bins; `o` is the image's top left.
void drawBand(const ReferenceShapes& shapes, const std::vector<LineBins>& bins, std::size_t b,
              QPoint o, const Band& band) {
    for (const ReferenceBox& box : shapes.boxes) {
        const QRect r = box.rect.translated(-o);
        if (r.bottom() < band.top || r.top() >= band.bottom)
            continue;
        const Ink c = inkOf(box.colour);
        rasterLine(r.topLeft(), r.topRight(), c, band);
        rasterLine(r.bottomLeft(), r.bottomRight(), c, band);
        rasterLine(r.topLeft(), r.bottomLeft(), c, band);
        rasterLine(r.topRight(), r.bottomRight(), c, band);
    }
    // The arrows over the outlines: a move's arrow runs along its stretch.
    for (const LineBins& stretch : bins)
        for (std::uint32_t k = stretch.start[b]; k < stretch.start[b + 1]; ++k) {
            const ReferenceLine& l = shapes.lines[stretch.index[k]];
            rasterLine(l.line.p1() - o, l.line.p2() - o, inkOf(l.colour), band);
        }
}

// Lines binned on one thread at a time.
constexpr std::size_t BinnedLines = 8192;

} // namespace

// Each band of rows visits only the lines that meet it: the lines are binned to the bands
// first, a stretch of the list a thread, and each band draws its bins in the list's order
// as colour numbers, then writes its rows of the image.
QImage render(const ReferenceShapes& shapes, const QRect& region) {
    const QSize size = region.size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    auto* const bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype{sizeof(QRgb)};
    const bool many = shapes.lines.size() + shapes.boxes.size() >= LeastBandedLines;
    const int bandRows = many ? OverlayBandRows : size.height();
    const int bands = (size.height() + bandRows - 1) / bandRows;
    const std::size_t lines = shapes.lines.size();
    std::vector<LineBins> bins((lines + BinnedLines - 1) / BinnedLines);
    ParallelBands::runShared(static_cast<int>(bins.size()), 1, [&](int first, int count) {
        for (int s = first; s < first + count; ++s) {
            const std::size_t from = static_cast<std::size_t>(s) * BinnedLines;
            bins[static_cast<std::size_t>(s)] =
                binLines(shapes.lines, from, std::min(lines, from + BinnedLines), region.top(),
                         bandRows, bands);
        }
    });
    // The image's pixel for each colour number.
    std::array<QRgb, 8> pixelOf{};
    for (const ReferenceColour c :
         {ReferenceColour::Teleport, ReferenceColour::CopyIcon, ReferenceColour::Nearby,
          ReferenceColour::Area, ReferenceColour::Move, ReferenceColour::Outside})
        pixelOf[inkOf(c)] = colourOf(c);
    const int width = size.width();
    const auto draw = [&](int first, int count) {
        thread_local std::vector<Ink> inks;
        for (int b = first / bandRows; b * bandRows < first + count; ++b) {
            const int top = std::max(first, b * bandRows);
            const int bottom = std::min(first + count, (b + 1) * bandRows);
            inks.assign(static_cast<std::size_t>(bottom - top) * width, 0);
            drawBand(shapes, bins, static_cast<std::size_t>(b), region.topLeft(),
                     {inks.data(), width, width, top, bottom});
            const Ink* in = inks.data();
            for (int y = top; y < bottom; ++y, in += width) {
                QRgb* out = bits + y * stride;
                for (int x = 0; x < width; ++x)
                    out[x] = pixelOf[in[x]];
            }
        }
    };
    ParallelBands::runShared(size.height(), bandRows, draw);
    return image;
}

} // namespace referenceoverlay
