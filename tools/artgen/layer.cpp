#include "layer.h"

namespace qx::art {

Canvas clearLayer(int width, int height) {
    return Canvas(width, height, Clear);
}

void overlay(Canvas& canvas, const Canvas& layer, int x, int y, QRgb outline) {
    const auto drawn = [&](int lx, int ly) {
        return layer.contains(lx, ly) && layer.at(lx, ly) != Clear;
    };
    for (int ly = -1; ly <= layer.height(); ++ly)
        for (int lx = -1; lx <= layer.width(); ++lx) {
            if (drawn(lx, ly))
                canvas.set(x + lx, y + ly, layer.at(lx, ly));
            else if (drawn(lx - 1, ly) || drawn(lx + 1, ly) || drawn(lx, ly - 1) ||
                     drawn(lx, ly + 1))
                canvas.set(x + lx, y + ly, outline);
        }
}

} // namespace qx::art
