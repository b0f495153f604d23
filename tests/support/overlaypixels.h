#pragma once

// What is drawn over the map view's picture, compared pixel by pixel in its tests: on an
// image, and in a window of its own painted as MapPicture paints, with only a part of it
// to paint.

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

namespace pixeltest {

// How many pixels differ and where the first does; empty when none does. Pictures of
// other formats are compared as 32-bit pixels.
inline QString difference(const QImage& drawn, const QImage& reference) {
    if (drawn.size() != reference.size() || drawn.format() != reference.format())
        return QStringLiteral("sizes or formats differ");
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    qint64 count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (rowA[x] != rowB[x] && count++ == 0)
                first = QPoint(x, y);
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ, the first at %2, %3: %4 instead of %5")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(a.pixel(first), 8, 16)
        .arg(b.pixel(first), 8, 16);
}

// A background of many colours, so that a pixel drawn where none should be shows.
inline QImage background(QSize size, double ratio) {
    QImage image(size * ratio, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) * 3 % 256));
    image.setDevicePixelRatio(ratio);
    return image;
}

// Paints `area` of the window: the painter clipped to it and moved to its corner, and the
// part to paint in the area's pixels.
using AreaPaint = std::function<void(QPainter& painter, const QRect& shown)>;

// A window painting `area` over the background, as MapPicture paints its overlays.
class AreaWidget : public QWidget {
public:
    AreaWidget(const QRect& area, QSize size, AreaPaint paint)
        : area_(area), paint_(std::move(paint)) {
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), background(size(), 1));
        painter.setClipRect(area_);
        painter.translate(area_.topLeft());
        paint_(painter, event->rect().translated(-area_.topLeft()));
    }

private:
    QRect area_;
    AreaPaint paint_;
};

// The window rendered at device pixel ratio `ratio` with only `part` of it to paint: the
// part becomes the painter's system clip.
inline QImage drawnInWindow(const QRect& area, QSize size, AreaPaint paint, double ratio,
                            const QRegion& part) {
    AreaWidget widget(area, size, std::move(paint));
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), part);
    return image;
}

} // namespace pixeltest
