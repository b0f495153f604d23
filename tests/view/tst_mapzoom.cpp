// The map view at other zooms than 100 %: its picture is the rendered map enlarged or
// reduced by whole factors, the layout counts blocks of the zoom's size, pointer
// positions reach the tools as map pixels, and the grid lies over the picture only.

#include "document/mapfile.h"
#include "editor/positionlabel.h"
#include "render/blockrenderer.h"
#include "render/scaledrender.h"
#include "support/spritewithpath.h"
#include "view/mapviewfixture.h"
#include "view/mapviewlayout.h"
#include "view/viewzoom.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <random>

using namespace viewtest;

namespace {

constexpr int Block = 16;

ViewZoom zoomOf(int percent) {
    return *ViewZoom::ofPercent(percent);
}

// A map of every kind of block and templates across it, drawn in `layer`.
void randomMap(Editor& editor, unsigned seed, int layer) {
    std::mt19937 random(seed);
    fillRandomly(editor.setUp().doc, random);
    editor.setUp().ToolMode = static_cast<std::uint8_t>(layer);
    editor.view().refresh();
}

QPoint scrollOf(const frmMapEdit& view) {
    return {view.HScroll->value(), view.VScroll->value()};
}

// The part of a picture of the whole map that the view shows at its scroll values.
QImage shownPart(const QImage& wholeMap, const frmMapEdit& view, QSize area) {
    return wholeMap.copy(QRect(scrollOf(view) * view.zoom().blockPixels(), area));
}

void ctrlWheel(frmMapEdit& view, QPointF areaPosition, int angle) {
    const QPointF local = areaPosition + QPointF(MapPicture::BorderWidth, MapPicture::BorderWidth);
    QWheelEvent event(local, view.picMap->mapToGlobal(local), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.picMap, &event);
}

// The map block that the view shows under drawing-area pixel `pixel` (QPoint's own
// division rounds).
QPoint blockUnder(const frmMapEdit& view, QPoint pixel) {
    const int side = view.zoom().blockPixels();
    return scrollOf(view) + QPoint(pixel.x() / side, pixel.y() / side);
}

// The first screen pixel that shows map pixel `mapPixel` of the drawing area.
QPoint screenOf(QPoint mapPixel, ViewZoom zoom) {
    return {mapPixel.x() * zoom.scale() / zoom.reduction(),
            mapPixel.y() * zoom.scale() / zoom.reduction()};
}

QImage pngOf(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestMapZoom : public QObject {
    Q_OBJECT

private slots:
    void startsAt100AndStepsThroughTheLevels();
    void enlargedPictureIsTheEnlargedMap_data();
    void enlargedPictureIsTheEnlargedMap();
    void enlargedPictureEqualsQxmRender_data();
    void enlargedPictureEqualsQxmRender();
    void reducedPictureIsEachCellReduced_data();
    void reducedPictureIsEachCellReduced();
    void layoutCountsZoomedBlocks_data();
    void layoutCountsZoomedBlocks();
    void ctrlWheelKeepsTheBlockUnderThePointer_data();
    void ctrlWheelKeepsTheBlockUnderThePointer();
    void keysZoomAroundTheCentre_data();
    void keysZoomAroundTheCentre();
    void zoomIsNoEditAndSurvivesNew();
    void dragWritesTheSameBlocksAtEveryZoom_data();
    void dragWritesTheSameBlocksAtEveryZoom();
    void pointerLabelAndPickUpUseMapPixels_data();
    void pointerLabelAndPickUpUseMapPixels();
    void spriteAndNodesLandOnTheSameMapPixels_data();
    void spriteAndNodesLandOnTheSameMapPixels();
    void selectionCoversTheSameBlocks_data();
    void selectionCoversTheSameBlocks();
    void gridLiesOverThePictureOnly_data();
    void gridLiesOverThePictureOnly();
};

void TestMapZoom::startsAt100AndStepsThroughTheLevels() {
    Editor editor(60, 60, {500, 400});
    frmMapEdit& view = editor.view();
    QCOMPARE(view.zoom().percent(), 100);
    QCOMPARE(view.windowTitle(), QStringLiteral("Map Editor"));
    QCOMPARE(view.gridShown(), false);

    const std::vector<int> up{200, 300, 400, 600, 800, 800};
    for (const int expected : up) {
        view.zoomIn();
        QCOMPARE(view.zoom().percent(), expected);
        QCOMPARE(view.windowTitle(), QStringLiteral("Map Editor \u2014 %1 %").arg(expected));
        QCOMPARE(editor.frame()->windowTitle(), view.windowTitle());
    }
    const std::vector<int> down{600, 400, 300, 200, 100, 50, 25, 25};
    for (const int expected : down) {
        view.zoomOut();
        QCOMPARE(view.zoom().percent(), expected);
    }
    view.resetZoom();
    QCOMPARE(view.zoom().percent(), 100);
    QCOMPARE(view.windowTitle(), QStringLiteral("Map Editor"));
}

// Every scroll path (a full repaint, scrolls of a few blocks, a jump) leaves the view's
// picture equal to the crop of the enlarged whole map, in every layer.
void TestMapZoom::enlargedPictureIsTheEnlargedMap_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("highlight");
    for (const int percent : {200, 300})
        for (int layer = 0; layer < 4; ++layer)
            for (const bool highlight : {true, false})
                QTest::addRow("%d%% layer %d%s", percent, layer, highlight ? " highlight" : "")
                    << percent << layer << highlight;
}

void TestMapZoom::enlargedPictureIsTheEnlargedMap() {
    QFETCH(int, percent);
    QFETCH(int, layer);
    QFETCH(bool, highlight);
    Editor editor(40, 30, {700, 500});
    editor.setUp().options.highlightForeground = highlight;
    randomMap(editor, 7u + static_cast<unsigned>(layer), layer);
    frmMapEdit& view = editor.view();
    view.setZoom(zoomOf(percent));
    const int scale = percent / 100;
    const qx::MapDocument& doc = editor.state.doc;
    const QImage whole = ScaledRender::renderMap(doc, QRect(0, 0, doc.MapWidth, doc.MapHeight),
                                                 qx::toolOf(editor.state), highlight, scale);
    const QSize area = editor.image().size();
    QCOMPARE(area, QSize(int{editor.state.ViewWidth}, int{editor.state.ViewHeight}) * 16 * scale);

    QCOMPARE(editor.image(), shownPart(whole, view, area));
    const std::vector<QPoint> scrolls{{3, 2}, {5, 2}, {4, 6}, {1, 1}, {20, 17}, {0, 0}};
    for (const QPoint s : scrolls) {
        editor.scrollTo(s.x(), s.y());
        QCOMPARE(scrollOf(view), s);
        QCOMPARE(editor.image(), shownPart(whole, view, area));
    }
    QCOMPARE(editor.fullRepaint(), shownPart(whole, view, area));
}

// The program itself, given the map as a file, draws the same pixels.
void TestMapZoom::enlargedPictureEqualsQxmRender_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("--scale 2") << 2;
    QTest::newRow("--scale 3") << 3;
}

