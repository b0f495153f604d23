/*
 * Vets a painter's transform and engine before handing out its image, then bounds the writable
 * area; systemRegion() counts on a painter that of() accepted.
 */
#include "render/painterdevice.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <cmath>

std::optional<PainterDevice> PainterDevice::of(const QPainter& painter) {
    const QTransform& t = painter.deviceTransform();
    const double scale = t.m11();
    // Transform types are ordered by complexity, so rotation and shear stop here; a scale of 1.5
    // fails the floor comparison.
    if (t.type() > QTransform::TxScale || t.m22() != scale || scale < 1 ||
        scale != std::floor(scale) || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return std::nullopt;
    QPaintEngine* engine = painter.paintEngine();
    // The device type check makes the cast to QImage below valid.
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return std::nullopt;
    return PainterDevice{static_cast<QImage*>(engine->paintDevice()), static_cast<int>(scale),
                         QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()))};
}

QRegion PainterDevice::systemRegion(const QPainter& painter) const {
    const QRegion system = painter.paintEngine()->systemClip();
    // The intersection keeps a clip that reaches past the image within its pixels.
    return system.isEmpty() ? QRegion(image->rect()) : system & image->rect();
}
