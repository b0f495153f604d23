// What function blocks act on, drawn over the map view's picture in the function layer: the
// block under the pointer at 100 % and 200 %, every block in view with Ctrl+L, a
// destination outside the map at the map's edge in the warning colour; the picture below
// never changes.

#include "view/mapviewfixture.h"
#include "view/referenceoverlay.h"
#include "view/viewzoom.h"

#include <QtTest>

using namespace viewtest;

namespace {

qx::Block function(int functionClass, int p1, int p2) {
    return {0, 0, static_cast<std::uint8_t>(functionClass << 4), static_cast<std::uint8_t>(p1),
            static_cast<std::uint8_t>(p2)};
}

// The picture as painted on screen, overlays included; drawing-area pixels.
QImage shown(frmMapEdit& view) {
    const QImage all = view.picMap->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return all.copy(view.picMap->contentsRect());
}

QPoint centreOf(QPoint block, int side) {
    return block * side + QPoint(side / 2, side / 2);
}

// The pixels of a horizontal or vertical line from a to b, both ends included.
std::vector<QPoint> straight(QPoint a, QPoint b) {
    std::vector<QPoint> pixels;
    const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    for (QPoint p = a; p != b; p += step)
        pixels.push_back(p);
    pixels.push_back(b);
    return pixels;
}

// The outline's pixels of `r`.
std::vector<QPoint> outline(QRect r) {
    std::vector<QPoint> pixels;
    for (const auto& side :
         {straight(r.topLeft(), r.topRight()), straight(r.topRight(), r.bottomRight()),
          straight(r.bottomRight(), r.bottomLeft()), straight(r.bottomLeft(), r.topLeft())})
        pixels.insert(pixels.end(), side.begin(), side.end());
    return pixels;
}

// Every pixel of `screen` away from the overlay's bounds is the picture's own.
bool unchangedAway(const QImage& screen, const QImage& picture, QRect overlay) {
    const QRect near = overlay.adjusted(-1, -1, 1, 1);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (!near.contains(x, y) && screen.pixel(x, y) != picture.pixel(x, y))
                return false;
    return true;
}

void hover(frmMapEdit& view, QPoint block) {
    const int side = view.zoom().blockPixels();
    move(view, QPointF(centreOf(block, side)), Qt::NoButton);
}

} // namespace

class TestReferences : public QObject {
    Q_OBJECT

private slots:
    void hoveredBlock_data();
    void hoveredBlock();
    void otherLayersShowNothing();
    void ctrlLShowsEveryBlockInView();
    void outsideDestinationAtMapEdge();
};

void TestReferences::hoveredBlock_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("functionClass");
    QTest::addColumn<int>("p1");
    QTest::addColumn<int>("p2");
    // The block in view carrying the function, the line's ends in blocks (their centres),
    // or the outline's blocks (left, top, right, bottom inclusive).
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QRgb>("colour");

    const QRgb teleport = referenceoverlay::colourOf(ReferenceColour::Teleport);
    const QRgb copy = referenceoverlay::colourOf(ReferenceColour::CopyIcon);
    const QRgb nearby = referenceoverlay::colourOf(ReferenceColour::Nearby);
    const QRgb area = referenceoverlay::colourOf(ReferenceColour::Area);
    const QRgb moved = referenceoverlay::colourOf(ReferenceColour::Move);
    for (const int percent : {100, 200}) {
        const auto row = [percent](const char* name) {
            return &QTest::newRow(qPrintable(QStringLiteral("%1, %2 %").arg(name).arg(percent)));
        };
        *row("absolute teleport") << percent << 1 << 5 << 1 << QPoint(1, 1) << QPoint(1, 1)
                                  << QPoint(5, 1) << QRect() << teleport;
        *row("relative teleport") << percent << 2 << 128 << 128 + 3 << QPoint(2, 0) << QPoint(2, 0)
                                  << QPoint(2, 3) << QRect() << teleport;
        *row("copy icon to") << percent << 3 << 0 << 2 << QPoint(4, 2) << QPoint(4, 2)
                             << QPoint(0, 2) << QRect() << copy;
        *row("copy icon from") << percent << 4 << 0 << 2 << QPoint(4, 2) << QPoint(0, 2)
                               << QPoint(4, 2) << QRect() << copy;
        *row("nearby block") << percent << 6 << 8 + ((8 - 2) << 4) << 0 << QPoint(3, 3)
                             << QPoint(3, 3) << QPoint(3, 1) << QRect() << nearby;
        *row("define dimensions") << percent << 5 << 2 << 1 << QPoint(1, 1) << QPoint() << QPoint()
                                  << QRect(QPoint(1, 1), QPoint(3, 2)) << area;
        *row("copy/move down") << percent << 7 << 9 << 3 << QPoint(1, 0) << QPoint(1, 0)
                               << QPoint(1, 3) << QRect(QPoint(1, 1), QPoint(1, 3)) << moved;
    }
}

