#include "view/mappicture.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

MapPicture::MapPicture(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("picMap"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(BorderWidth);
    // The image and the border cover every pixel, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    syncImageSize();
}

bool MapPicture::syncImageSize() {
    const QSize size = contentsRect().size().expandedTo(QSize(0, 0));
    if (size == areaSize_)
        return false;
    areaSize_ = size;
    // A drawing area without height (a very low window) has a null image; every drawing
    // routine treats it as having no pixels.
    image_ = QImage(size, QImage::Format_RGB32);
    if (!image_.isNull())
        image_.fill(Qt::black);
    return true;
}

void MapPicture::scrollImage(int dx, int dy) {
    const int width = image_.width();
    const int height = image_.height();
    if ((dx == 0 && dy == 0) || std::abs(dx) >= width || std::abs(dy) >= height)
        return;
    const int count = width - std::abs(dx);
    const int fromX = std::max(-dx, 0);
    const int toX = std::max(dx, 0);
    auto moveRow = [&](int y) {
        const int from = y - dy;
        if (from < 0 || from >= height)
            return;
        const auto* s = reinterpret_cast<const QRgb*>(image_.constScanLine(from)) + fromX;
        auto* d = reinterpret_cast<QRgb*>(image_.scanLine(y)) + toX;
        std::memmove(d, s, static_cast<std::size_t>(count) * sizeof(QRgb));
    };
    // Rows are moved in the order that reads every source row before it is overwritten.
    if (dy > 0)
        for (int y = height - 1; y >= 0; --y)
            moveRow(y);
    else
        for (int y = 0; y < height; ++y)
            moveRow(y);
}

void MapPicture::scrollArea(int dx, int dy) {
    if (dx != 0 || dy != 0)
        scroll(dx, dy, contentsRect());
}

void MapPicture::showImageRect(const QRect& rect) {
    const QRect area = rect.translated(contentsRect().topLeft()) & contentsRect();
    if (!area.isEmpty())
        update(area);
}

void MapPicture::showImage() {
    update(contentsRect());
}

void MapPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = contentsRect();
    const QRect shown = event->rect() & area;
    if (!shown.isEmpty() && !image_.isNull()) {
        const QRect source = shown.translated(-area.topLeft()) & image_.rect();
        painter.drawImage(source.translated(area.topLeft()), image_, source);
    }
    drawFrame(&painter);
}

void MapPicture::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (syncImageSize())
        emit resized();
}

QPointF MapPicture::areaPosition(const QMouseEvent* event) const {
    return event->position() - QPointF(contentsRect().topLeft());
}

void MapPicture::mousePressEvent(QMouseEvent* event) {
    emit pointerPressed(areaPosition(event), event->button(), event->buttons());
}

void MapPicture::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(areaPosition(event), event->buttons());
}

void MapPicture::mouseReleaseEvent(QMouseEvent* event) {
    emit pointerReleased(event->button(), event->buttons());
}

// A double click is a second press: painting and picking go on as for any press.
void MapPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}
