/*
 * Checks how the map view lays itself out, scrolls and draws. The layout tests compare picture
 * size, scroll ranges and page steps with worked numbers for given window and map sizes. The
 * drawing tests rest on one rule: whatever incremental path led to the current picture, it must
 * equal a full repaint at the same scroll position, and a full repaint must equal what
 * BlockRenderer draws. Random maps use fixed seeds, so a failure can be repeated. State written
 * through setUp() does not redraw the view, so tests refresh or repaint before they look at
 * pixels.
 */
#include "document/defaultshapes.h"
#include "palettes/frmblocks.h"
#include "render/blockrenderer.h"
#include "support/spritewithpath.h"
#include "view/mapviewfixture.h"

#include <QMdiSubWindow>
#include <QWheelEvent>
#include <QtTest>
#include <random>

using namespace viewtest;

namespace {

// Both colours have full alpha, as QImage::pixel returns it for an opaque pixel, so they can be
// compared with it directly. Magenta fills the picture to reveal what is drawn afterwards; Marker
// makes one pixel recognisable after it has moved.
constexpr QRgb Magenta = 0xFFFF00FF;
constexpr QRgb Marker = 0xFF00FF00;

// Scrolls to (h, v) with a single incremental redraw, as one scroll step of both bars.
void scrollInOneStep(frmMapEdit& view, int h, int v) {
    // With its signals blocked a bar changes its value without starting a redraw. Otherwise a
    // diagonal step would be drawn as two, first sideways and then down, and NewView would never
    // see both offsets change at once.
    const QSignalBlocker blockH(view.HScroll);
    const QSignalBlocker blockV(view.VScroll);
    view.HScroll->setValue(h);
    view.VScroll->setValue(v);
    view.NewView();
}

// Sends the event straight to the picture and returns when it has been handled. The pixel delta is
// left empty, so only the angle delta counts, where 120 is one notch.
void wheel(frmMapEdit& view, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {}) {
    const QPointF at(20, 20);
    QWheelEvent event(at, view.picMap->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.picMap, &event);
}

QPoint scroll(const frmMapEdit& view) {
    return {view.HScroll->value(), view.VScroll->value()};
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot without that ending once for
// each row. QFETCH finds a column by its name, so the variable must have the name and type given
// to addColumn.
class TestMapView : public QObject {
    Q_OBJECT

private slots:
    void loadPreparesTheTools();
    void layout_data();
    void layout();
    void layoutInTheWorkspaceFrame();
    void lowOrNarrowWindowKeepsTheLayout_data();
    void lowOrNarrowWindowKeepsTheLayout();
    void smallerMaximumLowersTheScrollValue();
    void minimizedViewTakesTheNewMapsRanges();
    void scrollingMovesPixelsAndPaintsTheStrip();
    void jumpPaintsTheWholeView();
    void scrollingEqualsAFullRepaint_data();
    void scrollingEqualsAFullRepaint();
    void fullRepaintMatchesTheMapRenderer_data();
    void fullRepaintMatchesTheMapRenderer();
    void blocksOutsideTheViewDrawNothing();
    void templateInTheSpriteLayer_data();
    void templateInTheSpriteLayer();
    void otherToolsDrawNoSprites_data();
    void otherToolsDrawNoSprites();
    void wheelScrolls_data();
    void wheelScrolls();
    void keysScroll_data();
    void keysScroll();
};

// InitView has to clear what a path left open before the new map: here EditingTemplate is 3 and
// the block palette is disabled, and afterwards the number is -1 and the palette and its frame are
// enabled.
void TestMapView::loadPreparesTheTools() {
    ScriptedPrompter prompter;
    frmMain main(prompter);
    const qx::Qxrked& state = main.state();
    TestState::of(main.document()).EditingTemplate = 3;
    main.blocks().setEnabled(false);
    setUpNewMap(main.document(), 30, 30);

    main.InitView();

    QCOMPARE(state.EditingTemplate, -1);
    QCOMPARE(state.DefaultShapes, qx::DefaultShapesTable);
    QVERIFY(main.blocks().isEnabled());
    QVERIFY(main.frameOf(&main.blocks())->isEnabled());
    QCOMPARE(main.mapEdit().windowTitle(), QStringLiteral("Map Editor"));
}

// The picture is 16 pixels for each visible block plus 4 for its border, and shows no more blocks
// than the map has. A window 400 wide holds 22 columns: 22 * 16 + 4 = 356. The scroll maximum is
// map size less visible blocks, 100 - 22 = 78, and the page is half the visible blocks, 11, but at
// least 1. A map of 20 columns fits, so its picture is 20 * 16 + 4 = 324 wide and the bar is
// hidden.
void TestMapView::layout_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("map");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("hMaximum"); // -1: hidden
    QTest::addColumn<int>("hPage");
    QTest::addColumn<int>("vMaximum");
    QTest::addColumn<int>("vPage");
    QTest::newRow("400 wide, map 100")
        << QSize(400, 300) << QSize(100, 100) << QSize(356, 228) << 78 << 11 << 86 << 7;
    QTest::newRow("400 wide, map 20")
        << QSize(400, 300) << QSize(20, 100) << QSize(324, 228) << -1 << 0 << 86 << 7;
    QTest::newRow("map smaller both ways")
        << QSize(400, 300) << QSize(20, 10) << QSize(324, 164) << -1 << 0 << -1 << 0;
    // Without a visible row just the 4 border pixels remain, and the maximum is the full map
    // height, 100 - 0. The rows for 85 and 86 pixels mark where the first row of blocks appears.
    QTest::newRow("height 64: no rows")
        << QSize(400, 64) << QSize(100, 100) << QSize(356, 4) << 78 << 11 << 100 << 1;
    QTest::newRow("height 85: no rows")
        << QSize(400, 85) << QSize(100, 100) << QSize(356, 4) << 78 << 11 << 100 << 1;
    QTest::newRow("height 86: one row")
        << QSize(400, 86) << QSize(100, 100) << QSize(356, 20) << 78 << 11 << 99 << 1;
    QTest::newRow("width 64: one column")
        << QSize(64, 300) << QSize(100, 100) << QSize(20, 228) << 99 << 1 << 86 << 7;
    QTest::newRow("width 72: two columns")
        << QSize(72, 300) << QSize(100, 100) << QSize(36, 228) << 98 << 1 << 86 << 7;
}

// Besides the sizes in the table this checks where the bars lie: one pixel beyond the picture and
// 17 pixels thick. For a picture 356 wide the vertical bar starts at x = 8 + 356 + 1 = 365.
void TestMapView::layout() {
    QFETCH(QSize, window);
    QFETCH(QSize, map);
    QFETCH(QSize, picture);
    QFETCH(int, hMaximum);
    QFETCH(int, hPage);
    QFETCH(int, vMaximum);
    QFETCH(int, vPage);
    ScriptedPrompter prompter;
    frmMain main(prompter);
    const qx::Qxrked& state = main.state();
    setUpNewMap(main.document(), map.width(), map.height());
    // This view stands alone outside the workspace, so resize sets the very size that DoResize
    // works with, without a frame around it.
    frmMapEdit view(main.document(), prompter, main);

    view.resize(window);
    view.DoResize();

    QCOMPARE(view.picMap->geometry(), QRect(QPoint(8, 8), picture));
    // The image is the drawing area; one without rows has no pixels at all.
    const QSize area = picture - QSize(4, 4);
    QCOMPARE(view.picMap->image().size(), area.isEmpty() ? QSize(0, 0) : area);
    // The division drops the 4 border pixels: 356 / 16 is 22, and a picture only 4 high gives 0
    // rows.
    QCOMPARE(int{state.ViewWidth}, picture.width() / 16);
    QCOMPARE(int{state.ViewHeight}, picture.height() / 16);
    QCOMPARE(view.VScroll->geometry(), QRect(8 + picture.width() + 1, 8, 17, picture.height()));
    QCOMPARE(view.HScroll->geometry(), QRect(8, 8 + picture.height() + 1, picture.width(), 17));
    // The window is never shown, so isVisible would be false for both bars in any case; isHidden
    // tells whether the layout hid them.
    QCOMPARE(view.HScroll->isHidden(), hMaximum < 0);
    QCOMPARE(view.VScroll->isHidden(), vMaximum < 0);
    // A hidden bar must have the range 0 to 0, so no offset can remain in it. Its steps have no
    // effect and are not compared.
    const auto checkBar = [](const QScrollBar* bar, int maximum, int page) {
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), std::max(maximum, 0));
        if (maximum >= 0) {
            QCOMPARE(bar->pageStep(), page);
            QCOMPARE(bar->singleStep(), 1);
        }
    };
    checkBar(view.HScroll, hMaximum, hPage);
    checkBar(view.VScroll, vMaximum, vPage);
    // Drawing in an area without rows must not fail.
    view.HScroll->setValue(5);
    view.VScroll->setValue(5);
    view.refresh();
}

