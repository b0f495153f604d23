#include "app/positionlabel.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

PositionLabel::PositionLabel(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted here, so nothing behind the label is repainted with it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PositionLabel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    update();
}

void PositionLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange)
        glyphs_.clear();
    QWidget::changeEvent(event);
}

// One character in the label's font and text colour over its background, as wide as the
// character advances, at the screen's pixel ratio so that it stays sharp.
const PositionLabel::Glyph& PositionLabel::glyph(QChar c, qreal pixelRatio) {
    if (pixelRatio != glyphRatio_) {
        glyphs_.clear();
        glyphRatio_ = pixelRatio;
    }
    if (const auto found = glyphs_.constFind(c); found != glyphs_.cend())
        return *found;
    const QFontMetricsF metrics(font());
    const qreal advance = metrics.horizontalAdvance(c);
    const QSizeF size(std::ceil(advance), std::ceil(metrics.height()));
    QImage image((size * pixelRatio).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(palette().color(backgroundRole()));
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPointF(0, metrics.ascent()), QString(c));
    painter.end();
    return *glyphs_.insert(c, Glyph{image, advance});
}

void PositionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    const QFontMetricsF metrics(font());
    const QRectF area = contentsRect();
    // Left-aligned and centred vertically, as a label draws one line.
    const qreal top = std::round(area.top() + (area.height() - metrics.height()) / 2);
    qreal x = area.left();
    const qreal pixelRatio = devicePixelRatioF();
    for (const QChar c : text_) {
        const Glyph& g = glyph(c, pixelRatio);
        painter.drawImage(QPointF(std::round(x), top), g.picture);
        x += g.advance;
    }
}
