#include "palettes/crisppixmap.h"

#include <QPainter>

QPixmap crispPixmap(const QImage& image, qreal devicePixelRatio) {
    if (image.isNull())
        return {};
    const QSize deviceSize = (QSizeF(image.size()) * devicePixelRatio).toSize();
    QPixmap pixmap = QPixmap::fromImage(
        deviceSize == image.size()
            ? image
            : image.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void drawCrisp(QPainter& painter, const QRect& target, const QImage& image) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image);
    painter.restore();
}
