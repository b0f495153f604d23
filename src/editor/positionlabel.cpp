#include "editor/positionlabel.h"

#include "render/blockrenderer.h"
#include "render/imagedevicecopy.h"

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
    composed_ = false;
    setAccessibleName(text);
    update();
}

void PositionLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        glyphs_.clear();
        composed_ = false;
    }
    QWidget::changeEvent(event);
}

void PositionLabel::resizeEvent(QResizeEvent* event) {
    composed_ = false;
    QWidget::resizeEvent(event);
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

// The label's whole picture, put together from the characters' pictures without a
// painter, at the screen's pixel ratio.
void PositionLabel::compose(qreal pixelRatio) {
    const QSize size = (QSizeF(this->size()) * pixelRatio).toSize().expandedTo(QSize(1, 1));
    if (shown_.size() != size)
        shown_ = QImage(size, QImage::Format_RGB32);
    shown_.setDevicePixelRatio(pixelRatio);
    shown_.fill(palette().color(backgroundRole()));
    const QFontMetricsF metrics(font());
    const QRectF area = contentsRect();
    // Left-aligned and centred vertically, as a label draws one line.
    const qreal top = std::round(area.top() + (area.height() - metrics.height()) / 2);
    qreal x = area.left();
    for (const QChar c : text_) {
        const Glyph& g = glyph(c, pixelRatio);
        const QPoint at(static_cast<int>(std::round(std::round(x) * pixelRatio)),
                        static_cast<int>(std::round(top * pixelRatio)));
        BlockRenderer::copyPicture(shown_, at, g.picture, g.picture.rect());
        x += g.advance;
    }
    composed_ = true;
}

void PositionLabel::paintEvent(QPaintEvent*) {
    const qreal pixelRatio = devicePixelRatioF();
    if (!composed_ || shown_.devicePixelRatio() != pixelRatio)
        compose(pixelRatio);
    // One copy, straight into the window's pixels where the painter allows it: a drag
    // changes the label at nearly every move.
    QPainter painter(this);
    ImageDeviceCopy(painter).copy({0, 0}, shown_, shown_.rect());
}