void TestMapZoom::enlargedPictureEqualsQxmRender() {
    QFETCH(int, scale);
    const QString qxm = QCoreApplication::applicationDirPath() + QStringLiteral("/qxm");
    if (!QFileInfo(qxm).isExecutable())
        QSKIP("qxm is not built");
    Editor editor(30, 25, {600, 450});
    randomMap(editor, 11u, 0);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString mapPath = folder.filePath(QStringLiteral("map.qxm"));
    const QString pngPath = folder.filePath(QStringLiteral("map.png"));
    const auto bytes = qx::writeMapFile(editor.state.doc);
    QVERIFY(bytes.ok());
    QFile file(mapPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<qint64>(bytes->size()));
    file.close();
    QProcess render;
    render.start(qxm, {QStringLiteral("render"), mapPath, QStringLiteral("-o"), pngPath,
                       QStringLiteral("--scale"), QString::number(scale)});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage whole = pngOf(pngPath);
    QVERIFY(!whole.isNull());

    frmMapEdit& view = editor.view();
    view.setZoom(zoomOf(scale * 100));
    editor.scrollTo(6, 4);
    QCOMPARE(editor.image(), shownPart(whole, view, editor.image().size()));
}

void TestMapZoom::reducedPictureIsEachCellReduced_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("layer");
    for (const int percent : {50, 25})
        for (int layer = 0; layer < 4; ++layer)
            QTest::addRow("%d%% layer %d", percent, layer) << percent << layer;
}

