#pragma once

#include "base/expected.h"

#include <QByteArray>
#include <QImage>
#include <functional>

namespace qxm {

// Encodes a rendered map, enlarged `scale` times without smoothing, as PNG, quickly: a
// 255 x 255 map is 16 million pixels before enlarging. The block pictures use few
// colours, so a picture of at most 256 colours is written with a palette, one byte a
// pixel, which takes a fraction of the time of 24-bit pixels; others are written as
// 24-bit RGB. Both are lossless. zlib's fastest level is used.
qx::Expected<QByteArray> encodePng(const QImage& image, int scale);

// Encodes a picture of `size` exactly as encodePng(picture, 1) would, the picture handed
// out in bands of whole rows: band(top) returns the rows from `top` on, at least one and
// none past the bottom (a null image when it cannot be drawn). For pictures too large to
// hold whole in 32-bit pixels; a band may be asked for twice.
qx::Expected<QByteArray> encodePngInBands(QSize size, const std::function<QImage(int top)>& band);

// Encodes `image` as it is, transparency included, at zlib's fastest level.
qx::Expected<QByteArray> encodePngAsIs(const QImage& image);

// The picture with a palette when it has at most 256 colours, else a null image.
QImage toPaletteImage(const QImage& image);

// Each pixel made a `factor` x `factor` square, for images of whole bytes a pixel.
// QImage::scaled does the same far more slowly on large pictures.
QImage enlarged(const QImage& image, int factor);

} // namespace qxm
