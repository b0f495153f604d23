// The reference overlay's rasteriser against a straightforward drawing of the same shapes:
// for tables of random lines and outlines, in every direction, running off the image's
// edges, few (drawn on one thread) and many (drawn in bands of rows over the cores), the
// overlay's image holds exactly the pixels of the simple drawing.

#include "support/mapbuilder.h"
#include "view/referenceoverlay.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cstdlib>

namespace {

// Step k of n of a line whose other axis moves by `delta`: k delta / n rounded half away
// from zero, in whole numbers.
int offsetAt(qint64 k, qint64 n, int delta) {
    const qint64 whole = (2 * k * std::abs(delta) + n) / (2 * n);
    return static_cast<int>(delta < 0 ? -whole : whole);
}

// One pixel a step along the longer axis from p1 to p2, both ends included, each pixel
// written where it lies in the image.
void simpleLine(QImage& image, QPoint p1, QPoint p2, QRgb colour) {
    const int dx = p2.x() - p1.x();
    const int dy = p2.y() - p1.y();
    const qint64 n = std::max(std::abs(dx), std::abs(dy));
    for (qint64 k = 0; k <= n; ++k) {
        const QPoint p = n == 0 ? p1 : p1 + QPoint(offsetAt(k, n, dx), offsetAt(k, n, dy));
        if (image.rect().contains(p))
            image.setPixel(p, colour);
    }
}

// The shapes drawn one after another on one thread: the outlines, then the lines over them.
QImage simpleRender(const ReferenceShapes& shapes, const QRect& region) {
    QImage image(region.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPoint o = region.topLeft();
    for (const ReferenceBox& b : shapes.boxes) {
        const QRect r = b.rect.translated(-o);
        const QRgb c = referenceoverlay::colourOf(b.colour);
        simpleLine(image, r.topLeft(), r.topRight(), c);
        simpleLine(image, r.bottomLeft(), r.bottomRight(), c);
        simpleLine(image, r.topLeft(), r.bottomLeft(), c);
        simpleLine(image, r.topRight(), r.bottomRight(), c);
    }
    for (const ReferenceLine& l : shapes.lines)
        simpleLine(image, l.line.p1() - o, l.line.p2() - o, referenceoverlay::colourOf(l.colour));
    return image;
}

// How the random lines run.
enum class Lines {
    Anywhere, // ends anywhere in and around the region
    Short,    // strokes of up to 6 pixels, like the arrowheads
    Straight, // level, upright and single pixels
    Long,     // far past the region's edges, longer than the fixed-point steps reach
};

ReferenceShapes randomShapes(quint32 seed, Lines kind, int lines, int boxes, const QRect& area) {
    QRandomGenerator random(seed);
    const auto between = [&](int low, int high) { return random.bounded(low, high + 1); };
    const auto colour = [&] { return ReferenceColour(random.bounded(6)); };
    // Ends up to a quarter of the area outside it.
    const auto anywhere = [&] {
        return QPoint(between(area.left() - area.width() / 4, area.right() + area.width() / 4),
                      between(area.top() - area.height() / 4, area.bottom() + area.height() / 4));
    };
    ReferenceShapes shapes;
    for (int i = 0; i < boxes; ++i) {
        const QPoint corner = anywhere();
        shapes.add({QRect(corner, QSize(between(1, 60), between(1, 60))), colour()});
    }
    for (int i = 0; i < lines; ++i) {
        QPoint from = anywhere();
        QPoint to = anywhere();
        switch (kind) {
        case Lines::Anywhere:
            break;
        case Lines::Short:
            to = from + QPoint(between(-6, 6), between(-6, 6));
            break;
        case Lines::Straight:
            if (i % 3 == 0)
                to.setY(from.y());
            else if (i % 3 == 1)
                to.setX(from.x());
            else
                to = from;
            break;
        case Lines::Long: {
            // Near a pixel of the area, tens of thousands of steps from either end, one in
            // 25 millions (the simple drawing walks all of them).
            const QPoint through = from;
            const int reach = i % 25 == 0 ? 2000000 : 50000;
            const QPoint away(between(-reach, reach), between(-reach, reach));
            from = through - away;
            to = through + away + QPoint(between(-300, 300), between(-300, 300));
            break;
        }
        }
        shapes.add({QLine(from, to), colour()});
    }
    return shapes;
}

// The first pixel where two images differ, or an empty text.
QString firstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Lines)

class TestReferenceRender : public QObject {
    Q_OBJECT

private slots:
    void sameAsSimpleDrawing_data();
    void sameAsSimpleDrawing();
    void blocksInViewSameAsSimpleDrawing_data();
    void blocksInViewSameAsSimpleDrawing();
};

void TestReferenceRender::sameAsSimpleDrawing_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<Lines>("kind");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("boxes");
    // Where the shapes lie, and the region drawn: the shapes' bounds or a part of them.
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("region");