void TestMapZoom::reducedPictureIsEachCellReduced() {
    QFETCH(int, percent);
    QFETCH(int, layer);
    const int factor = 100 / percent;
    const int side = Block / factor;
    Editor editor(200, 150, {700, 500});
    randomMap(editor, 23u + static_cast<unsigned>(layer), layer);
    frmMapEdit& view = editor.view();
    view.setZoom(zoomOf(percent));
    const qx::MapDocument& doc = editor.state.doc;
    const QImage whole = ScaledRender::renderReduced(doc, QRect(0, 0, doc.MapWidth, doc.MapHeight),
                                                     qx::toolOf(editor.state), true, factor);
    const QSize area = editor.image().size();
    QCOMPARE(area, QSize(int{editor.state.ViewWidth}, int{editor.state.ViewHeight}) * side);
    QCOMPARE(editor.image(), shownPart(whole, view, area));
    for (const QPoint s : std::vector<QPoint>{{7, 3}, {9, 1}, {60, 40}}) {
        editor.scrollTo(s.x(), s.y());
        QCOMPARE(editor.image(), shownPart(whole, view, area));
    }
    if (layer == qx::tool::Sprites)
        return;
    // A block without the foreground mark is its cell, each factor x factor square of
    // map pixels one screen pixel.
    const QImage image = editor.image();
    int checked = 0;
    for (int vy = 0; vy < editor.state.ViewHeight; ++vy) {
        for (int vx = 0; vx < editor.state.ViewWidth; ++vx) {
            const QPoint b = scrollOf(view) + QPoint(vx, vy);
            if (doc.block(b.x(), b.y()).foreground())
                continue;
            QImage cell(Block, Block, QImage::Format_RGB32);
            cell.fill(Qt::black);
            BlockRenderer::paintBlock(cell, {0, 0}, doc, b.x(), b.y(), qx::toolOf(editor.state),
                                      false);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    QCOMPARE(image.pixel(vx * side + x, vy * side + y),
                             cell.pixel(x * factor + factor / 2, y * factor + factor / 2));
            ++checked;
        }
    }
    QVERIFY(checked > 100);
}

// The layout rule with blocks of 16 x zoom pixels.
void TestMapZoom::layoutCountsZoomedBlocks_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("map");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<int>("hMaximum"); // -1: hidden
    QTest::addColumn<int>("hPage");
    QTest::addColumn<int>("vMaximum");
    QTest::addColumn<int>("vPage");
    // (400 - 40) / 32 = 11 columns, 11 x 32 + 4 = 356; (300 - 70) / 32 = 7 rows.
    QTest::newRow("200% 400 x 300") << 200 << QSize(400, 300) << QSize(100, 100) << QSize(356, 228)
                                    << QSize(11, 7) << 89 << 5 << 93 << 3;
    // (1000 - 40) / 32 = 30, 964 wide; (700 - 70) / 32 = 19, 612 high.
    QTest::newRow("200% 1000 x 700") << 200 << QSize(1000, 700) << QSize(100, 100)
                                     << QSize(964, 612) << QSize(30, 19) << 70 << 15 << 81 << 9;
    // A map of 20 x 12 blocks is narrower and lower than 30 x 19 blocks of 32 pixels.
    QTest::newRow("200% map smaller") << 200 << QSize(1000, 700) << QSize(20, 12) << QSize(644, 388)
                                      << QSize(20, 12) << -1 << 0 << -1 << 0;
    // One block of 32 pixels: the page step cannot be half of it.
    QTest::newRow("200% one block") << 200 << QSize(80, 120) << QSize(50, 50) << QSize(36, 36)
                                    << QSize(1, 1) << 49 << 1 << 49 << 1;
    // (400 - 40) / 4 = 90 columns of 4 pixels; the border is no block.
    QTest::newRow("25% 400 x 300") << 25 << QSize(400, 300) << QSize(255, 255) << QSize(364, 232)
                                   << QSize(90, 57) << 165 << 45 << 198 << 28;
    QTest::newRow("50% 400 x 300") << 50 << QSize(400, 300) << QSize(255, 255) << QSize(364, 228)
                                   << QSize(45, 28) << 210 << 22 << 227 << 14;
    QTest::newRow("800% 400 x 300") << 800 << QSize(400, 300) << QSize(100, 100) << QSize(260, 132)
                                    << QSize(2, 1) << 98 << 1 << 99 << 1;
}

