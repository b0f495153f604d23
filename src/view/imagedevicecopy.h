#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>

// Copies rectangles of an image to where a painter paints. When the painter paints on an
// image that takes the view's pixels as they are (the window's backing store on X11 and
// offscreen), one device pixel a logical pixel and only moved, the pixels are written
// straight into that image, in bands on several cores, inside the region Qt lets the
// widget paint; otherwise the painter draws them (docs/performance.md tells what that
// saves).
class ImageDeviceCopy {
public:
    explicit ImageDeviceCopy(QPainter& painter);

    // Source pixels `sourceRect` of `source` (a 32-bit image) to painter position `to`.
    void copy(QPoint to, const QImage& source, const QRect& sourceRect);

    // Whether the pixels go straight into the painter's image.
    bool direct() const { return device_ != nullptr; }

private:
    void copyRect(const QRect& deviceRect, const QImage& source, QPoint sourceTopLeft);

    QPainter& painter_;
    QImage* device_ = nullptr;
    QPoint offset_;
    QRegion allowed_;
};
