#include "view/viewscrollbar.h"

#include <QBackingStore>
#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QtTest>
#include <cmath>

namespace {

// Fusion, but with a mark on the arrow button at an end the slider stands at, as styles
// that grey that arrow out show it; it counts the grooves it is asked to draw.
class EndMarkingStyle : public QProxyStyle {
public:
    EndMarkingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar)
            return;
        if (option->subControls & SC_ScrollBarGroove)
            ++grooves;
        const auto mark = [&](SubControl button, bool atEnd, QColor colour) {
            if (atEnd && (option->subControls & button))
                painter->fillRect(
                    subControlRect(control, option, button, widget).adjusted(4, 4, -4, -4), colour);
        };
        mark(SC_ScrollBarSubLine, bar->sliderValue == bar->minimum, Qt::red);
        mark(SC_ScrollBarAddLine, bar->sliderValue == bar->maximum, Qt::blue);
    }

    mutable int grooves = 0;
};

// The pixels of the paint events a widget gets.
class PaintArea : public QObject {
public:
    explicit PaintArea(QWidget* widget) { widget->installEventFilter(this); }
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64{r.width()} * r.height();
        return false;
    }
};

QImage picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

void configure(QScrollBar& bar, QSize size, int maximum, int pageStep) {
    bar.resize(size);
    bar.setRange(0, maximum);
    bar.setPageStep(pageStep);
}

} // namespace

class TestViewScrollBar : public QObject {
    Q_OBJECT

private slots:
    void looksAsTheStyleDrawsIt_data();
    void looksAsTheStyleDrawsIt();
    void showsEachEndAsTheStyleDoes_data();
    void showsEachEndAsTheStyleDoes();
    void drawsTheGrooveOnlyWhenItsLookChanges();
    void keepsTheLooksOfItsLastSizes();
    void stepsRepaintTheSliderOnly_data();
    void stepsRepaintTheSliderOnly();
};

void TestViewScrollBar::looksAsTheStyleDrawsIt_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::newRow("horizontal") << int{Qt::Horizontal} << QSize(400, 17);
    QTest::newRow("vertical") << int{Qt::Vertical} << QSize(17, 300);
}

// Pixel for pixel against a plain scroll bar of the same style, size and range, at both
// ends, in the middle, after steps and after a resize.
void TestViewScrollBar::looksAsTheStyleDrawsIt() {
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    const auto o = static_cast<Qt::Orientation>(orientation);
    ViewScrollBar cached(o);
    QScrollBar plain(o);
    configure(cached, size, 80, 20);
    configure(plain, size, 80, 20);

    for (const int value : {0, 1, 2, 40, 79, 80, 3}) {
        cached.setValue(value);
        plain.setValue(value);
        QVERIFY2(picture(cached) == picture(plain),
                 qPrintable(QStringLiteral("value %1").arg(value)));
    }
    configure(cached, size * 2 - QSize(size.width() == 17 ? 17 : 0, size.height() == 17 ? 17 : 0),
              200, 5);
    configure(plain, cached.size(), 200, 5);
    for (const int value : {0, 100, 200}) {
        cached.setValue(value);
        plain.setValue(value);
        QVERIFY2(picture(cached) == picture(plain),
                 qPrintable(QStringLiteral("resized, value %1").arg(value)));
    }
}

void TestViewScrollBar::showsEachEndAsTheStyleDoes_data() {
    looksAsTheStyleDrawsIt_data();
}

// A style that shows the ends on the arrow buttons: the composed bar shows them too, on
// the way to an end, back, and from one end to the other.
void TestViewScrollBar::showsEachEndAsTheStyleDoes() {
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    const auto o = static_cast<Qt::Orientation>(orientation);
    EndMarkingStyle style;
    ViewScrollBar cached(o);
    QScrollBar plain(o);
    for (QScrollBar* bar : {static_cast<QScrollBar*>(&cached), &plain}) {
        bar->setStyle(&style);
        configure(*bar, size, 80, 20);
    }
    for (const int value : {40, 0, 40, 80, 41, 0, 80, 79, 0}) {
        cached.setValue(value);
        plain.setValue(value);
        QVERIFY2(picture(cached) == picture(plain),
                 qPrintable(QStringLiteral("value %1").arg(value)));
    }
}