void TestMapZoom::layoutCountsZoomedBlocks() {
    QFETCH(int, percent);
    QFETCH(QSize, frame);
    QFETCH(QSize, map);
    QFETCH(QSize, picture);
    QFETCH(QSize, view);
    QFETCH(int, hMaximum);
    QFETCH(int, hPage);
    QFETCH(int, vMaximum);
    QFETCH(int, vPage);
    Editor editor(map.width(), map.height(), frame);
    frmMapEdit& v = editor.view();
    v.setZoom(zoomOf(percent));

    QCOMPARE(v.picMap->geometry(), QRect(QPoint(8, 8), picture));
    QCOMPARE(v.VScroll->geometry(), QRect(8 + picture.width() + 1, 8, 17, picture.height()));
    QCOMPARE(v.HScroll->geometry(), QRect(8, 8 + picture.height() + 1, picture.width(), 17));
    QCOMPARE(QSize(editor.state.ViewWidth, editor.state.ViewHeight), view);
    QCOMPARE(editor.image().size(), view * v.zoom().blockPixels());
    QCOMPARE(v.HScroll->isVisibleTo(&v), hMaximum >= 0);
    QCOMPARE(v.VScroll->isVisibleTo(&v), vMaximum >= 0);
    if (hMaximum >= 0) {
        QCOMPARE(v.HScroll->maximum(), hMaximum);
        QCOMPARE(v.HScroll->pageStep(), hPage);
    }
    if (vMaximum >= 0) {
        QCOMPARE(v.VScroll->maximum(), vMaximum);
        QCOMPARE(v.VScroll->pageStep(), vPage);
    }
    // Back at 100 % the layout is the one the rule gives there.
    v.resetZoom();
    const auto unit = MapViewLayout::forWindow(frame, map.width(), map.height());
    QVERIFY(unit.has_value());
    QCOMPARE(v.picMap->geometry(), unit->picture);
    QCOMPARE(int{editor.state.ViewWidth}, unit->viewWidth);
}

void TestMapZoom::ctrlWheelKeepsTheBlockUnderThePointer_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("to");
    QTest::newRow("in one notch, left top") << 100 << 120 << QPoint(37, 21) << 200;
    QTest::newRow("in one notch, right bottom") << 100 << 120 << QPoint(590, 390) << 200;
    QTest::newRow("in two notches") << 200 << 240 << QPoint(300, 200) << 400;
    QTest::newRow("in by halves of a notch") << 200 << 60 << QPoint(300, 200) << 200;
    QTest::newRow("out one notch") << 400 << -120 << QPoint(450, 100) << 300;
    QTest::newRow("out to 50%") << 100 << -120 << QPoint(500, 300) << 50;
    QTest::newRow("in at 800% stays") << 800 << 120 << QPoint(100, 100) << 800;
}

