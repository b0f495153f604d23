// The reference overlay's geometry: what each kind of function reference becomes as lines
// and outlines in drawing-area pixels, at two zooms, clipped to the map and to the view.

#include "document/functionreference.h"
#include "support/mapbuilder.h"
#include "view/referencegeometry.h"
#include "view/referenceoverlay.h"

#include <QtTest>

// Lets these types travel through the QVariant-based columns of the test table. The declarations
// must come before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(ReferenceShapes)
Q_DECLARE_METATYPE(qx::FunctionReference)
Q_DECLARE_METATYPE(qx::BlockPosition)

namespace {

using Kind = qx::FunctionReference::Kind;
using C = ReferenceColour;

// Builds a reference directly instead of decoding a block's bytes. The area spans one block, its
// far corner lying one past the target: (25, 1) gives 25, 1, 26, 2.
qx::FunctionReference toBlock(Kind kind, qx::BlockPosition target) {
    qx::FunctionReference r;
    r.kind = kind;
    r.target = target;
    r.area = {target.x, target.y, target.x + 1, target.y + 1};
    return r;
}

// Packs the class into the upper four bits of the third byte, so class 1 becomes 16, and has the
// production code decode it. Class must be 0 to 15 and both parameters 0 to 255, or the casts drop
// bits. The 30 x 20 size must match the map size used in shapes().
qx::FunctionReference ofBlock(int functionClass, int p1, int p2, qx::BlockPosition at) {
    const qx::Block block{0, 0, static_cast<std::uint8_t>(functionClass << 4),
                          static_cast<std::uint8_t>(p1), static_cast<std::uint8_t>(p2)};
    return qx::functionReference(block, at, 30, 20);
}

// The shaft and the head's two strokes, 45 degrees back from the tip.
std::vector<ReferenceLine> arrow(QPoint from, QPoint to, QPoint left, QPoint right, C colour) {
    // The order is part of the expectation, because shapes() compares line by line: shaft, then
    // the stroke on the left hand of someone travelling along the arrow, then the right. Both
    // strokes start at the tip.
    return {{QLine(from, to), colour}, {QLine(to, left), colour}, {QLine(to, right), colour}};
}

} // namespace

// One test compares single references with coordinates worked out by hand; the other compares the
// collection for a whole view with a plain loop over its blocks.
class TestReferenceGeometry : public QObject {
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void everyBlockInViewInTheBlocksOrder_data();
    void everyBlockInViewInTheBlocksOrder();
};

