#include "editor/positionlabel.h"

#include <QtTest>

namespace {

QImage picture(PositionLabel& label) {
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rightmost column holding a pixel other than the background, or -1.
int rightmostInk(const QImage& image, QRgb background) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

// How many rows hold a pixel other than the background.
int inkRows(const QImage& image, QRgb background) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                ++rows;
                break;
            }
    return rows;
}

bool columnsEqual(const QImage& a, const QImage& b, int from, int to) {
    for (int x = from; x < to; ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

} // namespace

class TestPositionLabel : public QObject {
    Q_OBJECT

private slots:
    void drawsEachCharacterInPlace();
    void fontChangeRedrawsTheCharacters();
    void showsInTheWindowWhatItDraws();
};

void TestPositionLabel::drawsEachCharacterInPlace() {
    PositionLabel label;
    label.resize(120, 20);
    const QRgb background = label.palette().color(label.backgroundRole()).rgb();

    label.setText(QStringLiteral("12, 34"));
    QCOMPARE(label.text(), QStringLiteral("12, 34"));
    const QImage first = picture(label);
    QVERIFY(rightmostInk(first, background) > 0);

    // Only the last character changed, so everything left of it is the same picture.
    label.setText(QStringLiteral("12, 35"));
    const QImage second = picture(label);
    const int prefixWidth =
        static_cast<int>(QFontMetricsF(label.font()).horizontalAdvance(QStringLiteral("12, 3")));
    QVERIFY(columnsEqual(first, second, 0, prefixWidth));
    QVERIFY(!columnsEqual(first, second, 0, first.width()));

    label.setText(QString());
    QCOMPARE(rightmostInk(picture(label), background), -1);
}

void TestPositionLabel::fontChangeRedrawsTheCharacters() {
    PositionLabel label;
    label.resize(400, 60);
    const QRgb background = label.palette().color(label.backgroundRole()).rgb();
    label.setText(QStringLiteral("-888, -888"));
    const int small = inkRows(picture(label), background);

    // Characters drawn before the change must not be reused in the new size.
    QFont big = label.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    label.setFont(big);
    const int large = inkRows(picture(label), background);
    QVERIFY2(large > small * 3 / 2, qPrintable(QStringLiteral("%1 -> %2").arg(small).arg(large)));
}

// In a shown window the characters go straight into the window's pixels; they must be
// the pixels a painter draws for them (into a 24-bit image, which takes nothing straight),
// in their place, and a character past the label's edge must not spill over its neighbour.
void TestPositionLabel::showsInTheWindowWhatItDraws() {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::magenta);
    window.setPalette(palette);
    window.resize(200, 40);
    auto* label = new PositionLabel(&window);
    label->setGeometry(10, 5, 30, 20);
    label->setText(QStringLiteral("-888, -888")); // wider than the label
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    label->repaint();
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QImage painted(label->size(), QImage::Format_RGB888);
    label->render(&painted);
    const QImage drawn = painted.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint at(x, y);
            const bool inLabel = label->geometry().contains(at);
            const QRgb expected =
                inLabel ? drawn.pixel(at - label->pos()) : QColor(Qt::magenta).rgb();
            if (shown.pixel(at) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
}

QTEST_MAIN(TestPositionLabel)
#include "tst_positionlabel.moc"
