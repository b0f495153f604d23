#include "smoothpainter.h"

#include "layer.h"

#include <algorithm>

namespace qx::art {

SmoothPainter::SmoothPainter(int size) : canvas_(size, size, Clear), size_(size) {}

std::int64_t SmoothPainter::len(int design) const {
    return std::max<std::int64_t>(16, px(design));
}

void SmoothPainter::roundRect(Box b, std::int64_t r, QRgb colour) {
    paint(b, colour, [=](std::int64_t x, std::int64_t y) {
        const std::int64_t dx = std::max({b.x0 + r - x, std::int64_t{0}, x - (b.x1 - r)});
        const std::int64_t dy = std::max({b.y0 + r - y, std::int64_t{0}, y - (b.y1 - r)});
        return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1 && dx * dx + dy * dy <= r * r;
    });
}

void SmoothPainter::ellipse(Box b, QRgb colour) {
    const std::int64_t cx2 = b.x0 + b.x1, cy2 = b.y0 + b.y1;
    const std::int64_t rx = b.x1 - b.x0, ry = b.y1 - b.y0;
    paint(b, colour, [=](std::int64_t x, std::int64_t y) {
        const std::int64_t dx = 2 * x - cx2, dy = 2 * y - cy2;
        return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
    });
}

void SmoothPainter::paint(Box b, QRgb colour, const Inside& inside) {
    const int x0 = std::max<int>(0, static_cast<int>(b.x0 / 16)),
              y0 = std::max<int>(0, static_cast<int>(b.y0 / 16));
    const int x1 = std::min<int>(size_ - 1, static_cast<int>(b.x1 / 16)),
              y1 = std::min<int>(size_ - 1, static_cast<int>(b.y1 / 16));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    covered += inside(x * 16 + sx * 4 + 2, y * 16 + sy * 4 + 2) ? 1 : 0;
            if (covered > 0)
                blend(x, y, colour, covered);
        }
}

void SmoothPainter::place(const Canvas& picture, int x, int y) {
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb p = picture.at(px, py);
            // Alpha in sixteenths, as the painter counts coverage.
            const int covered = (qAlpha(p) * 16 + 127) / 255;
            if (covered > 0 && canvas_.contains(x + px, y + py))
                blend(x + px, y + py, p | 0xff000000u, covered);
        }
}

void SmoothPainter::blend(int x, int y, QRgb colour, int covered) {
    const QRgb under = canvas_.at(x, y);
    const int sa = 255 * covered / 16, da = qAlpha(under);
    const int oa = sa + da * (255 - sa) / 255;
    if (oa == 0)
        return;
    const auto channel = [&](int s, int d) { return (s * sa + d * da * (255 - sa) / 255) / oa; };
    canvas_.set(x, y,
                qRgba(channel(qRed(colour), qRed(under)), channel(qGreen(colour), qGreen(under)),
                      channel(qBlue(colour), qBlue(under)), oa));
}

} // namespace qx::art