// An arrow end is the middle of a block: (block - first block) * blockPixels + blockPixels / 2.
// For block 5 in an unscrolled view that is 5 * 16 + 8 = 88 at 100 % and 5 * 32 + 16 = 176 at 200
// %. The head keeps its pixel size at both.
void TestReferenceGeometry::shapes_data() {
    QTest::addColumn<qx::FunctionReference>("reference");
    QTest::addColumn<qx::BlockPosition>("at");
    QTest::addColumn<int>("blockPixels");
    QTest::addColumn<QPoint>("firstBlock");
    QTest::addColumn<ReferenceShapes>("expected");

    // A 30 x 20 map, a view of 10 x 8 blocks at any zoom.
    // Heads: the strokes run 5 pixels back from the tip at 45 degrees, 3.5 rounded to 4.
    const auto right = [](QPoint from, QPoint tip, C c) {
        return arrow(from, tip, tip + QPoint(-4, -4), tip + QPoint(-4, 4), c);
    };
    // Pixel y grows downwards, so both strokes of a downward head have negative y offsets, and the
    // traveller's left is the larger x.
    const auto down = [](QPoint from, QPoint tip, C c) {
        return arrow(from, tip, tip + QPoint(4, -4), tip + QPoint(-4, -4), c);
    };
    const auto up = [](QPoint from, QPoint tip, C c) {
        return arrow(from, tip, tip + QPoint(-4, 4), tip + QPoint(4, 4), c);
    };
    const auto left = [](QPoint from, QPoint tip, C c) {
        return arrow(from, tip, tip + QPoint(4, 4), tip + QPoint(4, -4), c);
    };
    const auto lines = [](std::vector<ReferenceLine> l) { return ReferenceShapes{l, {}}; };

    QTest::newRow("absolute teleport, 100 %")
        << ofBlock(1, 5, 1, {1, 1}) << qx::BlockPosition{1, 1} << 16 << QPoint(0, 0)
        << lines(right({24, 24}, {88, 24}, C::Teleport));
    QTest::newRow("absolute teleport, 200 %")
        << ofBlock(1, 5, 1, {1, 1}) << qx::BlockPosition{1, 1} << 32 << QPoint(0, 0)
        << lines(right({48, 48}, {176, 48}, C::Teleport));
    // Relative offsets are stored with 128 added, so 128 and 131 mean 0 across and 3 down, to
    // block (4, 6). With the view starting at (2, 2), y runs from (3 - 2) * 16 + 8 = 24 to (6 - 2)
    // * 16 + 8 = 72.
    QTest::newRow("relative teleport down, scrolled")
        << ofBlock(2, 128, 128 + 3, {4, 3}) << qx::BlockPosition{4, 3} << 16 << QPoint(2, 2)
        << lines(down({40, 24}, {40, 72}, C::Teleport));
    QTest::newRow("copy icon to, up") << ofBlock(3, 2, 0, {2, 4}) << qx::BlockPosition{2, 4} << 16
                                      << QPoint(0, 0) << lines(up({40, 72}, {40, 8}, C::CopyIcon));
    // The parameters name the source (0, 1), so the shaft starts there and the tip lies on the
    // block that holds the function.
    QTest::newRow("copy icon from points at the reader")
        << ofBlock(4, 0, 1, {3, 1}) << qx::BlockPosition{3, 1} << 16 << QPoint(0, 0)
        << lines(right({8, 24}, {56, 24}, C::CopyIcon));
    // One byte holds both offsets, each with 8 added: x in the low four bits, y in the high four.
    // Here 6 and 8 mean 2 to the left and 0 down, so the tip is in block (3, 2).
    QTest::newRow("nearby block, left")
        << ofBlock(6, 8 - 2 + (8 << 4), 0, {5, 2}) << qx::BlockPosition{5, 2} << 16 << QPoint(0, 0)
        << lines(left({88, 40}, {56, 40}, C::Nearby));
    // The parameters count the blocks beyond the first, so 2 and 1 cover 3 x 2 blocks, or 96 x 64
    // pixels.
    QTest::newRow("define dimensions, 200 %")
        << ofBlock(5, 2, 1, {1, 1}) << qx::BlockPosition{1, 1} << 32 << QPoint(0, 0)
        << ReferenceShapes{{}, {{QRect(32, 32, 96, 64), C::Area}}};
    // The outline covers the three blocks after the function's own, columns 2 to 4, and the arrow
    // ends in the middle of the last one: 4 * 16 + 8 = 72.
    QTest::newRow("copy/move right 3")
        << ofBlock(7, 8, 3, {1, 2}) << qx::BlockPosition{1, 2} << 16 << QPoint(0, 0)
        << ReferenceShapes{right({24, 40}, {72, 40}, C::Move), {{QRect(32, 32, 48, 16), C::Move}}};
    QTest::newRow("copy/move of distance 0 draws nothing")
        << ofBlock(7, 8, 0, {1, 2}) << qx::BlockPosition{1, 2} << 16 << QPoint(0, 0)
        << ReferenceShapes{};
    // The distance is 5, so the empty result comes from the direction value alone, unlike the row
    // above.
    QTest::newRow("a move toward the robot has no known direction")
        << ofBlock(7, 12, 5, {1, 2}) << qx::BlockPosition{1, 2} << 16 << QPoint(0, 0)
        << ReferenceShapes{};
    // The map's right edge at 25 %: pixel (30 - 22) * 4 - 1 = 31, inside the 40-pixel view.
    QTest::newRow("teleport out of the map stops at its edge, warning colour, 25 %")
        << ofBlock(1, 200, 1, {25, 1}) << qx::BlockPosition{25, 1} << 4 << QPoint(22, 0)
        << lines(right({14, 6}, {31, 6}, C::Outside));
    // Row 250 lies below the 20-row map, which gives the warning colour. The map's own edge is out
    // of view too, so the shaft starts at the view's last pixel row, 8 * 16 - 1 = 127.
    QTest::newRow("copy icon from outside the map: from the edge, warning colour")
        << ofBlock(4, 2, 250, {2, 1}) << qx::BlockPosition{2, 1} << 16 << QPoint(0, 0)
        << lines(up({40, 127}, {40, 24}, C::Outside));
    // Leaving the view alone does not change the colour, since block (25, 1) is inside the map.
    // The tip would be at x = 408 and is cut to 10 * 16 - 1 = 159, where the head is still drawn.
    QTest::newRow("a destination out of view is drawn to the view's edge")
        << toBlock(Kind::AbsoluteTeleport, {25, 1}) << qx::BlockPosition{1, 1} << 16 << QPoint(0, 0)
        << lines(right({24, 24}, {159, 24}, C::Teleport));
    // Ten columns from 25 would reach 34, but the map ends at 29, leaving five columns or 80
    // pixels.
    QTest::newRow("dimensions leaving the map: the part in the map, warning colour")
        << ofBlock(5, 9, 0, {25, 1}) << qx::BlockPosition{25, 1} << 16 << QPoint(20, 0)
        << ReferenceShapes{{}, {{QRect(80, 16, 80, 16), C::Outside}}};
    // An arrow here would have no length, so an outline stands in for it.
    QTest::newRow("teleport to its own block: the block's outline")
        << ofBlock(1, 3, 2, {3, 2}) << qx::BlockPosition{3, 2} << 16 << QPoint(0, 0)
        << ReferenceShapes{{}, {{QRect(48, 32, 16, 16), C::Teleport}}};
}