// Inside the workspace the layout goes by the outer size of the subwindow and not by the space
// within its frame. That is why 400 x 300 gives the same 356 x 228 picture here as in the table of
// the layout test.
void TestMapView::layoutInTheWorkspaceFrame() {
    Editor editor(100, 100);

    // The frame's outer size counts, 312 x 216 as InitView leaves it.
    QCOMPARE(editor.frame()->size(), QSize(312, 216));
    QCOMPARE(editor.view().picMap->size(), QSize(276, 148));
    QCOMPARE(int{editor.state.ViewWidth}, 17);

    editor.resizeFrame({400, 300});
    QCOMPARE(editor.view().picMap->size(), QSize(356, 228));
    QCOMPARE(editor.view().HScroll->maximum(), 78);
}

// 64 pixels is the least size in either direction that is laid out, as the layout table shows. One
// pixel less must be ignored, even when the other direction has plenty of room.
void TestMapView::lowOrNarrowWindowKeepsTheLayout_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("height 63") << QSize(600, 63);
    QTest::newRow("width 63") << QSize(63, 600);
}

// The frame itself takes the new size, but picture, range, offset and column count stay as they
// were for 400 x 300. The offset of 30 would show a layout that was reset and built again.
void TestMapView::lowOrNarrowWindowKeepsTheLayout() {
    QFETCH(QSize, window);
    Editor editor(100, 100, {400, 300});
    editor.view().HScroll->setValue(30);

    editor.resizeFrame(window);

    QCOMPARE(editor.frame()->size(), window);
    QCOMPARE(editor.view().picMap->geometry(), QRect(8, 8, 356, 228));
    QCOMPARE(editor.view().HScroll->maximum(), 78);
    QCOMPARE(editor.view().HScroll->value(), 30);
    QCOMPARE(int{editor.state.ViewWidth}, 22);
}