void TestMapZoom::ctrlWheelKeepsTheBlockUnderThePointer() {
    QFETCH(int, from);
    QFETCH(int, angle);
    QFETCH(QPoint, pointer);
    QFETCH(int, to);
    Editor editor(255, 255, {680, 500});
    frmMapEdit& view = editor.view();
    view.setZoom(zoomOf(from));
    editor.scrollTo(120, 110);
    const QPoint block = blockUnder(view, pointer);

    ctrlWheel(view, pointer, angle);

    QCOMPARE(view.zoom().percent(), to);
    QCOMPARE(blockUnder(view, pointer), block);
    QCOMPARE(view.lastScroll(), scrollOf(view));
    if (to != from)
        QCOMPARE(editor.image(), editor.fullRepaint());
    // The plain wheel still scrolls by three blocks a notch.
    const QPoint before = scrollOf(view);
    const QPointF local(20, 20);
    QWheelEvent plain(local, view.picMap->mapToGlobal(local), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.picMap, &plain);
    QCOMPARE(scrollOf(view), before + QPoint(0, 3));
    QCOMPARE(view.zoom().percent(), to);
}

void TestMapZoom::keysZoomAroundTheCentre_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("Ctrl+=") << int{Qt::Key_Equal} << 100 << 200;
    QTest::newRow("Ctrl++") << int{Qt::Key_Plus} << 200 << 300;
    QTest::newRow("Ctrl+-") << int{Qt::Key_Minus} << 100 << 50;
    QTest::newRow("Ctrl+- at 25%") << int{Qt::Key_Minus} << 25 << 25;
    QTest::newRow("Ctrl+0") << int{Qt::Key_0} << 600 << 100;
    QTest::newRow("Ctrl+0 from 25%") << int{Qt::Key_0} << 25 << 100;
}

void TestMapZoom::keysZoomAroundTheCentre() {
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(int, to);
    Editor editor(255, 255, {680, 500});
    editor.main.show();
    editor.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.main));
    frmMapEdit& view = editor.view();
    view.setZoom(zoomOf(from));
    editor.scrollTo(100, 100);
    const QPoint centre = QPoint(editor.image().width(), editor.image().height()) / 2;
    const QPoint block = blockUnder(view, centre);

    QTest::keyClick(&editor.main, static_cast<Qt::Key>(key), Qt::ControlModifier);

    QCOMPARE(view.zoom().percent(), to);
    const QPoint newCentre = QPoint(editor.image().width(), editor.image().height()) / 2;
    QCOMPARE(blockUnder(view, newCentre), block);
    QCOMPARE(view.windowTitle(), to == 100 ? QStringLiteral("Map Editor")
                                           : QStringLiteral("Map Editor \u2014 %1 %").arg(to));
}

// The zoom is the view's: it changes neither the map nor its history, and a new map is
// shown at the same zoom.
void TestMapZoom::zoomIsNoEditAndSurvivesNew() {
    Editor editor(50, 40, {600, 450});
    const std::uint8_t dirty = editor.state.doc.DirtyFlags;
    frmMapEdit& view = editor.view();
    view.zoomIn();
    view.zoomIn();
    view.setGridShown(true);
    QCOMPARE(editor.state.doc.DirtyFlags, dirty);
    QVERIFY(!editor.main.document().canUndo());

    editor.setUp().doc.makeNewMap(80, 70);
    editor.main.InitView();
    QCOMPARE(view.zoom().percent(), 300);
    QVERIFY(view.gridShown());
    QCOMPARE(editor.image().size(),
             QSize(int{editor.state.ViewWidth}, int{editor.state.ViewHeight}) * 48);
    QCOMPARE(view.HScroll->maximum(), 80 - int{editor.state.ViewWidth});
}

// A drag along the same map pixels writes the same blocks at every zoom, including the
// blocks it passes beyond the view's left edge.
void TestMapZoom::dragWritesTheSameBlocksAtEveryZoom_data() {
    QTest::addColumn<int>("percent");
    for (const int percent : {25, 50, 200, 300, 800})
        QTest::addRow("%d%%", percent) << percent;
}

