#include "view/viewscrollbar.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

namespace {

// The style may draw the slider's and the buttons' edges a little outside their
// rectangles.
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
            orientation() == Qt::Horizontal ? slider.width() : slider.height(),
            palette().cacheKey(),
            style()};
}

std::size_t ViewScrollBar::endState(const QStyleOptionSlider& option) {
    return (option.sliderValue == option.minimum ? 1U : 0U) |
           (option.sliderValue == option.maximum ? 2U : 0U);
}

// The parts of the bar as the style draws them, over the bar's background when it is
// given (an opaque picture, copied without blending), else over nothing.
QImage ViewScrollBar::drawn(const QStyleOptionSlider& option, QStyle::SubControls parts,
                            const QBrush* background) const {
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(),
                 background ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    if (!background)
        image.fill(Qt::transparent);
    QStyleOptionSlider partOption = option;
    partOption.subControls = parts;
    QPainter painter(&image);
    if (background)
        painter.fillRect(rect(), *background);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &partOption, &painter, this);
    return image;
}

// Part `area` (logical pixels) of a picture drawn by drawn(); an area reaching past the
// picture copies as transparent there.
QImage ViewScrollBar::cut(const QImage& picture, const QRect& area) const {
    const qreal ratio = picture.devicePixelRatio();
    QImage part =
        picture.copy(QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toRect());
    part.setDevicePixelRatio(ratio);
    return part;
}

void ViewScrollBar::drawGrooveAndSlider(const QStyleOptionSlider& option, const QRect& slider) {
    // The style draws the slider over the groove and the arrow buttons over both.
    const QBrush background = palette().window();
    groove_ = drawn(option,
                    QStyle::SC_ScrollBarGroove | QStyle::SC_ScrollBarAddPage |
                        QStyle::SC_ScrollBarSubPage,
                    &background);
    // A stretch reaching past the bar's end copies as transparent.
    slider_ = cut(drawn(option, QStyle::SC_ScrollBarSlider), sliderArea(slider));
}

ViewScrollBar::Buttons ViewScrollBar::drawButtons(const QStyleOptionSlider& option) const {
    const QImage all = drawn(option, QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarSubLine |
                                         QStyle::SC_ScrollBarFirst | QStyle::SC_ScrollBarLast);
    Buttons buttons;
    for (const auto kind : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                            QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast}) {
        // The style may draw a button's edge just outside its rectangle, as the slider's
        // (half a pixel out when the screen's pixels are smaller). Each part is copied
        // once: a second copy would blend its edges twice.
        const QRect part = style()->subControlRect(QStyle::CC_ScrollBar, &option, kind, this);
        if (part.isEmpty())
            continue;
        const QRect area =
            part.adjusted(-SliderMargin, -SliderMargin, SliderMargin, SliderMargin) & rect();
        if (!area.isEmpty())
            buttons.push_back({cut(all, area), area.topLeft()});
    }
    return buttons;
}

// At a fractional pixel ratio the pieces would fall between the screen's pixels and come
// out resampled, so the style draws the bar then as well.
bool ViewScrollBar::composes() const {
    const qreal ratio = devicePixelRatioF();
    return !underMouse() && !isSliderDown() && ratio == std::floor(ratio);
}

// The bar's state with every part of it, as the style draws the whole bar.
QStyleOptionSlider ViewScrollBar::wholeBarOption() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    return option;
}

QRect ViewScrollBar::sliderRect(const QStyleOptionSlider& option) const {
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

// The stretch of the bar that the slider's picture covers, across the bar's width.
QRect ViewScrollBar::sliderArea(const QRect& slider) const {
    return orientation() == Qt::Horizontal
               ? QRect(slider.x() - SliderMargin, 0, slider.width() + 2 * SliderMargin, height())
               : QRect(0, slider.y() - SliderMargin, width(), slider.height() + 2 * SliderMargin);
}

void ViewScrollBar::sliderChange(SliderChange change) {
    if (change != SliderValueChange || !composes() || shownSlider_.isNull()) {
        shownSlider_ = QRect();
        QScrollBar::sliderChange(change);
        return;
    }
    const QStyleOptionSlider option = wholeBarOption();
    const QRect slider = sliderRect(option);
    // A new length of the slider or an end reached or left changes more than the stretch.
    if (!(keyFor(option, slider) == key_) || endState(option) != shownEnds_) {
        QScrollBar::sliderChange(change);
        return;
    }
    update(QRegion(sliderArea(slider)) | shownSlider_);
}

void ViewScrollBar::paintEvent(QPaintEvent* event) {
    if (!composes()) {
        shownSlider_ = QRect();
        {
            QPainter background(this);
            background.fillRect(rect(), palette().window());
        }
        QScrollBar::paintEvent(event);
        return;
    }
    const QStyleOptionSlider option = wholeBarOption();
    const QRect slider = sliderRect(option);
    const Key key = keyFor(option, slider);
    if (!(key == key_) || groove_.isNull())
        changeKey(key, option, slider);
    std::optional<Buttons>& buttons = buttons_[endState(option)];
    if (!buttons)
        buttons = drawButtons(option);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), groove_);
    const QRect area = sliderArea(slider);
    if (!slider.isEmpty())
        painter.drawImage(area.topLeft(), slider_);
    for (const Button& button : *buttons)
        painter.drawImage(button.at, button.picture);
    shownSlider_ = slider.isEmpty() ? QRect() : area;
    shownEnds_ = endState(option);
}

void ViewScrollBar::changeKey(const Key& key, const QStyleOptionSlider& option,
                              const QRect& slider) {
    constexpr std::size_t MostKept = 4;
    if (!groove_.isNull()) {
        kept_.push_back({key_, std::move(groove_), std::move(slider_), std::move(buttons_)});
        if (kept_.size() > MostKept)
            kept_.erase(kept_.begin());
    }
    key_ = key;
    const auto found =
        std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.key == key; });
    if (found == kept_.end()) {
        drawGrooveAndSlider(option, slider);
        buttons_ = {};
        return;
    }
    groove_ = std::move(found->groove);
    slider_ = std::move(found->slider);
    buttons_ = std::move(found->buttons);
    kept_.erase(found);
}