// At 400 pixels 22 columns are visible and the offset can reach 78. At 600 there are 35, the
// maximum falls to 100 - 35 = 65, and the offset has to follow it down, or the view would show
// columns beyond the map's edge.
void TestMapView::smallerMaximumLowersTheScrollValue() {
    Editor editor(100, 100, {400, 300});
    std::mt19937 random(3);
    fillRandomly(editor.setUp().doc, random);
    editor.view().refresh();
    editor.scrollTo(78, 10);

    editor.resizeFrame({600, 300});

    QCOMPARE(editor.view().HScroll->maximum(), 65);
    QCOMPARE(editor.view().HScroll->value(), 65);
    // The view remembers the offset it last drew, and later incremental scrolls start from it, so
    // it must take on the lowered value too.
    QCOMPARE(editor.view().lastScroll(), QPoint(65, 10));
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());

    // Wide enough for the whole map: the bar goes away with the value 0.
    editor.resizeFrame({2000, 300});
    QVERIFY(editor.view().HScroll->isHidden());
    QCOMPARE(editor.view().HScroll->value(), 0);
    QCOMPARE(editor.view().picMap->width(), 100 * 16 + 4);
}

// A minimized view is too small to lay out and keeps its layout, but a New while it is
// minimized gives it the new map's scroll ranges: the old map's would scroll past the new
// map's edge.
void TestMapView::minimizedViewTakesTheNewMapsRanges() {
    Editor editor(100, 100);
    const int viewWidth = editor.state.ViewWidth;
    const int viewHeight = editor.state.ViewHeight;
    editor.frame()->showMinimized();
    // Valid for the old map, whose maxima are 100 - 17 = 83 and 100 - 9 = 91, but far beyond those
    // of the new one, 30 - 17 = 13 and 20 - 9 = 11.
    editor.scrollTo(80, 80);

    editor.setUp().doc.makeNewMap(30, 20);
    editor.main.InitView();

    QVERIFY(editor.frame()->isMinimized());
    QCOMPARE(int{editor.state.ViewWidth}, viewWidth);
    QCOMPARE(editor.view().HScroll->maximum(), 30 - viewWidth);
    QCOMPARE(editor.view().VScroll->maximum(), 20 - viewHeight);
    // Goes to the far corner, where a range that is too large would bring blocks outside the map
    // into view.
    editor.scrollTo(editor.view().HScroll->maximum(), editor.view().VScroll->maximum());
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());
}

