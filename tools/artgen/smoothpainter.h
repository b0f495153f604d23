#pragma once

#include "canvas.h"

#include <cstdint>
#include <functional>

namespace qx::art {

// Coordinates in sixteenths of a pixel.
using Inside = std::function<bool(std::int64_t x, std::int64_t y)>;

struct Box {
    std::int64_t x0, y0, x1, y1;
};

// Paints shapes with smooth edges onto a clear square picture for the program's icons.
// Edges are smoothed by counting 4 x 4 samples per pixel in integers: the result is the
// same on every machine.
class SmoothPainter {
public:
    explicit SmoothPainter(int size);

    // Design coordinates run from 0 to 256 across the icon; they land on whole pixels.
    std::int64_t px(int design) const {
        return static_cast<std::int64_t>((design * size_ + 128) / 256) * 16;
    }
    // Lengths that should stay at least one pixel at small sizes.
    std::int64_t len(int design) const;

    void roundRect(Box b, std::int64_t r, QRgb colour);
    void ellipse(Box b, QRgb colour);
    // Any shape within `b`: the samples for which `inside` holds.
    void paint(Box b, QRgb colour, const Inside& inside);
    // Lays `picture` over the painted pixels at (x, y), whole pixels, by its alpha.
    void place(const Canvas& picture, int x, int y);

    Canvas result() const { return canvas_; }

private:
    // Source-over in integers with straight alpha: `covered` of 16 samples.
    void blend(int x, int y, QRgb colour, int covered);

    Canvas canvas_;
    int size_;
};

} // namespace qx::art
