#include "view/arrowheadfill.h"

#include <algorithm>

namespace {

constexpr std::int64_t One = 1 << 16; // a pixel in the rows' fixed point
constexpr std::int64_t Half = One / 2;

// A corner in 1/64 pixel, rounded half away from zero as the painter rounds it (as
// std::round, without its call: the part cut off by the conversion is exact).
std::int64_t toSixtyFourths(double v) {
    const double scaled = v * 64;
    const auto whole = static_cast<std::int64_t>(scaled);
    const double rest = scaled - static_cast<double>(whole);
    return whole + (rest >= 0.5) - (rest <= -0.5);
}

// 1/64 pixel to 1/65536 pixel.
std::int64_t toFixed(std::int64_t sixtyFourths) {
    return sixtyFourths * (1 << 10);
}

// Fixed point product, rounded down.
std::int64_t times(std::int64_t a, std::int64_t b) {
    return (a * b) >> 16;
}

int toPixel(std::int64_t fixed) {
    return static_cast<int>(fixed >> 16);
}

} // namespace

ArrowheadFill::ArrowheadFill(QRgb* pixels, qsizetype stride, const QRect& rect)
    : pixels_(pixels), stride_(stride), rect_(rect) {}

// With the corners in order from the top, the edge from the first to the last crosses
// every row of the triangle, the two others share those rows between them, one crossing
// each row: the row's pixels from one crossing to the other are the triangle's.
void ArrowheadFill::fill(const std::array<QPointF, 3>& corners, QRgb colour) {
    std::array<Vector, 3> v;
    for (std::size_t k = 0; k < 3; ++k)
        v[k] = {toSixtyFourths(corners[k].x()), toSixtyFourths(corners[k].y())};
    if (v[1].y < v[0].y)
        std::swap(v[0], v[1]);
    if (v[2].y < v[1].y)
        std::swap(v[1], v[2]);
    if (v[1].y < v[0].y)
        std::swap(v[0], v[1]);
    const Line all = lineOf(v[0], v[2]);
    const Line upper = lineOf(v[0], v[1]);
    const Line lower = lineOf(v[1], v[2]);
    const int top = std::max(all.top, rect_.top());
    const int bottom = std::min(all.bottom, rect_.bottom());
    for (int y = top; y <= bottom; ++y) {
        const Line& other = y <= upper.bottom ? upper : lower;
        const int a = toPixel(all.x + all.step * (y - all.top));
        const int b = toPixel(other.x + other.step * (y - other.top));
        fillSpan(y, std::min(a, b), std::max(a, b), colour);
    }
}

// An edge's rows are those whose centres lie from its upper end (included, half a pixel
// rounded up) to its lower end (the half rounded down): two edges that meet share no row.
// The painter puts the parts of an edge beyond the sides of its clip on those sides; inside
// them no pixel changes by it, and pixels outside are not laid over, so that is left out.
ArrowheadFill::Line ArrowheadFill::lineOf(Vector a, Vector b) {
    const int top = static_cast<int>((a.y + 32) >> 6);
    const int bottom = static_cast<int>((b.y - 32) >> 6);
    const std::int64_t start = Half + toFixed(a.x);
    if (b.x == a.x || top > bottom)
        return {start, 0, top, bottom};
    const double slope = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
    const auto step = static_cast<std::int64_t>(slope * One);
    return {start + times(step, top * One + Half - toFixed(a.y)), step, top, bottom};
}

void ArrowheadFill::fillSpan(int y, int from, int to, QRgb colour) {
    from = std::max(from, rect_.left());
    to = std::min(to, rect_.right() + 1);
    QRgb* row = pixels_ + (y - rect_.top()) * stride_ - rect_.left();
    for (int x = from; x < to; ++x)
        row[x] = colour;
}
