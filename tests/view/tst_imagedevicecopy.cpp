// Copying the view's image to where a painter paints: straight into the pixels of an image
// device when the painter only moves them, through the painter otherwise, and never
// outside the region Qt lets the widget paint.

#include "render/imagedevicecopy.h"

#include <QScreen>
#include <QWidget>
#include <QtTest>
#include <atomic>
#include <vector>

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
    bool clipped = false; // a clip of the whole widget: the same pixels, through the painter

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (clipped)
            painter.setClipRect(rect());
        ImageDeviceCopy copy(painter);
        lastDirect = copy.direct();
        copy.copy(QPoint(0, 0), image_, image_.rect());
    }

private:
    QImage image_;
};

// What a caller may have done to the painter, before the copy object was made or between
// it and the copy.
enum class PainterChange {
    None,
    HalfOpacity,
    MultiplyComposition,
    SourceComposition,
    ClipAfterwards,
    ScaleAfterwards,
    PainterOnAnotherImage,
};

// A picture with see-through pixels: drawn over the target, not copied.
QImage translucent(QSize size) {
    QImage image = patterned(size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if ((x + y) % 3 == 0)
                image.setPixel(x, y, qPremultiply(qRgba(200, 40, 90, 100)));
    return image;
}

} // namespace

Q_DECLARE_METATYPE(PainterChange)