// Scrolling from 10 to 13 must move the existing pixels by 3 * 16 = 48 and draw only a strip at
// the right edge. The picture is overwritten with one colour first, so a pixel that was drawn can
// be told from one that was moved.
void TestMapView::scrollingMovesPixelsAndPaintsTheStrip() {
    Editor editor(100, 100, {400, 300});
    std::mt19937 random(5);
    fillRandomly(editor.setUp().doc, random);
    editor.view().HScroll->setValue(10);
    QCOMPARE(int{editor.state.ViewWidth}, 22);
    editor.fillImage(Magenta);
    editor.setAreaPixel({100, 5}, Marker);

    editor.view().HScroll->setValue(13);

    const QImage scrolled = editor.image();
    const QImage full = editor.fullRepaint();
    // Moved 48 pixels to the left, not drawn again.
    QCOMPARE(scrolled.pixel(52, 5), Marker);
    // The first 18 of the 22 visible columns may hold moved pixels only. The marker, now at 100 -
    // 48 = 52, is the one exception.
    for (int x = 0; x < 18 * 16; ++x)
        for (int y = 0; y < scrolled.height(); ++y)
            if (QPoint(x, y) != QPoint(52, 5) && scrolled.pixel(x, y) != Magenta)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) was drawn").arg(x).arg(y)));
    // Columns 31 to 34, at view columns 18 to 21, painted for every row.
    const QRect strip(18 * 16, 0, 4 * 16, scrolled.height());
    QCOMPARE(scrolled.copy(strip), full.copy(strip));
    QCOMPARE(editor.view().lastScroll(), QPoint(13, 0));
}

// Offset 0 shows columns 0 to 21 and offset 60 shows 60 to 81. Nothing overlaps, so no old pixel
// can be reused, and any magenta left over would make the comparison fail.
void TestMapView::jumpPaintsTheWholeView() {
    Editor editor(100, 100, {400, 300});
    std::mt19937 random(9);
    fillRandomly(editor.setUp().doc, random);
    editor.view().refresh();
    editor.fillImage(Magenta);

    editor.view().HScroll->setValue(60);

    const QImage scrolled = editor.image();
    QCOMPARE(scrolled, editor.fullRepaint());
}

void TestMapView::scrollingEqualsAFullRepaint_data() {
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<bool>("highlight");
    for (int mode = 0; mode <= 3; ++mode) {
        QTest::addRow("layer %d", mode) << mode << true;
        QTest::addRow("layer %d, no highlight", mode) << mode << false;
    }
}

