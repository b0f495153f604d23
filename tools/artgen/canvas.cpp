#include "canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qx::art {

Canvas::Canvas(int width, int height, QRgb fill) : image_(width, height, QImage::Format_ARGB32) {
    image_.fill(fill);
}

Canvas::Canvas(QImage image) : image_(std::move(image)) {
    image_ = image_.convertToFormat(QImage::Format_ARGB32);
}

QRgb Canvas::at(int x, int y) const {
    return image_.pixel(std::clamp(x, 0, width() - 1), std::clamp(y, 0, height() - 1));
}

QRgb Canvas::wrapped(int x, int y) const {
    const int wx = ((x % width()) + width()) % width();
    const int wy = ((y % height()) + height()) % height();
    return image_.pixel(wx, wy);
}

void Canvas::set(int x, int y, QRgb colour) {
    if (contains(x, y))
        image_.setPixel(x, y, colour);
}

void Canvas::fill(QRgb colour) {
    image_.fill(colour);
}

void Canvas::fillRect(int x, int y, int w, int h, QRgb colour) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            set(xx, yy, colour);
}

void Canvas::frame(int x, int y, int w, int h, QRgb colour) {
    hline(x, x + w - 1, y, colour);
    hline(x, x + w - 1, y + h - 1, colour);
    vline(x, y, y + h - 1, colour);
    vline(x + w - 1, y, y + h - 1, colour);
}

void Canvas::hline(int x0, int x1, int y, QRgb colour) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        set(x, y, colour);
}

void Canvas::vline(int x, int y0, int y1, QRgb colour) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        set(x, y, colour);
}

void Canvas::line(int x0, int y0, int x1, int y1, QRgb colour) {
    // Bresenham: exact and the same on every platform.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::fillEllipse(int x, int y, int w, int h, QRgb colour) {
    // Pixel centre (px + 1/2, py + 1/2) against the ellipse, all in doubled coordinates
    // so that the test stays in integers.
    const long long cx = 2LL * x + w, cy = 2LL * y + h;
    const long long rx = w, ry = h;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const long long dx = 2LL * px + 1 - cx, dy = 2LL * py + 1 - cy;
            if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry)
                set(px, py, colour);
        }
}

void Canvas::blit(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx)
            set(x + sx, y + sy, source.image_.pixel(sx, sy));
}

void Canvas::replace(QRgb from, QRgb to) {
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (image_.pixel(x, y) == from)
                image_.setPixel(x, y, to);
}

} // namespace qx::art
