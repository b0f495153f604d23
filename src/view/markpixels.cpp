#include "view/markpixels.h"

#include "render/painterdevice.h"
#include "render/parallelbands.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace {

// The device pixels the painter lets through: its device cut to the part of the window Qt
// asked to paint and to its clip. `exact` when the clip is one whole rectangle; otherwise
// `region` holds at least the pixels let through.
struct Allowed {
    QRegion region;
    bool exact;
};

Allowed allowedBy(QPainter& painter, QImage& device, int scale, QPoint offset) {
    Allowed allowed{PainterDevice{&device, scale, offset}.systemRegion(painter), true};
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        allowed.exact =
            clip.rectCount() == 1 && QRectF(clip.boundingRect()) == painter.clipBoundingRect();
        allowed.region &=
            QTransform::fromTranslate(offset.x(), offset.y()).scale(scale, scale).map(clip);
    }
    return allowed;
}

// The device's own pixels, where the marks' image may be laid over by hand: opaque pixels
// over what is there are the image's, see-through ones leave it, so laying over is a
// copy of the drawn pixels into the part the painter lets through. Only for a device of
// opaque pixels the painter does not share with another image, and a clip of whole
// rectangles.
struct DeviceTarget {
    QRgb* pixels;
    qsizetype stride;
    QRegion allowed;
};

std::optional<DeviceTarget> deviceTarget(QImage& device, const Allowed& allowed) {
    if ((device.format() != QImage::Format_RGB32 &&
         device.format() != QImage::Format_ARGB32_Premultiplied) ||
        !device.isDetached() || !allowed.exact)
        return std::nullopt;
    return DeviceTarget{reinterpret_cast<QRgb*>(device.bits()),
                        device.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)),
                        allowed.region};
}

void clear(const MarkPixels::Band& band) {
    for (int y = 0; y < band.rect.height(); ++y)
        std::memset(band.pixels + y * band.stride, 0,
                    static_cast<std::size_t>(band.rect.width()) * sizeof(QRgb));
}

void layOver(const MarkPixels::Band& band, const DeviceTarget& target) {
    for (const QRect& rect : target.allowed) {
        const QRect part = rect & band.rect;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const QRgb* from = band.pixels + (y - band.rect.top()) * band.stride +
                               (part.left() - band.rect.left());
            QRgb* to = target.pixels + y * target.stride + part.left();
            // Without a branch a pixel: drawn and see-through pixels take turns too often
            // for the processor to guess them.
            for (int x = 0; x < part.width(); ++x) {
                const QRgb drawn = 0u - QRgb(from[x] != 0);
                to[x] = (from[x] & drawn) | (to[x] & ~drawn);
            }
        }
    }
}

// Past this many marks the image is drawn in bands of rows at once, one a core.
constexpr std::size_t LeastBandedMarks = 4096;
constexpr int LeastBandRows = 64;

} // namespace

std::optional<MarkPixels> MarkPixels::of(QPainter& painter) {
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1)
        return std::nullopt;
    const std::optional<PainterDevice> painted = PainterDevice::of(painter);
    if (!painted)
        return std::nullopt;
    return MarkPixels(painted->scale, painted->offset, painted->image);
}

QRect MarkPixels::toPainter(const QRect& rect) const {
    const auto down = [this](int v, int from) {
        return static_cast<int>(std::floor(double(v - from) / scale_));
    };
    return QRect(QPoint(down(rect.left(), offset_.x()), down(rect.top(), offset_.y())),
                 QPoint(down(rect.right(), offset_.x()), down(rect.bottom(), offset_.y())));
}

// Where the painter's device is an image of plain 32-bit pixels under a clip of one whole
// rectangle (the view's window) and the part of the window being painted is one rectangle
// too (a full repaint), the marks are written straight into the device's pixels there;
// under a paint of several rectangles each band lays its pixels over the device's itself;
// otherwise one drawImage does.
void MarkPixels::draw(QPainter& painter, const QRect& bounds, std::size_t count,
                      const std::function<void(const Band&)>& fill) const {
    const Allowed allowed = allowedBy(painter, *device_, scale_, offset_);
    if (allowed.region.isEmpty())
        return;
    const std::optional<DeviceTarget> target = deviceTarget(*device_, allowed);
    const auto bandRows = [count](int rows) {
        return count < LeastBandedMarks ? rows : LeastBandRows;
    };
    if (target && target->allowed.rectCount() == 1) {
        const QRect onDevice = toDevice(bounds) & target->allowed.boundingRect();
        ParallelBands::run(
            onDevice.height(), bandRows(onDevice.height()), [&](int first, int rowCount) {
                const int top = onDevice.top() + first;
                fill(Band{target->pixels + top * target->stride + onDevice.left(), target->stride,
                          QRect(onDevice.left(), top, onDevice.width(), rowCount)});
            });
        return;
    }
    const QRect area = bounds & toPainter(allowed.region.boundingRect());
    if (area.isEmpty())
        return;
    QImage image(area.size() * scale_, QImage::Format_ARGB32_Premultiplied);
    QRgb* const pixels = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const QRect onDevice = toDevice(area);
    ParallelBands::run(image.height(), bandRows(image.height()), [&](int first, int rowCount) {
        const Band band{pixels + first * stride, stride,
                        QRect(onDevice.left(), onDevice.top() + first, onDevice.width(), rowCount)};
        clear(band);
        fill(band);
        if (target)
            layOver(band, *target);
    });
    if (!target) {
        image.setDevicePixelRatio(scale_);
        painter.drawImage(area.topLeft(), image);
    }
}
