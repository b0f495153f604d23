#include "render/imagedevicecopy.h"

#include "render/blockrenderer.h"
#include "render/painterdevice.h"
#include "render/parallelbands.h"
#include "render/pixeltarget.h"

#include <QPaintEngine>
#include <algorithm>
#include <cstring>

ImageDeviceCopy::ImageDeviceCopy(QPainter& painter) : painter_(painter) {}

namespace {

// The painter's state leaves an opaque picture's pixels as they are (PainterDevice tells
// whether it only moves them).
bool leavesPixels(const QPainter& painter) {
    if (painter.hasClipping() || painter.opacity() != 1.0)
        return false;
    const QPainter::CompositionMode mode = painter.compositionMode();
    return mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source;
}

} // namespace

ImageDeviceCopy::Device ImageDeviceCopy::device(const QImage& source) const {
    // A see-through picture is blended by the painter, one of another pixel ratio scaled.
    if (source.format() != QImage::Format_RGB32 || source.devicePixelRatio() != 1.0 ||
        !painter_.isActive() || !leavesPixels(painter_))
        return {};
    // One device pixel a pixel, moved by whole pixels.
    const std::optional<PainterDevice> painted = PainterDevice::of(painter_);
    if (!painted || painted->scale != 1)
        return {};
    QImage* image = painted->image;
    // A shared image would be copied by bits(), away from the pixels the painter and the
    // window use.
    if (!image->isDetached() || !isPixelFormat(*image) || image->devicePixelRatio() != 1.0)
        return {};
    return {image, painted->offset};
}

bool ImageDeviceCopy::direct() const {
    static const QImage Opaque(1, 1, QImage::Format_RGB32);
    return device(Opaque).image != nullptr;
}

// The system clip is the region Qt asked this widget to paint, in device pixels; a
// painter without one may paint the whole device.
const QRegion& ImageDeviceCopy::allowedIn(const Device& device) {
    const QPaintEngine* engine = painter_.paintEngine();
    if (engine != allowedEngine_ || device.image != allowedDevice_) {
        allowedEngine_ = engine;
        allowedDevice_ = device.image;
        allowed_ = PainterDevice{device.image, 1, device.offset}.systemRegion(painter_);
    }
    return allowed_;
}

bool ImageDeviceCopy::copy(QPoint to, const QImage& source, const QRect& sourceRect,
                           const RowEdit& edit) {
    const Part part{to, sourceRect};
    return copy(std::span(&part, 1), source, edit);
}

bool ImageDeviceCopy::copy(std::span<const Part> parts, const QImage& source, const RowEdit& edit) {
    const Device target = device(source);
    if (!target.image) {
        for (const Part& part : parts)
            painter_.drawImage(part.to, source, part.sourceRect);
        return false;
    }
    const QRegion& allowed = allowedIn(target);
    rects_.clear();
    for (const Part& part : parts) {
        const QRect wanted = part.sourceRect & source.rect();
        const QPoint shift = part.to + target.offset - part.sourceRect.topLeft();
        const QRect onDevice = wanted.translated(shift);
        // Mostly Qt lets the widget paint one rectangle: it is cut without a region of its
        // own, which a drag's many small copies would each allocate.
        if (allowed.rectCount() == 1) {
            if (const QRect rect = allowed.boundingRect() & onDevice; !rect.isEmpty())
                rects_.push_back({rect, rect.topLeft() - shift});
            continue;
        }
        for (const QRect& rect : allowed& onDevice)
            rects_.push_back({rect, rect.topLeft() - shift});
    }
    copyRects(*target.image, source, edit);
    return true;
}

namespace {

// Rows `rows` (device coordinates) of device rectangle `rect`, whose top-left pixel comes
// from source position `source`.
void copyRows(QImage& band, const QRect& rect, QPoint source, const QImage& picture, int firstRow,
              int lastRow, const ImageDeviceCopy::RowEdit& edit) {
    const QPoint from = source + QPoint(0, firstRow - rect.top());
    const int count = lastRow - firstRow + 1;
    if (!edit) {
        BlockRenderer::copyPicture(band, QPoint(rect.left(), firstRow), picture,
                                   QRect(from, QSize(rect.width(), count)));
        return;
    }
    // The source is Format_RGB32 (device()), so a row is one plain copy.
    const auto bytes = static_cast<std::size_t>(rect.width()) * sizeof(QRgb);
    const qsizetype inStride = picture.bytesPerLine();
    const qsizetype outStride = band.bytesPerLine();
    const uchar* in =
        picture.constBits() + from.y() * inStride + from.x() * qsizetype{sizeof(QRgb)};
    uchar* out = band.bits() + firstRow * outStride + rect.left() * qsizetype{sizeof(QRgb)};
    for (int row = 0; row < count; ++row, in += inStride, out += outStride) {
        std::memcpy(out, in, bytes);
        edit(reinterpret_cast<QRgb*>(out), reinterpret_cast<const QRgb*>(in), from + QPoint(0, row),
             rect.width());
    }
}

} // namespace

// The rectangles do not overlap, so bands of the device's rows, each copying the rows of
// every rectangle that lie in it, write every pixel once.
void ImageDeviceCopy::copyRects(QImage& device, const QImage& source, const RowEdit& edit) const {
    if (rects_.empty())
        return;
    int top = rects_.front().device.top();
    int bottom = rects_.front().device.bottom();
    qint64 pixels = 0;
    for (const DeviceRect& r : rects_) {
        top = std::min(top, r.device.top());
        bottom = std::max(bottom, r.device.bottom());
        pixels += qint64{r.device.width()} * r.device.height();
    }
    const int rows = bottom - top + 1;
    ParallelBands::runOver(device, rows, ParallelBands::leastRowsFor(pixels / rows, rows),
                           [&](QImage& band, int first, int count) {
                               const int from = top + first;
                               const int to = from + count - 1;
                               for (const DeviceRect& r : rects_) {
                                   const int a = std::max(r.device.top(), from);
                                   const int b = std::min(r.device.bottom(), to);
                                   if (a <= b)
                                       copyRows(band, r.device, r.source, source, a, b, edit);
                               }
                           });
}