class tst_ImageDeviceCopy : public QObject {
    Q_OBJECT

private slots:
    void copiesAsThePainterDrawsIntoAnImage_data();
    void copiesAsThePainterDrawsIntoAnImage();
    void copiesSeveralPartsAsThePainterDrawsEach();
    void followsThePainterStateAtEachCopy_data();
    void followsThePainterStateAtEachCopy();
    void leavesPixelsOutsideTheRenderedRegionAlone();
    void leavesASiblingAboveAloneOnScreen();
    void showsTheSamePixelsEitherWayOnScreen();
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

void tst_ImageDeviceCopy::followsThePainterStateAtEachCopy_data() {
    QTest::addColumn<PainterChange>("change");
    QTest::addColumn<int>("sourceKind"); // 0 opaque, 1 see-through, 2 two pixels a pixel
    QTest::addColumn<bool>("direct");
    QTest::newRow("plain") << PainterChange::None << 0 << true;
    QTest::newRow("opaque picture, Source composition")
        << PainterChange::SourceComposition << 0 << true;
    QTest::newRow("half opacity") << PainterChange::HalfOpacity << 0 << false;
    QTest::newRow("multiply composition") << PainterChange::MultiplyComposition << 0 << false;
    QTest::newRow("clip set after the copy object") << PainterChange::ClipAfterwards << 0 << false;
    QTest::newRow("scale set after the copy object")
        << PainterChange::ScaleAfterwards << 0 << false;
    QTest::newRow("painter begun on another image")
        << PainterChange::PainterOnAnotherImage << 0 << true;
    QTest::newRow("see-through picture") << PainterChange::None << 1 << false;
    QTest::newRow("see-through picture, Source composition")
        << PainterChange::SourceComposition << 1 << false;
    QTest::newRow("picture of two pixels a pixel") << PainterChange::None << 2 << false;
}

// The four pieces of a picture with a ring offset in one copy, large enough to be cut into bands
// across the pieces, with a row edit: each pixel as the painter draws its piece, and the
// edit's source positions those of the rows copied.
void tst_ImageDeviceCopy::copiesSeveralPartsAsThePainterDrawsEach() {
    const QImage source = patterned(QSize(3000, 1700));
    const QPoint offset(1100, 600);
    const QSize size = source.size();
    const std::vector<ImageDeviceCopy::Part> parts{
        {{0, 0}, QRect(offset, size - QSize(offset.x(), offset.y()))},
        {{size.width() - offset.x(), 0},
         QRect(0, offset.y(), offset.x(), size.height() - offset.y())},
        {{0, size.height() - offset.y()},
         QRect(offset.x(), 0, size.width() - offset.x(), offset.y())},
        {{size.width() - offset.x(), size.height() - offset.y()},
         QRect(QPoint(0, 0), QSize(offset.x(), offset.y()))},
    };
    QImage reference(size + QSize(20, 10), QImage::Format_RGB32);
    reference.fill(Untouched);
    QImage target = reference;
    {
        QPainter painter(&reference);
        painter.translate(5, 3);
        for (const ImageDeviceCopy::Part& part : parts)
            painter.drawImage(part.to, source, part.sourceRect);
    }
    // The edit inverts the first pixel of every row: its source pixel, inverted.
    std::atomic<int> editedRows = 0;
    {
        QPainter painter(&target);
        painter.translate(5, 3);
        QVERIFY(ImageDeviceCopy(painter).copy(parts, source,
                                              [&](QRgb* out, const QRgb* in, QPoint from, int) {
                                                  if (*in != source.pixel(from) || *out != *in)
                                                      return;
                                                  ++editedRows;
                                                  *out = ~*in | 0xFF000000;
                                              }));
    }
    QCOMPARE(editedRows.load(), 2 * size.height());
    for (const ImageDeviceCopy::Part& part : parts)
        for (int y = 0; y < part.sourceRect.height(); ++y) {
            const QPoint at = part.to + QPoint(5, 3 + y);
            reference.setPixel(at, ~reference.pixel(at) | 0xFF000000);
        }
    QCOMPARE(target, reference);
}

// Whatever the painter's state at the moment of the copy, the pixels are those the
// painter itself draws; only a plain opaque copy goes straight into the image.
void tst_ImageDeviceCopy::followsThePainterStateAtEachCopy() {
    QFETCH(PainterChange, change);
    QFETCH(int, sourceKind);
    QFETCH(bool, direct);
    const QSize size(300, 200);
    QImage source = sourceKind == 1 ? translucent(size) : patterned(size);
    if (sourceKind == 2)
        source.setDevicePixelRatio(2.0);
    QImage background = patterned(size + QSize(20, 20)).mirrored(true, false);
    const QPoint to(9, 4);
    const QRect sourceRect(3, 2, 280, 190);
    const auto before = [&](QPainter& painter) {
        switch (change) {
        case PainterChange::HalfOpacity:
            painter.setOpacity(0.5);
            break;
        case PainterChange::MultiplyComposition:
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            break;
        case PainterChange::SourceComposition:
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            break;
        default:
            break;
        }
    };
    const auto after = [&](QPainter& painter, QImage& other) {
        switch (change) {
        case PainterChange::ClipAfterwards:
            painter.setClipRect(QRect(20, 30, 100, 60));
            break;
        case PainterChange::ScaleAfterwards:
            painter.scale(2, 2);
            break;
        case PainterChange::PainterOnAnotherImage:
            painter.end();
            painter.begin(&other);
            break;
        default:
            break;
        }
    };
    // The painter's own drawing, and the copy's, into two pairs of the same images.
    QImage reference = background;
    QImage referenceOther = background;
    {
        QPainter painter(&reference);
        before(painter);
        after(painter, referenceOther);
        painter.drawImage(to, source, sourceRect);
    }
    QImage target = background;
    QImage targetOther = background;
    {
        QPainter painter(&target);
        before(painter);
        ImageDeviceCopy copy(painter);
        after(painter, targetOther);
        QCOMPARE(copy.copy(to, source, sourceRect), direct);
    }
    QCOMPARE(target, reference);
    QCOMPARE(targetOther, referenceOther);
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

// On screen the direct copy and the painter's drawing give the same window: the widget
// painted once each way (a clip on the painter sends the copy through the painter).
void tst_ImageDeviceCopy::showsTheSamePixelsEitherWayOnScreen() {
    QWidget window;
    window.resize(420, 310);
    const QImage source = patterned(QSize(400, 300));
    auto* widget = new WholeImageWidget(source, &window);
    widget->move(7, 5);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto shown = [&](bool throughPainter) {
        widget->clipped = throughPainter;
        widget->repaint();
        [&] { QCOMPARE(widget->lastDirect, !throughPainter); }();
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage direct = shown(false);
    const QImage painted = shown(true);
    QCOMPARE(direct, painted);
    QCOMPARE(direct.copy(QRect(widget->pos(), source.size())), source);
}

QTEST_MAIN(tst_ImageDeviceCopy)
#include "tst_imagedevicecopy.moc"