// A random walk of 150 steps that compares the scrolled picture with a full repaint after each
// one. Small steps reuse pixels, while jumps can replace the whole picture, and mixing them tests
// the change from one to the other at many offsets.
void TestMapView::scrollingEqualsAFullRepaint() {
    QFETCH(int, toolMode);
    QFETCH(bool, highlight);
    Editor editor(70, 60, {400, 300});
    // Gives each of the eight rows a seed of its own, from 100 for layer 0 without highlight to
    // 107 for layer 3 with it.
    std::mt19937 random(100 + toolMode * 2 + highlight);
    fillRandomly(editor.setUp().doc, random);
    editor.setUp().ToolMode = static_cast<std::uint8_t>(toolMode);
    editor.setUp().options.highlightForeground = highlight;
    frmMapEdit& view = editor.view();
    // The picture alone is compared: without the marks of the map's logic drawn over it.
    view.picMap->setOverlayPainter({});
    editor.view().refresh();
    const int hMax = view.HScroll->maximum();
    const int vMax = view.VScroll->maximum();
    // The values 3 to 5 all take the default branch, so about half of the steps are diagonal,
    // where a strip is needed on two sides at once.
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> small(-3, 3);

    for (int step = 0; step < 150; ++step) {
        QPoint to = scroll(view);
        switch (kind(random)) {
        case 0: // anywhere at once
            to = {std::uniform_int_distribution<int>(0, hMax)(random),
                  std::uniform_int_distribution<int>(0, vMax)(random)};
            break;
        case 1:
            to.rx() += small(random);
            break;
        case 2:
            to.ry() += small(random);
            break;
        default: // diagonal
            to += QPoint(small(random), small(random));
            break;
        }
        // Small steps may point past an edge. They are clamped here because the bars would clamp
        // them anyway, and the failure message should name the offset really used.
        to = {std::clamp(to.x(), 0, hMax), std::clamp(to.y(), 0, vMax)};
        scrollInOneStep(view, to.x(), to.y());

        const QImage scrolled = editor.image();
        // What the picture paints puts the pieces of the offset ring back in their places.
        // Painted into an image of its own, one pixel a pixel whatever the screen.
        if (step % 10 == 0) {
            // The source region leaves out the border, so the painted image has the size of the
            // drawing area. QImage compares unequal when the formats differ, hence the explicit
            // one.
            MapPicture& picture = *view.picMap;
            QImage painted(picture.contentsRect().size(), QImage::Format_RGB32);
            picture.render(&painted, QPoint(), QRegion(picture.contentsRect()));
            QVERIFY2(painted == scrolled, qPrintable(QStringLiteral("painted, step %1").arg(step)));
        }
        QVERIFY2(
            scrolled == editor.fullRepaint(),
            qPrintable(QStringLiteral("step %1 to (%2, %3)").arg(step).arg(to.x()).arg(to.y())));
    }
}

void TestMapView::fullRepaintMatchesTheMapRenderer_data() {
    QTest::addColumn<int>("toolMode");
    for (int mode = 0; mode <= 3; ++mode)
        QTest::addRow("layer %d", mode) << mode;
}

// The map is 17 by 9 blocks, exactly what the default frame shows. So the view's picture covers
// the whole map and can be compared with the renderer's image without cutting anything out.
void TestMapView::fullRepaintMatchesTheMapRenderer() {
    QFETCH(int, toolMode);
    Editor editor(17, 9);
    std::mt19937 random(toolMode);
    fillRandomly(editor.setUp().doc, random);
    editor.setUp().ToolMode = static_cast<std::uint8_t>(toolMode);

    const QImage shown = editor.fullRepaint();

    QCOMPARE(shown, BlockRenderer::renderMap(editor.state.doc, qx::toolOf(editor.state), true));
}

