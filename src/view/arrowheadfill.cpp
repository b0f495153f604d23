#include "view/arrowheadfill.h"

#include <algorithm>
#include <span>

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

void ArrowheadFill::toggle(const std::array<QPointF, 3>& corners, QRgb colour) {
    std::array<Vector, 3> v;
    for (std::size_t k = 0; k < 3; ++k)
        v[k] = {toSixtyFourths(corners[k].x()), toSixtyFourths(corners[k].y())};
    lineCount_ = 0;
    for (std::size_t k = 0; k < 3; ++k)
        addEdge(v[k], v[(k + 1) % 3]);
    if (lineCount_ == 0)
        return;
    const std::span<const Line> lines(lines_.data(), lineCount_);
    int top = lines.front().top;
    int bottom = lines.front().bottom;
    for (const Line& line : lines) {
        top = std::min(top, line.top);
        bottom = std::max(bottom, line.bottom);
    }
    top = std::max(top, rect_.top());
    bottom = std::min(bottom, rect_.bottom());
    std::array<int, 3> crossings;
    for (int y = top; y <= bottom; ++y) {
        std::size_t count = 0;
        for (const Line& line : lines)
            if (line.top <= y && y <= line.bottom)
                crossings[count++] = toPixel(line.x + line.step * (y - line.top));
        for (std::size_t k = 1; k < count; ++k)
            for (std::size_t j = k; j > 0 && crossings[j] < crossings[j - 1]; --j)
                std::swap(crossings[j], crossings[j - 1]);
        // Odd-even: from each crossing to the next, every second stretch is inside.
        for (std::size_t k = 0; k + 1 < count; k += 2)
            toggleSpan(y, crossings[k], crossings[k + 1], colour);
    }
}

// An edge's rows are those whose centres lie from its upper end (included, half a pixel
// rounded up) to its lower end (the half rounded down): two edges that meet share no row.
// The painter puts the parts of an edge beyond the sides of its clip on those sides; inside
// them no pixel changes by it, and pixels outside are not laid over, so that is left out.
void ArrowheadFill::addEdge(Vector a, Vector b) {
    if (a.y > b.y)
        std::swap(a, b);
    const int top = static_cast<int>((a.y + 32) >> 6);
    const int bottom = static_cast<int>((b.y - 32) >> 6);
    if (top > bottom)
        return;
    const std::int64_t start = Half + toFixed(a.x);
    if (b.x == a.x) {
        lines_[lineCount_++] = {start, 0, top, bottom};
        return;
    }
    const double slope = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
    const auto step = static_cast<std::int64_t>(slope * One);
    lines_[lineCount_++] = {start + times(step, top * One + Half - toFixed(a.y)), step, top,
                            bottom};
}

void ArrowheadFill::toggleSpan(int y, int from, int to, QRgb colour) {
    from = std::max(from, rect_.left());
    to = std::min(to, rect_.right() + 1);
    QRgb* row = pixels_ + (y - rect_.top()) * stride_ - rect_.left();
    for (int x = from; x < to; ++x)
        row[x] ^= colour;
}
