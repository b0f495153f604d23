// Copying the view's image to where a painter paints: straight into the pixels of an image
// device when the painter only moves them, through the painter otherwise, and never
// outside the region Qt lets the widget paint.

#include "view/imagedevicecopy.h"

#include <QScreen>
#include <QWidget>
#include <QtTest>

namespace {

// A picture whose every pixel differs from its neighbours.
QImage patterned(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    return image;
}

constexpr QRgb Untouched = 0xFF123456;

// A widget that paints its whole image on each paint event, whatever region it is asked
// for, as the map view paints the rectangles of its event: only the region may change.
class WholeImageWidget : public QWidget {
public:
    explicit WholeImageWidget(QImage image, QWidget* parent = nullptr)
        : QWidget(parent), image_(std::move(image)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(image_.size());
    }
    bool lastDirect = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        ImageDeviceCopy copy(painter);
        lastDirect = copy.direct();
        copy.copy(QPoint(0, 0), image_, image_.rect());
    }

private:
    QImage image_;
};

} // namespace

class tst_ImageDeviceCopy : public QObject {
    Q_OBJECT

private slots:
    void copiesAsThePainterDrawsIntoAnImage_data();
    void copiesAsThePainterDrawsIntoAnImage();
    void leavesPixelsOutsideTheRenderedRegionAlone();
    void leavesASiblingAboveAloneOnScreen();
};

void tst_ImageDeviceCopy::copiesAsThePainterDrawsIntoAnImage_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<QRect>("sourceRect");
    QTest::addColumn<bool>("direct");
    const QRect inside(5, 3, 2900, 1500);
    const QRect pastEdges(-10, -4, 3200, 1800);
    QTest::newRow("RGB32") << QImage::Format_RGB32 << 1.0 << false << inside << true;
    QTest::newRow("ARGB32 premultiplied")
        << QImage::Format_ARGB32_Premultiplied << 1.0 << false << inside << true;
    QTest::newRow("past the source's and target's edges")
        << QImage::Format_RGB32 << 1.0 << false << pastEdges << true;
    QTest::newRow("a clip on the painter")
        << QImage::Format_RGB32 << 1.0 << true << inside << false;
    QTest::newRow("24-bit target") << QImage::Format_RGB888 << 1.0 << false << inside << false;
    QTest::newRow("two device pixels a pixel")
        << QImage::Format_RGB32 << 2.0 << false << inside << false;
}

void tst_ImageDeviceCopy::copiesAsThePainterDrawsIntoAnImage() {
    QFETCH(QImage::Format, format);
    QFETCH(qreal, ratio);
    QFETCH(bool, clipped);
    QFETCH(QRect, sourceRect);
    QFETCH(bool, direct);
    // Large enough to be cut into bands on several cores.
    const QImage source = patterned(QSize(3100, 1700));
    QImage target(QSize(3000, 1600), format);
    target.fill(Untouched);
    target.setDevicePixelRatio(ratio);
    const QPoint translate(7, -3);
    const QPoint to(11, 20);
    const auto paint = [&](QImage& image, bool throughCopy) {
        QPainter painter(&image);
        if (clipped)
            painter.setClipRect(QRect(0, 0, 2000, 900));
        painter.translate(translate);
        if (!throughCopy) {
            painter.drawImage(to, source, sourceRect);
            return;
        }
        ImageDeviceCopy copy(painter);
        QCOMPARE(copy.direct(), direct);
        copy.copy(to, source, sourceRect);
    };
    QImage reference = target;
    paint(reference, false);
    paint(target, true);
    QCOMPARE(target, reference);
}

// QWidget::render limits the painting to a region through the painter's system clip and
// moves it by the device transform: the direct copy keeps inside it, at the same place.
void tst_ImageDeviceCopy::leavesPixelsOutsideTheRenderedRegionAlone() {
    const QImage source = patterned(QSize(400, 300));
    WholeImageWidget widget(source);
    QImage target(QSize(420, 320), QImage::Format_RGB32);
    target.fill(Untouched);
    const QRegion region = QRegion(QRect(10, 10, 100, 200)) | QRegion(QRect(200, 50, 150, 60));
    const QPoint offset(6, 9);
    widget.render(&target, offset, region);
    QVERIFY(widget.lastDirect);
    // The region's top-left lands at the offset.
    const QPoint shift = offset - region.boundingRect().topLeft();
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const QPoint at(x, y);
            const QRgb expected =
                region.contains(at - shift) ? source.pixel(at - shift) : Untouched;
            if (target.pixel(at) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
}

// In a window, a sibling lying over the widget keeps its pixels when the widget below is
// repainted: the copy keeps to the part of the widget that shows.
void tst_ImageDeviceCopy::leavesASiblingAboveAloneOnScreen() {
    QWidget window;
    window.resize(400, 300);
    const QImage source = patterned(QSize(400, 300));
    auto* below = new WholeImageWidget(source, &window);
    auto* above = new QWidget(&window);
    above->setGeometry(100, 80, 120, 90);
    above->setAutoFillBackground(true);
    QPalette palette = above->palette();
    palette.setColor(QPalette::Window, QColor(Untouched));
    above->setPalette(palette);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    below->lastDirect = false;
    below->repaint();
    QVERIFY(below->lastDirect);
    const QImage shown =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), source.size());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint at(x, y);
            const QRgb expected = above->geometry().contains(at) ? Untouched : source.pixel(at);
            if (shown.pixel(at) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
}

QTEST_MAIN(tst_ImageDeviceCopy)
#include "tst_imagedevicecopy.moc"