void TestMapZoom::dragWritesTheSameBlocksAtEveryZoom() {
    QFETCH(int, percent);
    // Map pixels of the drawing area, the last one left of it.
    const std::vector<QPoint> path{{40, 20}, {44, 27}, {120, 90}, {130, 40}, {-20, 30}};
    const auto paint = [&](int zoomPercent) {
        auto editor = std::make_unique<Editor>(255, 200, QSize(900, 700));
        editor->setUp().ToolMode = qx::tool::Icons;
        editor->setUp().CurrentItem = 24;
        frmMapEdit& view = editor->view();
        view.setZoom(zoomOf(zoomPercent));
        editor->scrollTo(5, 3);
        const ViewZoom zoom = view.zoom();
        // The middle of the screen pixels that show the map pixel, where there are several.
        const auto screen = [&](QPoint p) {
            return QPointF(screenOf(p, zoom)) + QPointF(zoom.scale() / 2, zoom.scale() / 2);
        };
        press(view, screen(path.front()), Qt::LeftButton);
        for (std::size_t i = 1; i < path.size(); ++i)
            move(view, screen(path[i]), Qt::LeftButton);
        release(view, screen(path.back()), Qt::LeftButton);
        return std::pair(editor->state.doc.blocks, editor->main.lblXY->text());
    };
    const auto atUnit = paint(100);
    const auto zoomed = paint(percent);
    QVERIFY(atUnit.first == zoomed.first);
    QCOMPARE(zoomed.second, atUnit.second);
    QCOMPARE(atUnit.second, QStringLiteral(" 4,  4"));
}

void TestMapZoom::pointerLabelAndPickUpUseMapPixels_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<QPointF>("screen");
    QTest::addColumn<QString>("label");
    // Scroll values (10, 2); 200 %: screen pixel 63 is map pixel 31, column 1 of the view.
    QTest::newRow("200% last pixel of a block") << 200 << QPointF(63, 31) << QString(" 11,  2");
    QTest::newRow("200% first pixel of the next") << 200 << QPointF(64, 32) << QString(" 12,  3");
    QTest::newRow("300% inside a block") << 300 << QPointF(100, 50) << QString(" 12,  3");
    QTest::newRow("25% pixel 9") << 25 << QPointF(9, 3) << QString(" 12,  2");
    QTest::newRow("50% left of the area") << 50 << QPointF(-10, 4) << QString(" 9,  2");
}

void TestMapZoom::pointerLabelAndPickUpUseMapPixels() {
    QFETCH(int, percent);
    QFETCH(QPointF, screen);
    QFETCH(QString, label);
    Editor editor(255, 255, {700, 500});
    for (int x = 0; x < 255; ++x)
        for (int y = 0; y < 255; ++y)
            editor.setUp().doc.IconMap(x, y) = static_cast<std::uint8_t>((x + 3 * y) % 160);
    frmMapEdit& view = editor.view();
    view.setZoom(zoomOf(percent));
    editor.scrollTo(10, 2);
    editor.setUp().ToolMode = qx::tool::Icons;

    move(view, screen, Qt::NoButton);
    QCOMPARE(editor.main.lblXY->text(), label);
    press(view, screen, Qt::RightButton);
    release(view, screen, Qt::RightButton);
    const QStringList parts = label.split(QLatin1Char(','));
    const int column = parts[0].trimmed().toInt();
    const int row = parts[1].trimmed().toInt();
    QCOMPARE(editor.state.CurrentItem, (column + 3 * row) % 160);
}

// A template and its nodes are stored in map pixels: the same at 200 % as at 100 %.
void TestMapZoom::spriteAndNodesLandOnTheSameMapPixels_data() {
    QTest::addColumn<int>("percent");
    QTest::newRow("200%") << 200;
    QTest::newRow("300%") << 300;
    QTest::newRow("50%") << 50;
}