    const QRect small(0, 0, 200, 150);
    const QRect large(0, 0, 700, 613);
    // Few shapes: one thread.
    QTest::newRow("few, anywhere") << 1u << Lines::Anywhere << 60 << 5 << small << small;
    QTest::newRow("few, region moved off the origin")
        << 2u << Lines::Anywhere << 60 << 5 << small.translated(37, -20)
        << QRect(40, -10, 150, 120);
    QTest::newRow("few, short strokes") << 3u << Lines::Short << 300 << 0 << small << small;
    QTest::newRow("few, level, upright and single pixels")
        << 4u << Lines::Straight << 90 << 10 << small << small;
    QTest::newRow("few, far past the edges") << 5u << Lines::Long << 40 << 0 << small << small;
    // Many shapes: bands of rows, the last one short (613 rows).
    QTest::newRow("many, anywhere") << 11u << Lines::Anywhere << 6000 << 300 << large << large;
    QTest::newRow("many, region moved off the origin")
        << 12u << Lines::Anywhere << 6000 << 300 << large.translated(-45, 70)
        << QRect(-30, 90, 650, 500);
    QTest::newRow("many, short strokes") << 13u << Lines::Short << 20000 << 0 << large << large;
    QTest::newRow("many, level, upright and single pixels")
        << 14u << Lines::Straight << 6000 << 500 << large << large;
    QTest::newRow("many, far past the edges")
        << 15u << Lines::Long << 2500 << 100 << large << large;
    QTest::newRow("many boxes, few lines") << 16u << Lines::Short << 10 << 2500 << large << large;
}

void TestReferenceRender::sameAsSimpleDrawing() {
    QFETCH(quint32, seed);
    QFETCH(Lines, kind);
    QFETCH(int, lines);
    QFETCH(int, boxes);
    QFETCH(QRect, area);
    QFETCH(QRect, region);
    const ReferenceShapes shapes = randomShapes(seed, kind, lines, boxes, area);
    const QImage expected = simpleRender(shapes, region);
    const QImage drawn = referenceoverlay::render(shapes, region);
    QCOMPARE(drawn.format(), expected.format());
    QCOMPARE(firstDifference(drawn, expected), QString());
}

void TestReferenceRender::blocksInViewSameAsSimpleDrawing_data() {
    QTest::addColumn<int>("blockPixels");
    QTest::addColumn<QPoint>("firstBlock");
    QTest::addColumn<QSize>("areaPixels");
    // The region drawn, relative to the shapes' bounds.
    QTest::addColumn<QMargins>("grown");
    // A map of 255 x 255 blocks of every function.
    QTest::newRow("the whole map at 25 %") << 4 << QPoint(0, 0) << QSize(1020, 1020) << QMargins();
    QTest::newRow("a part, scrolled, at 100 %")
        << 16 << QPoint(40, 70) << QSize(1000, 700) << QMargins();
    QTest::newRow("a region past the bounds")
        << 4 << QPoint(0, 0) << QSize(1020, 1020) << QMargins(3, 60, 5, 70);
    QTest::newRow("a region inside the bounds")
        << 4 << QPoint(0, 0) << QSize(1020, 1020) << QMargins(-100, -250, -30, -97);
}

void TestReferenceRender::blocksInViewSameAsSimpleDrawing() {
    QFETCH(int, blockPixels);
    QFETCH(QPoint, firstBlock);
    QFETCH(QSize, areaPixels);
    QFETCH(QMargins, grown);
    const qx::MapDocument map = qx::test::sampleDocument(255, 255);
    const ReferenceView view{firstBlock, blockPixels, areaPixels, QSize(255, 255)};
    const ReferenceShapes shapes = referenceoverlay::shapesInView(map, view, std::nullopt, true);
    QVERIFY(shapes.lines.size() > 1000);
    const QRect region = shapes.bounds.marginsAdded(grown);
    QCOMPARE(
        firstDifference(referenceoverlay::render(shapes, region), simpleRender(shapes, region)),
        QString());
}

QTEST_APPLESS_MAIN(TestReferenceRender)
#include "tst_referencerender.moc"
