#include "view/viewscrollbar.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace {

// The style may draw the slider's edge a little outside its rectangle.
constexpr int SliderMargin = 6;

} // namespace

ViewScrollBar::ViewScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

bool ViewScrollBar::event(QEvent* event) {
    const bool handled = QScrollBar::event(event);
    // The bar paints its own background, so that a step does not repaint the window
    // frame behind it as well. The style's polish turns this off for scroll bars.
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

ViewScrollBar::Key ViewScrollBar::keyFor(const QStyleOptionSlider& option,
                                         const QRect& slider) const {
    return {size(),
            devicePixelRatioF(),
            static_cast<int>(option.state),
            value() == minimum(),
            value() == maximum(),
            orientation() == Qt::Horizontal ? slider.width() : slider.height(),
            palette().cacheKey(),
            style()};
}

// The parts of the bar as the style draws them, over nothing.
QImage ViewScrollBar::drawn(const QStyleOptionSlider& option, QStyle::SubControls parts) const {
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QStyleOptionSlider partOption = option;
    partOption.subControls = parts;
    QPainter painter(&image);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &partOption, &painter, this);
    return image;
}

void ViewScrollBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (underMouse() || isSliderDown()) {
        painter.end();
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const QRect slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int sliderStart = horizontal ? slider.x() : slider.y();
    const Key key = keyFor(option, slider);
    if (!(key == key_) || groove_.isNull()) {
        key_ = key;
        // The style draws the slider over the groove and the arrow buttons over both.
        groove_ = drawn(option, QStyle::SC_ScrollBarGroove | QStyle::SC_ScrollBarAddPage |
                                    QStyle::SC_ScrollBarSubPage);
        buttons_ = drawn(option, QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarSubLine |
                                     QStyle::SC_ScrollBarFirst | QStyle::SC_ScrollBarLast);
        const QImage sliderOnly = drawn(option, QStyle::SC_ScrollBarSlider);
        // A stretch reaching past the bar's end copies as transparent.
        const int length = key.sliderLength + 2 * SliderMargin;
        const QRect stretch = horizontal ? QRect(sliderStart - SliderMargin, 0, length, height())
                                         : QRect(0, sliderStart - SliderMargin, width(), length);
        const qreal ratio = devicePixelRatioF();
        slider_ = sliderOnly.copy(
            QRectF(QPointF(stretch.topLeft()) * ratio, QSizeF(stretch.size()) * ratio).toRect());
        slider_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(QPoint(0, 0), groove_);
    if (!slider.isEmpty())
        painter.drawImage(horizontal ? QPoint(sliderStart - SliderMargin, 0)
                                     : QPoint(0, sliderStart - SliderMargin),
                          slider_);
    painter.drawImage(QPoint(0, 0), buttons_);
}
