#pragma once

#include <QImage>

// The renderer writes 0xAARRGGBB words straight into an image's pixels: the 32-bit formats
// take them as they are.
inline bool isPixelFormat(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

// A target of another format is converted once, before drawing.
inline void prepareTarget(QImage& target) {
    if (!target.isNull() && !isPixelFormat(target))
        target = target.convertToFormat(QImage::Format_RGB32);
}
