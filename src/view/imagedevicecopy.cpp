#include "view/imagedevicecopy.h"

#include "render/blockrenderer.h"
#include "render/parallelbands.h"
#include "render/pixeltarget.h"

#include <QPaintEngine>
#include <QTransform>
#include <cmath>
#include <cstring>

ImageDeviceCopy::ImageDeviceCopy(QPainter& painter) : painter_(painter) {}

namespace {

// The painter's state leaves an opaque picture's pixels as they are, moved by whole
// device pixels.
bool onlyMoves(const QPainter& painter) {
    if (painter.hasClipping() || painter.opacity() != 1.0)
        return false;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return false;
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate &&
           transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

} // namespace

ImageDeviceCopy::Device ImageDeviceCopy::device(const QImage& source) const {
    // A see-through picture is blended by the painter, one of another pixel ratio scaled.
    if (source.format() != QImage::Format_RGB32 || source.devicePixelRatio() != 1.0 ||
        !painter_.isActive() || !onlyMoves(painter_))
        return {};
    QPaintEngine* engine = painter_.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return {};
    QPaintDevice* paintDevice = engine->paintDevice();
    if (!paintDevice || paintDevice->devType() != QInternal::Image)
        return {};
    auto* image = static_cast<QImage*>(paintDevice);
    // A shared image would be copied by bits(), away from the pixels the painter and the
    // window use.
    if (!image->isDetached() || !isPixelFormat(*image) || image->devicePixelRatio() != 1.0)
        return {};
    const QTransform transform = painter_.deviceTransform();
    return {image, QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()))};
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
        allowed_ = engine->systemClip();
        if (allowed_.isEmpty())
            allowed_ = device.image->rect();
        else
            allowed_ &= device.image->rect();
    }
    return allowed_;
}

bool ImageDeviceCopy::copy(QPoint to, const QImage& source, const QRect& sourceRect,
                           const RowEdit& edit) {
    const Device target = device(source);
    if (!target.image) {
        painter_.drawImage(to, source, sourceRect);
        return false;
    }
    const QRegion& allowed = allowedIn(target);
    const QRect wanted = sourceRect & source.rect();
    const QPoint shift = to + target.offset - sourceRect.topLeft();
    const QRect onDevice = wanted.translated(shift);
    // Mostly Qt lets the widget paint one rectangle: it is cut without a region of its own,
    // which a drag's many small copies would each allocate.
    if (allowed.rectCount() == 1) {
        const QRect rect = allowed.boundingRect() & onDevice;
        if (!rect.isEmpty())
            copyRect(*target.image, rect, source, rect.topLeft() - shift, edit);
        return true;
    }
    for (const QRect& rect : allowed& onDevice)
        copyRect(*target.image, rect, source, rect.topLeft() - shift, edit);
    return true;
}

void ImageDeviceCopy::copyRect(QImage& device, const QRect& deviceRect, const QImage& source,
                               QPoint sourceTopLeft, const RowEdit& edit) {
    ParallelBands::runOver(
        device, deviceRect.height(),
        ParallelBands::leastRowsFor(deviceRect.width(), deviceRect.height()),
        [&](QImage& band, int first, int count) {
            const QRect sourceRect(sourceTopLeft + QPoint(0, first),
                                   QSize(deviceRect.width(), count));
            const QPoint to = deviceRect.topLeft() + QPoint(0, first);
            if (!edit) {
                BlockRenderer::copyPicture(band, to, source, sourceRect);
                return;
            }
            // The source is Format_RGB32 (device()), so a row is one plain copy.
            const auto bytes = static_cast<std::size_t>(sourceRect.width()) * sizeof(QRgb);
            const qsizetype inStride = source.bytesPerLine();
            const qsizetype outStride = band.bytesPerLine();
            const uchar* in = source.constBits() + sourceRect.y() * inStride +
                              sourceRect.x() * qsizetype{sizeof(QRgb)};
            uchar* out = band.bits() + to.y() * outStride + to.x() * qsizetype{sizeof(QRgb)};
            for (int row = 0; row < count; ++row, in += inStride, out += outStride) {
                std::memcpy(out, in, bytes);
                edit(reinterpret_cast<QRgb*>(out), reinterpret_cast<const QRgb*>(in),
                     sourceRect.topLeft() + QPoint(0, row), sourceRect.width());
            }
        });
}