// At offset (2, 3) the view shows columns 2 to 18 and rows 3 to 11. Blocks off the map and blocks
// just beyond the view must leave the picture untouched, and the first visible block must then
// land in its top left corner.
void TestMapView::blocksOutsideTheViewDrawNothing() {
    Editor editor(30, 30);
    editor.scrollTo(2, 3);
    editor.fillImage(Magenta);
    const QImage before = editor.image();
    frmMapEdit& view = editor.view();

    view.PaintBlock(-1, 3);
    view.PaintBlock(30, 3);
    view.PaintBlock(1, 3);
    // Column 2 + 17 = 19 is the first to the right of the view, and row 3 + 9 = 12 in the next
    // call the first below it.
    view.PaintBlock(2 + editor.state.ViewWidth, 3);
    view.PaintBlock(2, 3 + editor.state.ViewHeight);
    QCOMPARE(editor.image(), before);

    view.PaintBlock(2, 3);
    // The control for the calls above: PaintBlock does draw when the block is in view. The blocks
    // of a new map have icon 0.
    QCOMPARE(blockAt(editor.image(), 0, 0), iconCell(0));
}

void TestMapView::templateInTheSpriteLayer_data() {
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("scroll (0, 0)") << QPoint(0, 0);
    QTest::newRow("scroll (2, 1)") << QPoint(2, 1);
}

// The template's picture lies at (48, 112), and its path goes through (96, 112) to (96, 32). The
// line joins the centres, 8 pixels further in each direction: from (56, 120) to (104, 120) and up
// to (104, 40).
void TestMapView::templateInTheSpriteLayer() {
    QFETCH(QPoint, scroll);
    Editor editor(40, 30);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().doc.SpriteTemplates =
        qx::test::spriteList({{{2, 48, 112, true, 0}, {{96, 112}, {96, 32}}}});
    editor.scrollTo(scroll.x(), scroll.y());

    const QImage shown = editor.fullRepaint();

    // Scrolling by whole blocks moves the expected pixels by multiples of 16. Offset (2, 1) gives
    // (-32, -16), so the picture is looked for at (16, 96).
    const QPoint shift = -16 * scroll;
    const QPoint picture = QPoint(48, 112) + shift;
    QImage expectedPicture = spriteCell(2);
    // The path starts at the centre of the picture.
    for (int x = 8; x < 16; ++x)
        expectedPicture.setPixel(x, 8, 0xFFFFFFFF);
    QCOMPARE(shown.copy(QRect(picture, QSize(16, 16))), expectedPicture);
    for (int x = 56; x <= 104; ++x)
        QCOMPARE(shown.pixel(QPoint(x, 120) + shift), 0xFFFFFFFFu);
    for (int y = 40; y <= 120; ++y)
        QCOMPARE(shown.pixel(QPoint(104, y) + shift), 0xFFFFFFFFu);
    // Beside the path, the blocks' own pixels.
    QCOMPARE(shown.pixel(QPoint(80, 121) + shift), iconCell(0).pixel(0, 9));
    QCOMPARE(shown.pixel(QPoint(105, 80) + shift), iconCell(0).pixel(9, 0));
}

void TestMapView::otherToolsDrawNoSprites_data() {
    QTest::addColumn<int>("toolMode");
    QTest::newRow("icons") << 0;
    QTest::newRow("shapes") << 1;
    QTest::newRow("functions") << 2;
}

// Draws the same map twice, first with a template and then without it. If the tool ignores
// sprites, the two pictures are equal; the path is included so that a stray line would show as
// well.
void TestMapView::otherToolsDrawNoSprites() {
    QFETCH(int, toolMode);
    Editor editor(40, 30);
    editor.setUp().ToolMode = static_cast<std::uint8_t>(toolMode);
    editor.setUp().doc.SpriteTemplates =
        qx::test::spriteList({{{2, 48, 112, true, 0}, {{96, 112}, {96, 32}}}});

    const QImage shown = editor.fullRepaint();
    editor.setUp().doc.SpriteTemplates.clear();

    QCOMPARE(shown, editor.fullRepaint());
}