void TestMapZoom::spriteAndNodesLandOnTheSameMapPixels() {
    QFETCH(int, percent);
    const std::vector<QPoint> clicks{{3 * 16 + 5, 7 * 16 + 9}, {10 * 16, 7 * 16 + 15}, {163, 40}};
    const auto place = [&](int zoomPercent) {
        auto editor = std::make_unique<Editor>(200, 150, QSize(900, 700));
        editor->setUp().ToolMode = qx::tool::Sprites;
        editor->setUp().CurrentItem = 1;
        editor->prompter.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Yes};
        frmMapEdit& view = editor->view();
        view.setZoom(zoomOf(zoomPercent));
        editor->scrollTo(1, 2);
        const ViewZoom zoom = view.zoom();
        for (const QPoint p : clicks) {
            const QPointF at(screenOf(p, zoom));
            press(view, at, Qt::LeftButton);
            release(view, at, Qt::LeftButton);
        }
        // The picture shows the template and its path as the renderer draws them.
        const qx::MapDocument& doc = editor->state.doc;
        const QRect blocks(scrollOf(view),
                           QSize(int{editor->state.ViewWidth}, int{editor->state.ViewHeight}));
        const QImage expected =
            zoom.scale() > 1
                ? ScaledRender::renderMap(doc, blocks, qx::Tool::Sprites, true, zoom.scale())
                : ScaledRender::renderReduced(doc, blocks, qx::Tool::Sprites, true,
                                              zoom.reduction());
        if (editor->image() != expected)
            qWarning("the picture at %d %% differs from the render", zoomPercent);
        return std::pair(qx::test::spriteAt(doc.SpriteTemplates, 0), editor->image() == expected);
    };
    const auto atUnit = place(100);
    const auto zoomed = place(percent);
    QVERIFY(zoomed.second);
    QCOMPARE(zoomed.first.record.X, atUnit.first.record.X);
    QCOMPARE(zoomed.first.record.Y, atUnit.first.record.Y);
    QCOMPARE(atUnit.first.record.X, 4 * 16);
    QCOMPARE(atUnit.first.record.Y, 9 * 16);
    QVERIFY(zoomed.first.path == atUnit.first.path);
    QVERIFY((atUnit.first.path == std::vector<qx::PathNode>{{11 * 16, 9 * 16}, {11 * 16, 4 * 16}}));
}

void TestMapZoom::selectionCoversTheSameBlocks_data() {
    QTest::addColumn<int>("percent");
    QTest::newRow("200%") << 200;
    QTest::newRow("25%") << 25;
}

// Ctrl + drag selects the blocks under the map pixels; the outline lies on their edges at
// the zoom.
void TestMapZoom::selectionCoversTheSameBlocks() {
    QFETCH(int, percent);
    Editor editor(255, 255, {700, 500});
    frmMapEdit& view = editor.view();
    view.setZoom(zoomOf(percent));
    editor.scrollTo(2, 1);
    const ViewZoom zoom = view.zoom();
    const auto at = [&](QPoint mapPixel) { return QPointF(screenOf(mapPixel, zoom)); };
    const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        const QPointF local = p + QPointF(MapPicture::BorderWidth, MapPicture::BorderWidth);
        QMouseEvent event(type, local, view.picMap->mapToGlobal(local), button, buttons,
                          Qt::ControlModifier);
        QCoreApplication::sendEvent(view.picMap, &event);
    };
    send(QEvent::MouseButtonPress, at({20, 20}), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, at({70, 50}), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at({70, 50}), Qt::LeftButton, Qt::NoButton);

    QVERIFY(view.selection().has_value());
    QCOMPARE(view.selection()->left, 3);
    QCOMPARE(view.selection()->top, 2);
    QCOMPARE(view.selection()->right, 7);
    QCOMPARE(view.selection()->bottom, 5);
    QCOMPARE(view.picMap->overlays().size(), std::size_t{1});
    const int side = zoom.blockPixels();
    QCOMPARE(view.picMap->overlays()[0].area, QRect(side, side, 4 * side, 3 * side));
}

// The grid is drawn on screen over the picture: the picture stays the same with the grid
// on and off, and the screen shows lines only where blocks are 8 pixels or more.
void TestMapZoom::gridLiesOverThePictureOnly_data() {
    QTest::addColumn<int>("percent");
    for (const int percent : {25, 50, 100, 200, 400})
        QTest::addRow("%d%%", percent) << percent;
}

