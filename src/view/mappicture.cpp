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
    // The pixels are fetched once: scanLine() checks for sharing at every call.
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const int rows = height - std::abs(dy);
    uchar* to = bits + std::max(dy, 0) * stride + std::max(dx, 0) * qsizetype{sizeof(QRgb)};
    const uchar* from =
        bits + std::max(-dy, 0) * stride + std::max(-dx, 0) * qsizetype{sizeof(QRgb)};
    if (dx == 0) {
        // Whole rows keep their place in the row: the moved rows are one block of bytes.
        std::memmove(to, from, static_cast<std::size_t>(rows) * static_cast<std::size_t>(stride));
        return;
    }
    const auto rowBytes = static_cast<std::size_t>(width - std::abs(dx)) * sizeof(QRgb);
    // Rows are moved in the order that reads every source row before it is overwritten.
    if (dy > 0)
        for (int row = rows - 1; row >= 0; --row)
            std::memmove(to + row * stride, from + row * stride, rowBytes);
    else
        for (int row = 0; row < rows; ++row)
            std::memmove(to + row * stride, from + row * stride, rowBytes);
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
    if (!image_.isNull()) {
        // Only the updated rectangles are copied: one edited block puts 16 x 16 pixels on
        // screen, not the bounding box of everything changed since the last paint.
        for (const QRect& rect : event->region()) {
            const QRect source = (rect & area).translated(-area.topLeft()) & image_.rect();
            if (!source.isEmpty())
                painter.drawImage(source.topLeft() + area.topLeft(), image_, source);
        }
    }
    // The border lies outside the drawing area; a paint inside it leaves the border alone.
    if (!area.contains(event->rect()))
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