void TestReferences::hoveredBlock() {
    QFETCH(int, percent);
    QFETCH(int, functionClass);
    QFETCH(int, p1);
    QFETCH(int, p2);
    QFETCH(QPoint, at);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, box);
    QFETCH(QRgb, colour);
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    // Only the references over the picture: the marks of the event options are not drawn.
    view.picMap->setOverlayPainter({});
    view.setZoom(*ViewZoom::ofPercent(percent));
    editor.scrollTo(0, 0);
    editor.setUp().doc.block(at.x(), at.y()) = function(functionClass, p1, p2);
    editor.setUp().ToolMode = qx::tool::Functions;
    const QImage picture = editor.fullRepaint();
    const int side = view.zoom().blockPixels();

    hover(view, at);
    const QImage screen = shown(view);
    std::vector<QPoint> expected;
    if (from != to)
        expected = straight(centreOf(from, side), centreOf(to, side));
    if (!box.isNull()) {
        const auto edge = outline(
            QRect(box.topLeft() * side, (box.bottomRight() + QPoint(1, 1)) * side - QPoint(1, 1)));
        expected.insert(expected.end(), edge.begin(), edge.end());
    }
    QRect bounds;
    for (const QPoint p : expected) {
        QCOMPARE(QColor(screen.pixel(p)), QColor(colour));
        bounds |= QRect(p, QSize(1, 1));
    }
    // An arrowhead lies within its length of the tip; nothing else is drawn over.
    QVERIFY(unchangedAway(
        screen, picture,
        bounds.adjusted(-ArrowHeadLength, -ArrowHeadLength, ArrowHeadLength, ArrowHeadLength)));
    // The picture itself holds none of it.
    QCOMPARE(editor.image(), picture);

    // Away from the block, nothing is drawn.
    hover(view, at + QPoint(0, 6));
    QCOMPARE(shown(view), picture);
}

void TestReferences::otherLayersShowNothing() {
    Editor editor(40, 30);
    editor.setUp().doc.block(1, 1) = function(1, 5, 1);
    for (const auto layer : {qx::tool::Icons, qx::tool::Shapes, qx::tool::Sprites}) {
        editor.setUp().ToolMode = layer;
        editor.view().refresh();
        hover(editor.view(), QPoint(1, 1));
        QVERIFY(editor.view().picMap->references().empty());
    }
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.view().refresh();
    QVERIFY(!editor.view().picMap->references().empty());
}

void TestReferences::ctrlLShowsEveryBlockInView() {
    Editor editor(100, 100);
    editor.main.show();
    editor.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.main));
    frmMapEdit& view = editor.view();
    // Three teleports in view, one far out of view pointing into it.
    for (const int x : {1, 3, 5})
        editor.setUp().doc.block(x, 1) = function(1, x, 5);
    editor.setUp().doc.block(90, 90) = function(1, 2, 2);
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.scrollTo(0, 0);
    editor.fullRepaint();
    QVERIFY(view.picMap->references().empty());

    QTest::keyClick(&editor.main, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(view.referencesShown());
    const ReferenceShapes& shapes = view.picMap->references();
    QCOMPARE(shapes.lines.size(), std::size_t{3 * 3}); // a shaft and two strokes each
    for (const int x : {1, 3, 5})
        QCOMPARE(shapes.lines[(x / 2) * 3].line, QLine(centreOf({x, 1}, 16), centreOf({x, 5}, 16)));
    const QImage screen = shown(view);
    for (const QPoint p : straight(centreOf({3, 1}, 16), centreOf({3, 5}, 16)))
        QCOMPARE(QColor(screen.pixel(p)),
                 QColor(referenceoverlay::colourOf(ReferenceColour::Teleport)));

    QTest::keyClick(&editor.main, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!view.referencesShown());
    QVERIFY(view.picMap->references().empty());
}

void TestReferences::outsideDestinationAtMapEdge() {
    // A 10 x 6 map, smaller than the window: the picture ends at the map's right edge,
    // drawing-area column 159, and the arrow there.
    Editor editor(10, 6);
    frmMapEdit& view = editor.view();
    editor.setUp().doc.block(2, 3) = function(1, 200, 3);
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.fullRepaint();
    hover(view, QPoint(2, 3));
    const QImage screen = shown(view);
    const QRgb warning = referenceoverlay::colourOf(ReferenceColour::Outside);
    for (const QPoint p :
         straight(centreOf({2, 3}, 16), QPoint(10 * 16 - 1, centreOf({2, 3}, 16).y())))
        QCOMPARE(QColor(screen.pixel(p)), QColor(warning));
    QCOMPARE(view.picMap->references().lines.front().line.p2(),
             QPoint(10 * 16 - 1, centreOf({2, 3}, 16).y()));
}

QTEST_MAIN(TestReferences)
#include "tst_references.moc"
