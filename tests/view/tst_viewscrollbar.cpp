#include "view/viewscrollbar.h"

#include <QtTest>

namespace {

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

QTEST_MAIN(TestViewScrollBar)
#include "tst_viewscrollbar.moc"
