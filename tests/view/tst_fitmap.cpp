// Fit Map in View: the largest zoom level at which the map view's window shows the whole
// map, and Ctrl+9, which zooms to it.

#include "view/mapfitzoom.h"
#include "view/mapviewfixture.h"
#include "view/viewzoom.h"

#include <QScrollBar>
#include <QtTest>

using namespace viewtest;

// Tests the calculation on its own, without a window, and then the shortcut in a shown editor,
// where the scroll bars and the drawn image must agree with the level.
class TestFitMap : public QObject {
    Q_OBJECT

private slots:
    void levelForWindowAndMap_data();
    void levelForWindowAndMap();
    void ctrl9ShowsTheWholeMap_data();
    void ctrl9ShowsTheWholeMap();
};

namespace {

// The window shows (W - 40) / b columns and (H - 70) / b rows of blocks b pixels wide.
void addLevelCases() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("mapWidth");
    QTest::addColumn<int>("mapHeight");
    QTest::addColumn<int>("percent");
    // A block is 16 pixels wide at 100 %. At 800 % it is 128, and a window 2600 wide shows 2560 /
    // 128 = 20 columns; one pixel less leaves 19, so the level drops to 600 %. The result 25 is
    // also the floor: 1920 x 1080 shows only 1010 / 4 = 252 of 255 rows, yet still gives 25.
    const struct {
        const char* name;
        QSize window;
        int w, h, percent;
    } cases[] = {
        {"designed window, smallest map", {312, 216}, 20, 20, 25},
        {"200 % fits, 300 % is a row short", {1000, 800}, 20, 20, 200},
        {"800 % exactly", {2600, 2630}, 20, 20, 800},
        {"a pixel short of 800 %", {2599, 2630}, 20, 20, 600},
        {"largest map on a 1920 x 1080 window: fits at no level", {1920, 1080}, 255, 255, 25},
        {"largest map at 25 %", {1100, 1100}, 255, 255, 25},
        {"largest map at 50 %", {2100, 2150}, 255, 255, 50},
        {"largest map at 100 % exactly", {4120, 4150}, 255, 255, 100},
        {"a pixel short of 100 %", {4119, 4150}, 255, 255, 50},
        {"the height decides", {4120, 4149}, 255, 255, 50},
        {"wide map: the width decides", {1640, 600}, 100, 30, 100},
        {"window too small to lay out", {63, 400}, 20, 20, 25},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << c.window << c.w << c.h << c.percent;
}

} // namespace

void TestFitMap::levelForWindowAndMap_data() {
    addLevelCases();
}

void TestFitMap::levelForWindowAndMap() {
    QFETCH(QSize, window);
    QFETCH(int, mapWidth);
    QFETCH(int, mapHeight);
    QFETCH(int, percent);
    QCOMPARE(fitMapZoom(window, mapWidth, mapHeight).percent(), percent);
}

void TestFitMap::ctrl9ShowsTheWholeMap_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("mapWidth");
    QTest::addColumn<int>("mapHeight");
    QTest::addColumn<int>("startPercent");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("wholeMap");
    QTest::newRow("zooms in") << QSize(1000, 800) << 20 << 20 << 100 << 200 << true;
    QTest::newRow("zooms out") << QSize(1100, 1100) << 255 << 255 << 400 << 25 << true;
    // At 25 % this window has room for 165 columns and 107 rows, so the lowest level is chosen and
    // scroll bars remain.
    QTest::newRow("fits at no level") << QSize(700, 500) << 255 << 255 << 100 << 25 << false;
}

void TestFitMap::ctrl9ShowsTheWholeMap() {
    QFETCH(QSize, window);
    QFETCH(int, mapWidth);
    QFETCH(int, mapHeight);
    QFETCH(int, startPercent);
    QFETCH(int, percent);
    QFETCH(bool, wholeMap);
    Editor editor(mapWidth, mapHeight, window);
    // The main window is made larger than the frame so that the frame has room at the tested size.
    editor.main.resize(window + QSize(300, 300));
    editor.main.show();
    editor.main.activateWindow();
    // The shortcut only works in the active window, so the key must not be sent before this.
    QVERIFY(QTest::qWaitForWindowActive(&editor.main));
    editor.resizeFrame(window);
    frmMapEdit& view = editor.view();
    // The start percentage has to be an existing level, as the result is dereferenced unchecked.
    view.setZoom(*ViewZoom::ofPercent(startPercent));
    // Moves away from the origin where there is room to scroll, as at 400 % on the largest map, so
    // that the position (0, 0) checked below is the shortcut's doing.
    editor.scrollTo(7, 5);
    QTest::keyClick(&editor.main, Qt::Key_9, Qt::ControlModifier);
    QCOMPARE(view.zoom().percent(), percent);
    // Showing the whole map means both bars are hidden; otherwise at least one has to be there.
    QCOMPARE(!view.HScroll->isVisibleTo(&view) && !view.VScroll->isVisibleTo(&view), wholeMap);
    if (!wholeMap)
        return;
    // The whole map is in view, from its first block.
    QCOMPARE(int{editor.state.ViewWidth}, mapWidth);
    QCOMPARE(int{editor.state.ViewHeight}, mapHeight);
    QCOMPARE(QPoint(view.HScroll->value(), view.VScroll->value()), QPoint(0, 0));
    // For example 20 blocks at 200 % make 640 pixels, and 255 at 25 % make 1020.
    QCOMPARE(editor.image().size(), QSize(mapWidth, mapHeight) * view.zoom().blockPixels());
}

QTEST_MAIN(TestFitMap)
#include "tst_fitmap.moc"
