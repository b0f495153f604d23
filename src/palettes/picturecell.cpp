#include "palettes/picturecell.h"

#include "palettes/crisppixmap.h"

#include <QMouseEvent>
#include <QPainter>

PictureCell::PictureCell(QImage picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)) {
    setFixedSize(picture_.isNull() ? QSize(16, 16) : picture_.size());
}

void PictureCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawCrisp(painter, rect(), picture_);
}

void PictureCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void PictureCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Sliding off the picture before letting go takes the click back.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}
