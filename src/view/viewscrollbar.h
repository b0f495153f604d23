#pragma once

#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <array>
#include <optional>
#include <vector>

// The map view's scroll bars. Every step of a scroll repaints the whole bar, and the
// style draws its long groove with gradients and lines that cost as much as moving the
// map's pixels. While the pointer is elsewhere (the designer scrolls with the keys, the
// wheel over the map or another bar) the bar is put together from pictures the style drew
// once: the groove, the slider (drawn where it now stands) and the arrow buttons.
// At an end of the range a style may show the arrow button there as disabled, so the
// buttons are drawn once for each end the bar stands at; the groove and the slider look
// the same wherever the slider stands, so reaching an end does not draw them again.
// A step then repaints only the slider's old and new stretch (and the buttons at a change
// of the end state), not the whole bar. Under the pointer, with its hover and pressed
// looks, and at a fractional pixel ratio the style draws it as usual.
class ViewScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit ViewScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    // What every picture depends on.
    struct Key {
        QSize size;
        qreal pixelRatio = 0;
        int state = 0;
        int sliderLength = 0;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Button {
        QImage picture;
        QPoint at;
    };
    using Buttons = std::vector<Button>;

    Key keyFor(const QStyleOptionSlider& option, const QRect& slider) const;
    QImage drawn(const QStyleOptionSlider& option, QStyle::SubControls parts,
                 const QBrush* background = nullptr) const;
    QImage cut(const QImage& picture, const QRect& area) const;
    void drawGrooveAndSlider(const QStyleOptionSlider& option, const QRect& slider);
    Buttons drawButtons(const QStyleOptionSlider& option) const;
    // Which of buttons_ the bar shows now: neither end, the minimum, the maximum, both.
    static std::size_t endState(const QStyleOptionSlider& option);
    bool composes() const;
    QStyleOptionSlider wholeBarOption() const;
    QRect sliderRect(const QStyleOptionSlider& option) const;
    QRect sliderArea(const QRect& slider) const;

    Key key_;
    QImage groove_; // over the bar's background: opaque
    QImage slider_; // the slider's stretch of the bar with a margin, across its width
    std::array<std::optional<Buttons>, 4> buttons_;
    // The pictures of the last few keys before key_: a zoom changes the bar's length and
    // its slider's, and zooming back finds them here instead of having the style draw them.
    struct Kept {
        Key key;
        QImage groove;
        QImage slider;
        std::array<std::optional<Buttons>, 4> buttons;
    };
    std::vector<Kept> kept_;
    void changeKey(const Key& key, const QStyleOptionSlider& option, const QRect& slider);
    // What the last composed paint showed: the slider's stretch and the end state.
    QRect shownSlider_;
    std::size_t shownEnds_ = 0;
};
