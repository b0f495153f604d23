#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <functional>
#include <span>
#include <vector>

// Copies rectangles of an image to where a painter paints. When the painter paints on an
// image that takes the view's pixels as they are (the window's backing store on X11 and
// offscreen), one device pixel a logical pixel and only moved, the pixels are written
// straight into that image, in bands on several cores, inside the region Qt lets the
// widget paint; otherwise the painter draws them (docs/performance.md tells what that
// saves).
//
// Qt does not promise that a widget's painter paints on an image, so every copy checks
// what it relies on at that moment: a raster engine painting on a QImage of a 32-bit
// format at one device pixel a pixel, a painter that only moves pixels (no clip, no scale,
// full opacity, a composition that copies an opaque picture), and an opaque source of one
// pixel a pixel. Where any of it does not hold, the painter draws.
class ImageDeviceCopy {
public:
    explicit ImageDeviceCopy(QPainter& painter);

    // A change made to each row of pixels that a copy writes straight into the painter's
    // image, right after the row is written, while it is in the cache: `out` the row's
    // pixels there, `in` the same pixels of the source, `from` the source position of the
    // first of them, `count` pixels. Called on several threads at once for a large copy.
    using RowEdit = std::function<void(QRgb* out, const QRgb* in, QPoint from, int count)>;

    // Source pixels `sourceRect` of `source` (a 32-bit image) to painter position `to`,
    // each row changed by `edit` when there is one. Returns whether they went straight into
    // the painter's image; when they did not, the painter drew them without the edit.
    bool copy(QPoint to, const QImage& source, const QRect& sourceRect,
              const RowEdit& edit = nullptr);

    // Several rectangles of one source at once, as copy() copies each: a large picture
    // made of several parts (the view's image with a ring offset) is shared out over the cores as
    // one.
    struct Part {
        QPoint to;
        QRect sourceRect;
    };
    bool copy(std::span<const Part> parts, const QImage& source, const RowEdit& edit = nullptr);

    // Whether a copy of an opaque picture of one pixel a pixel would now go straight into
    // the painter's image.
    bool direct() const;

private:
    // The painter's image and where painter position (0, 0) lies in it, when a copy of
    // `source` may go straight into it.
    struct Device {
        QImage* image = nullptr;
        QPoint offset;
    };
    Device device(const QImage& source) const;
    const QRegion& allowedIn(const Device& device);
    // A rectangle of the device and the source position of its top-left pixel.
    struct DeviceRect {
        QRect device;
        QPoint source;
    };
    void copyRects(QImage& device, const QImage& source, const RowEdit& edit) const;

    QPainter& painter_;
    // The region Qt lets the widget paint, worked out once for the engine and image it was
    // read from: an engine's system clip stays as it is while it paints.
    const QPaintEngine* allowedEngine_ = nullptr;
    const QImage* allowedDevice_ = nullptr;
    QRegion allowed_;
    std::vector<DeviceRect> rects_;
};