// A notch scrolls three blocks from the start at (10, 10). A negative delta moves towards the end
// of the map, so tilting by +120 goes left to 7.
void TestMapView::wheelScrolls_data() {
    QTest::addColumn<QList<QPoint>>("notches");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("one notch down") << QList<QPoint>{{0, -120}} << 0 << QPoint(10, 13);
    QTest::newRow("one notch up") << QList<QPoint>{{0, 120}} << 0 << QPoint(10, 7);
    QTest::newRow("shift: sideways")
        << QList<QPoint>{{0, -120}} << int{Qt::ShiftModifier} << QPoint(13, 10);
    QTest::newRow("tilt wheel") << QList<QPoint>{{120, 0}} << 0 << QPoint(7, 10);
    // Three halves make one and a half notches, yet the view moves by 3 and not by 4 or 5: only
    // the full notch scrolls.
    QTest::newRow("half notches add up")
        << QList<QPoint>{{0, -60}, {0, -60}, {0, -60}} << 0 << QPoint(10, 13);
    // Four notches ask for 12 rows, but only 10 lie above the start, so the offset stops at 0.
    QTest::newRow("stops at the edge")
        << QList<QPoint>{{0, 120}, {0, 120}, {0, 120}, {0, 120}} << 0 << QPoint(10, 0);
}

void TestMapView::wheelScrolls() {
    QFETCH(QList<QPoint>, notches);
    QFETCH(int, modifiers);
    QFETCH(QPoint, expected);
    Editor editor(100, 100, {400, 300});
    std::mt19937 random(11);
    fillRandomly(editor.setUp().doc, random);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.view().refresh();
    editor.scrollTo(10, 10);
    // Scrolling stays possible while a path is placed.
    editor.setUp().EditingTemplate = 0;

    for (const QPoint& delta : notches)
        wheel(editor.view(), delta, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(scroll(editor.view()), expected);
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());
}

// Arrow keys move by one block and page keys by the page step, half of the 14 visible rows, so
// page down goes from 10 to 17. Home and End act on the columns alone; with Ctrl they go to the
// corners of the map, (0, 0) and (100 - 22, 100 - 14).
void TestMapView::keysScroll_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("right") << int{Qt::Key_Right} << 0 << QPoint(11, 10);
    QTest::newRow("left") << int{Qt::Key_Left} << 0 << QPoint(9, 10);
    QTest::newRow("down") << int{Qt::Key_Down} << 0 << QPoint(10, 11);
    QTest::newRow("up") << int{Qt::Key_Up} << 0 << QPoint(10, 9);
    QTest::newRow("page down") << int{Qt::Key_PageDown} << 0 << QPoint(10, 17);
    QTest::newRow("page up") << int{Qt::Key_PageUp} << 0 << QPoint(10, 3);
    QTest::newRow("home") << int{Qt::Key_Home} << 0 << QPoint(0, 10);
    QTest::newRow("end") << int{Qt::Key_End} << 0 << QPoint(78, 10);
    QTest::newRow("ctrl+home") << int{Qt::Key_Home} << int{Qt::ControlModifier} << QPoint(0, 0);
    QTest::newRow("ctrl+end") << int{Qt::Key_End} << int{Qt::ControlModifier} << QPoint(78, 86);
}

void TestMapView::keysScroll() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, expected);
    Editor editor(100, 100, {400, 300});
    std::mt19937 random(13);
    fillRandomly(editor.setUp().doc, random);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.view().refresh();
    editor.scrollTo(10, 10);
    // A path counts as open from here on, and the keys must scroll all the same.
    editor.setUp().EditingTemplate = 0;

    QTest::keyClick(editor.view().picMap, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(scroll(editor.view()), expected);
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());
}

QTEST_MAIN(TestMapView)
#include "tst_mapview.moc"
