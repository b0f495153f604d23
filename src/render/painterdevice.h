#pragma once

#include <QPoint>
#include <QRegion>
#include <optional>

class QImage;
class QPainter;

// The image a painter paints on, for drawing that writes the image's pixels itself instead
// of through the painter (ImageDeviceCopy, the view's marks). Qt does not promise that a
// widget's painter paints on an image: this tells, at the moment of asking, whether it does
// and how painter pixels lie on it. Painter pixel p covers device pixels
// scale * p + offset and the next scale - 1 each way.
struct PainterDevice {
    QImage* image = nullptr;
    int scale = 1;
    QPoint offset;

    // The image, when the painter's engine is the raster engine painting on a QImage and
    // its transform puts each painter pixel on a whole block of device pixels (a whole
    // scale, the same both ways, and whole moves); nullopt otherwise.
    static std::optional<PainterDevice> of(const QPainter& painter);

    // The device pixels Qt lets the widget paint: the engine's system clip within the
    // image, or the whole image when there is none. An engine's system clip stays as it is
    // while it paints.
    QRegion systemRegion(const QPainter& painter) const;
};