// Reaching an end draws only the arrow buttons anew; a new size draws the groove again.
void TestViewScrollBar::drawsTheGrooveOnlyWhenItsLookChanges() {
    EndMarkingStyle style;
    ViewScrollBar bar(Qt::Horizontal);
    if (bar.devicePixelRatioF() != std::floor(bar.devicePixelRatioF()))
        QSKIP("at a fractional pixel ratio the style draws the whole bar");
    bar.setStyle(&style);
    configure(bar, QSize(400, 17), 80, 20);
    bar.setValue(40);
    picture(bar);
    const int first = style.grooves;
    QCOMPARE_GT(first, 0);
    for (const int value : {0, 40, 80, 41, 0, 80})
        bar.setValue(value), picture(bar);
    QCOMPARE(style.grooves, first);
    bar.resize(500, 17);
    picture(bar);
    QCOMPARE(style.grooves, first + 1);
}

// A zoom changes the bar's length and range, and zooming back brings both back: the
// pictures of the last few looks are kept, and show as the style draws the bar.
void TestViewScrollBar::keepsTheLooksOfItsLastSizes() {
    EndMarkingStyle style;
    ViewScrollBar bar(Qt::Horizontal);
    QScrollBar plain(Qt::Horizontal);
    if (bar.devicePixelRatioF() != std::floor(bar.devicePixelRatioF()))
        QSKIP("at a fractional pixel ratio the style draws the whole bar");
    bar.setStyle(&style);
    plain.setStyle(&style);
    struct Look {
        int width;
        int maximum;
    };
    const Look looks[] = {{400, 80}, {380, 150}, {390, 40}, {400, 80}, {380, 150}, {390, 40}};
    int grooves = 0;
    for (int i = 0; i < 6; ++i) {
        configure(bar, QSize(looks[i].width, 17), looks[i].maximum, 20);
        configure(plain, QSize(looks[i].width, 17), looks[i].maximum, 20);
        bar.setValue(looks[i].maximum / 2);
        plain.setValue(looks[i].maximum / 2);
        QVERIFY2(picture(bar) == picture(plain), qPrintable(QStringLiteral("look %1").arg(i)));
        if (i == 2)
            grooves = style.grooves;
    }
    // Only the plain bar's grooves after the third look: the composed bar found its own.
    QCOMPARE(style.grooves - grooves, 3);
}

void TestViewScrollBar::stepsRepaintTheSliderOnly_data() {
    looksAsTheStyleDrawsIt_data();
}

// What is on screen after steps that repaint part of the bar, compared with the whole bar
// drawn at once (which the tests above compare with the style's); a step within the
// range repaints no more than the slider's old and new place and their margins.
void TestViewScrollBar::stepsRepaintTheSliderOnly() {
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    const auto o = static_cast<Qt::Orientation>(orientation);
    EndMarkingStyle style;
    ViewScrollBar cached(o);
    cached.setStyle(&style);
    configure(cached, size, 80, 20);
    cached.setValue(40);
    // Away from the pointer, which would give the bar its hover look.
    QCursor::setPos(0, 0);
    cached.move(100, 100);
    cached.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cached));
    QVERIFY(!cached.underMouse());
    QCoreApplication::processEvents();
    PaintArea painted(&cached);
    const int length = o == Qt::Horizontal ? size.width() : size.height();
    for (const int value : {41, 42, 0, 1, 60, 80, 79, 20, 21}) {
        painted.pixels = 0;
        cached.setValue(value);
        QCoreApplication::processEvents();
        const qint64 pixels = painted.pixels;
        const bool whole = cached.devicePixelRatioF() == std::floor(cached.devicePixelRatioF());
        if (whole && (value == 42 || value == 21))
            QVERIFY2(
                pixels < length * 17 / 2,
                qPrintable(QStringLiteral("value %1: %2 pixels painted").arg(value).arg(pixels)));
        // The pixels the window shows: its backing store, in the screen's pixels.
        QPaintDevice* device = cached.backingStore()->paintDevice();
        QCOMPARE(device->devType(), int{QInternal::Image});
        const QImage onScreen =
            static_cast<QImage*>(device)->convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(onScreen == picture(cached), qPrintable(QStringLiteral("value %1").arg(value)));
    }
}

QTEST_MAIN(TestViewScrollBar)
#include "tst_viewscrollbar.moc"