void TestReferenceGeometry::shapes() {
    QFETCH(qx::FunctionReference, reference);
    QFETCH(qx::BlockPosition, at);
    QFETCH(int, blockPixels);
    QFETCH(QPoint, firstBlock);
    QFETCH(ReferenceShapes, expected);
    ReferenceShapes shapes;
    // The area scales with the zoom, so each row sees the same 10 x 8 blocks.
    const ReferenceView view{firstBlock, blockPixels, QSize(10, 8) * blockPixels, QSize(30, 20)};
    addReferenceShapes(shapes, reference, at, view);
    // The sizes are compared before the loop because a failed QCOMPARE leaves the function, which
    // keeps the indexing of expected within range.
    QCOMPARE(shapes.boxes.size(), expected.boxes.size());
    for (std::size_t i = 0; i < shapes.boxes.size(); ++i) {
        QCOMPARE(shapes.boxes[i].rect, expected.boxes[i].rect);
        QCOMPARE(int(shapes.boxes[i].colour), int(expected.boxes[i].colour));
    }
    QCOMPARE(shapes.lines.size(), expected.lines.size());
    for (std::size_t i = 0; i < shapes.lines.size(); ++i) {
        QCOMPARE(shapes.lines[i].line, expected.lines[i].line);
        QCOMPARE(int(shapes.lines[i].colour), int(expected.lines[i].colour));
    }
}

namespace {

// The rectangle covering every line's two ends and every outline.
QRect coveredBy(const ReferenceShapes& shapes) {
    // Starts as a null rectangle, which a union ignores, so empty shapes give a null result. Each
    // line end counts as one pixel, which makes the direction of a line irrelevant: (88, 40) to
    // (56, 40) covers x 56 to 88, 33 pixels wide.
    QRect result;
    for (const ReferenceLine& l : shapes.lines)
        result |= QRect(l.line.p1(), QSize(1, 1)) | QRect(l.line.p2(), QSize(1, 1));
    for (const ReferenceBox& b : shapes.boxes)
        result |= b.rect;
    return result;
}

} // namespace

// The sizes are chosen around the map's edges: 255 * 4 = 1020 fits the whole map exactly, 8 pixels
// show two columns, and from (240, 245) only 15 columns and 10 rows remain although the view has
// room for more.
void TestReferenceGeometry::everyBlockInViewInTheBlocksOrder_data() {
    QTest::addColumn<int>("blockPixels");
    QTest::addColumn<QPoint>("firstBlock");
    QTest::addColumn<QSize>("areaPixels");
    // A map of 255 x 255 blocks of every function; the view's size in pixels.
    QTest::newRow("the whole map at 25 %") << 4 << QPoint(0, 0) << QSize(1020, 1020);
    QTest::newRow("a part, scrolled, at 100 %") << 16 << QPoint(40, 70) << QSize(1000, 700);
    QTest::newRow("a narrow strip at 25 %") << 4 << QPoint(3, 0) << QSize(8, 1020);
    QTest::newRow("past the map's corner") << 16 << QPoint(240, 245) << QSize(800, 600);
}

void TestReferenceGeometry::everyBlockInViewInTheBlocksOrder() {
    QFETCH(int, blockPixels);
    QFETCH(QPoint, firstBlock);
    QFETCH(QSize, areaPixels);
    const qx::MapDocument map = qx::test::sampleDocument(255, 255);
    const ReferenceView view{firstBlock, blockPixels, areaPixels, QSize(255, 255)};
    // The blocks one after another, row by row, on one thread.
    ReferenceShapes expected;
    // Rounds up so that blocks cut by the view's edge count: 1000 / 16 = 62.5 becomes 63 columns,
    // 40 to 102. QRect's right and bottom are inclusive, hence the <= below, and 254 is the last
    // block index.
    const QRect blocks(firstBlock, QSize((areaPixels.width() + blockPixels - 1) / blockPixels,
                                         (areaPixels.height() + blockPixels - 1) / blockPixels));
    for (int y = blocks.top(); y <= std::min(blocks.bottom(), 254); ++y)
        for (int x = blocks.left(); x <= std::min(blocks.right(), 254); ++x)
            addReferenceShapes(expected, qx::functionReference(map.block(x, y), {x, y}, 255, 255),
                               {x, y}, view);
    // Without this, two empty results would compare equal and prove nothing.
    QVERIFY(!expected.empty());

    const ReferenceShapes shapes = referenceoverlay::shapesInView(map, view, std::nullopt, true);
    QCOMPARE(shapes.lines.size(), expected.lines.size());
    QCOMPARE(shapes.boxes.size(), expected.boxes.size());
    // Order matters as well as content: the result must read as if the blocks had been visited row
    // by row.
    QVERIFY(shapes.lines == expected.lines);
    QVERIFY(shapes.boxes == expected.boxes);
    // The lines and boxes are already known to be equal, so one covering rectangle serves both.
    // The second check shows that addReferenceShapes keeps bounds up to date while shapes are
    // appended.
    QCOMPARE(shapes.bounds, coveredBy(expected));
    QCOMPARE(expected.bounds, coveredBy(expected));
}

// Only geometry is computed and no widget is created, so the tests run without an application
// object.
QTEST_APPLESS_MAIN(TestReferenceGeometry)
#include "tst_referencegeometry.moc"
