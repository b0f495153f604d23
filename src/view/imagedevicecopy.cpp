#include "view/imagedevicecopy.h"

#include "render/blockrenderer.h"
#include "render/parallelbands.h"
#include "render/pixeltarget.h"

#include <QPaintEngine>
#include <QTransform>
#include <cmath>

ImageDeviceCopy::ImageDeviceCopy(QPainter& painter) : painter_(painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping())
        return;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(device);
    const QTransform transform = painter.deviceTransform();
    // A shared image would be copied by bits(), away from the pixels the painter and the
    // window use.
    if (!image->isDetached() || !isPixelFormat(*image) || image->devicePixelRatio() != 1.0 ||
        transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return;
    offset_ = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    // The system clip is the region Qt asked this widget to paint, in device pixels; a
    // painter without one may paint the whole device.
    allowed_ = engine->systemClip();
    if (allowed_.isEmpty())
        allowed_ = image->rect();
    else
        allowed_ &= image->rect();
    device_ = image;
}

void ImageDeviceCopy::copy(QPoint to, const QImage& source, const QRect& sourceRect) {
    if (!device_ || !isPixelFormat(source)) {
        painter_.drawImage(to, source, sourceRect);
        return;
    }
    const QRect wanted = sourceRect & source.rect();
    const QPoint shift = to + offset_ - sourceRect.topLeft();
    const QRect onDevice = wanted.translated(shift);
    // Mostly Qt lets the widget paint one rectangle: it is cut without a region of its own,
    // which a drag's many small copies would each allocate.
    if (allowed_.rectCount() == 1) {
        const QRect rect = allowed_.boundingRect() & onDevice;
        if (!rect.isEmpty())
            copyRect(rect, source, rect.topLeft() - shift);
        return;
    }
    for (const QRect& rect : allowed_& onDevice)
        copyRect(rect, source, rect.topLeft() - shift);
}

void ImageDeviceCopy::copyRect(const QRect& deviceRect, const QImage& source,
                               QPoint sourceTopLeft) {
    ParallelBands::runOver(
        *device_, deviceRect.height(),
        ParallelBands::leastRowsFor(deviceRect.width(), deviceRect.height()),
        [&](QImage& band, int first, int count) {
            BlockRenderer::copyPicture(
                band, deviceRect.topLeft() + QPoint(0, first), source,
                QRect(sourceTopLeft + QPoint(0, first), QSize(deviceRect.width(), count)));
        });
}