void TestMapZoom::gridLiesOverThePictureOnly() {
    QFETCH(int, percent);
    Editor editor(200, 200, {700, 500});
    randomMap(editor, 5u, 0);
    editor.main.show();
    frmMapEdit& view = editor.view();
    view.setZoom(zoomOf(percent));
    editor.scrollTo(18, 19);
    const QImage before = editor.image();
    const QRect area = view.picMap->contentsRect();
    // Lines hide the blocks below 8 screen pixels a block.
    const qreal ratio = view.picMap->devicePixelRatioF();
    const bool linesShown = view.zoom().blockPixels() * ratio >= 8;
    const int wholeRatio = static_cast<int>(ratio);
    if (wholeRatio != ratio)
        QSKIP("the screen's pixels are no whole number of the picture's");
    // The screen's pixels, one for each of the picture's: each picture pixel is a square
    // of whole screen pixels without smoothing, so any pixel of the square is it.
    const auto screen = [&] {
        const QImage shot = view.picMap->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        QImage logical(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < logical.height(); ++y)
            for (int x = 0; x < logical.width(); ++x)
                logical.setPixel(
                    x, y,
                    shot.pixel(x * wholeRatio + wholeRatio - 1, y * wholeRatio + wholeRatio - 1));
        return logical;
    };
    QCOMPARE(screen(), before);

    view.toggleGrid();
    QVERIFY(view.gridShown());
    QCOMPARE(editor.image(), before);
    QCOMPARE(editor.fullRepaint(), before);
    QCOMPARE(view.picMap->grid().has_value(), linesShown);
    const QImage withGrid = screen();
    const int side = view.zoom().blockPixels();
    if (linesShown) {
        // Lines on the first pixel column and row of each block; a stronger line on the
        // left edge of column 20 and the top edge of row 20; the inside of a block as it is.
        const int strongX = (20 - 18) * side;
        const int strongY = (20 - 19) * side;
        const int thinX = (21 - 18) * side;
        const int inside = side / 2;
        // A line shows over any block: each of its pixels is lighter or darker than the
        // picture's pixel below it by a good part of the way to white or black, a strong
        // line more than a thin one; beside the lines the picture shows as it is.
        const auto lightness = [](QRgb c) {
            return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
        };
        const auto contrast = [&](QPoint p) {
            const int was = lightness(before.pixel(p));
            const int room = was >= 128 ? was : 255 - was;
            return room == 0 ? 1.0 : std::abs(lightness(withGrid.pixel(p)) - was) / double(room);
        };
        const auto isThin = [](double c) { return c > 0.3 && c < 0.5; };
        const auto isStrong = [](double c) { return c > 0.6 && c < 0.8; };
        // The view's top-left block is (18, 19); a stronger line every 20 blocks.
        const auto strongRow = [&](int y) { return (19 + y / side) % 20 == 0; };
        for (int y = 0; y < before.height(); ++y) {
            QVERIFY(isThin(contrast({thinX, y})) || (y % side == 0 && strongRow(y)));
            QVERIFY(isStrong(contrast({strongX, y})));
            if (y % side)
                QCOMPARE(withGrid.pixel(thinX + 1, y), before.pixel(thinX + 1, y));
        }
        for (int x = 0; x < before.width(); ++x) {
            QVERIFY(isStrong(contrast({x, strongY})));
            if (x % side)
                QCOMPARE(withGrid.pixel(x, strongY + inside), before.pixel(x, strongY + inside));
        }
    } else {
        QCOMPARE(withGrid, before);
    }
    // A scroll keeps the picture free of lines and the grid in step with the blocks.
    editor.scrollTo(19, 19);
    QCOMPARE(editor.image(), editor.fullRepaint());
    if (linesShown)
        QCOMPARE(view.picMap->grid()->firstBlock, QPoint(19, 19));
    view.toggleGrid();
    QVERIFY(!view.picMap->grid().has_value());
    QCOMPARE(screen(), editor.image());
}

QTEST_MAIN(TestMapZoom)
#include "tst_mapzoom.moc"
