// The Overview window: its picture is the map as the renderer draws it, sampled by a whole
// factor; its rectangle is the view's; a click or a drag scrolls the view; an edit redraws
// only the pixels of the blocks it changed.

#include "document/commands/removespritecommand.h"
#include "document/commands/swaptemplatescommand.h"
#include "document/rectanglefill.h"
#include "document/regionedits.h"
#include "render/blockrenderer.h"
#include "support/spritewithpath.h"
#include "view/mapviewfixture.h"
#include "view/overviewwindow.h"
#include "view/viewzoom.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QRegion>
#include <QtTest>
#include <random>

using namespace viewtest;

namespace {

constexpr int Block = 16;

// The whole map in `layer` as the renderer draws it, pixel (x, y) of the result being map
// pixel (x * f + f / 2, y * f + f / 2), clamped to the map.
QImage sampledRender(const qx::MapDocument& doc, int layer, int f) {
    const QImage full = BlockRenderer::renderMap(doc, qx::Tool(layer), false);
    QImage out((full.width() + f - 1) / f, (full.height() + f - 1) / f, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y,
                         full.pixel(std::min(x * f + f / 2, full.width() - 1),
                                    std::min(y * f + f / 2, full.height() - 1)) |
                             0xFF000000u);
    return out;
}

// The picture pixels whose sampled map pixel lies in `blocks`: the rectangle the window
// should show for them, found by trying every pixel.
QRect pixelsShowing(const QRect& blocks, const qx::MapDocument& doc, QSize picture, int f) {
    QRect found;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint sample(std::min(x * f + f / 2, doc.MapWidth * Block - 1),
                                std::min(y * f + f / 2, doc.MapHeight * Block - 1));
            if (blocks.contains(sample.x() / Block, sample.y() / Block))
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

// The union of the regions of the paint events a widget receives.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

void deliverPendingEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// An editor on screen (offscreen) with the Overview shown at a client size of `side`.
struct OverviewEditor : Editor {
    explicit OverviewEditor(int mapWidth, int mapHeight, QSize frameSize = {700, 500},
                            QSize overviewSize = {259, 259})
        : Editor(mapWidth, mapHeight, frameSize) {
        main.resize(1200, 900);
        main.show();
        QMdiSubWindow* f = main.frameOf(&overview());
        f->show();
        overview().resize(overviewSize);
        f->resize(f->size() + overviewSize - overview().size());
        deliverPendingEvents();
    }
    OverviewWindow& overview() { return main.overview(); }

    void pushFill(QRect blocks, int icon) {
        setUp().ToolMode = qx::tool::Icons;
        setUp().CurrentItem = static_cast<std::uint8_t>(icon);
        main.document().push(main.document().rectangleFill(
            {blocks.left(), blocks.top(), blocks.right() + 1, blocks.bottom() + 1}));
        main.document().endStep();
    }

    void mouse(QEvent::Type type, QPoint picturePixel, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
        const QPointF at = QPointF(picturePixel + overview().pictureOrigin()) + QPointF(0.5, 0.5);
        QMouseEvent event(type, at, overview().mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&overview(), &event);
    }
};

QPoint scrollOf(frmMapEdit& view) {
    return {view.HScroll->value(), view.VScroll->value()};
}

QRect visibleBlocks(Editor& editor) {
    return QRect(scrollOf(editor.view()), QSize(editor.state.ViewWidth, editor.state.ViewHeight)) &
           QRect(0, 0, editor.state.doc.MapWidth, editor.state.doc.MapHeight);
}

} // namespace

class TestOverview : public QObject {
    Q_OBJECT

private slots:
    void pictureIsTheSampledRender_data();
    void pictureIsTheSampledRender();
    void picturePaintedOnScreen();
    void followsTheLayerAndANewMap();
    void rectangleFollowsScrollsZoomsAndResizes();
    void clickCentresTheViewAndDragMovesIt();
    void editRedrawsOnlyItsBlocks();
    void spriteLayerRedrawsWhereTemplatesChange();
    void hiddenWindowDrawsNothingAndCatchesUp();
    void shortcutShowsAndHides();
};

void TestOverview::pictureIsTheSampledRender_data() {
    QTest::addColumn<int>("mapWidth");
    QTest::addColumn<int>("mapHeight");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("reduction");
    QTest::addColumn<int>("layer");
    // Reductions that divide a block and those that do not, one where the last pixel
    // stands for map pixels past its own (4080 = 6 x 680, 320 = 6 x 53 + 2).
    const struct {
        int w, h;
        QSize size;
        int f;
    } cases[] = {{255, 255, {259, 259}, 16}, {20, 20, {259, 259}, 2},   {100, 60, {300, 200}, 6},
                 {37, 23, {151, 97}, 5},     {20, 255, {100, 400}, 11}, {255, 20, {700, 300}, 6},
                 {20, 20, {324, 324}, 1}};
    for (const auto& c : cases)
        for (int layer = 0; layer < 4; ++layer)
            QTest::addRow("%dx%d in %dx%d, layer %d", c.w, c.h, c.size.width(), c.size.height(),
                          layer)
                << c.w << c.h << c.size << c.f << layer;
}

void TestOverview::pictureIsTheSampledRender() {
    QFETCH(int, mapWidth);
    QFETCH(int, mapHeight);
    QFETCH(QSize, size);
    QFETCH(int, reduction);
    QFETCH(int, layer);
    OverviewEditor editor(mapWidth, mapHeight, {700, 500}, size);
    std::mt19937 random(static_cast<unsigned>(mapWidth * 7 + layer));
    fillRandomly(editor.setUp().doc, random);
    reopenMap(editor.main.document());
    editor.main.document().setTool(qx::Tool(layer));
    deliverPendingEvents();
    QCOMPARE(editor.overview().size(), size);
    QCOMPARE(editor.overview().reduction(), reduction);
    QCOMPARE(editor.overview().picture(), sampledRender(editor.state.doc, layer, reduction));
}

// What the window shows is its picture, with the outline around the view's rectangle.
void TestOverview::picturePaintedOnScreen() {
    OverviewEditor editor(100, 60, {400, 300}, {300, 200});
    std::mt19937 random(5);
    fillRandomly(editor.setUp().doc, random);
    reopenMap(editor.main.document());
    deliverPendingEvents();
    OverviewWindow& overview = editor.overview();
    const QImage shown = overview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& picture = overview.picture();
    const QRect outline = overview.viewRect().adjusted(-2, -2, 2, 2);
    const QRect inside = overview.viewRect().adjusted(1, 1, -1, -1);
    QVERIFY(!overview.viewRect().isEmpty());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (outline.contains(x, y) && !inside.contains(x, y))
                continue;
            QCOMPARE(shown.pixel(QPoint(x, y) * shown.devicePixelRatio() +
                                 overview.pictureOrigin() * shown.devicePixelRatio()),
                     picture.pixel(x, y));
        }
    // The two outlines just outside the rectangle.
    const QPoint topLeft = overview.viewRect().topLeft() + overview.pictureOrigin();
    QCOMPARE(shown.pixel((topLeft + QPoint(-1, 3)) * shown.devicePixelRatio()),
             QColor(Qt::yellow).rgb());
    QCOMPARE(shown.pixel((topLeft + QPoint(3, -2)) * shown.devicePixelRatio()),
             QColor(Qt::black).rgb());
}

void TestOverview::followsTheLayerAndANewMap() {
    OverviewEditor editor(80, 50);
    std::mt19937 random(11);
    fillRandomly(editor.setUp().doc, random);
    reopenMap(editor.main.document());
    for (int layer : {2, 3, 1, 0}) {
        editor.main.document().setTool(qx::Tool(layer));
        QCOMPARE(editor.overview().picture(),
                 sampledRender(editor.state.doc, layer, editor.overview().reduction()));
    }
    // A new map of another size: picture, factor and rectangle start again from it.
    editor.setUp().doc.makeNewMap(200, 30);
    reopenMap(editor.main.document());
    editor.main.InitView();
    QCOMPARE(editor.overview().reduction(), 13);
    QCOMPARE(editor.overview().picture(), sampledRender(editor.state.doc, 0, 13));
    QCOMPARE(editor.overview().viewRect(), pixelsShowing(visibleBlocks(editor), editor.state.doc,
                                                         editor.overview().picture().size(), 13));
}

void TestOverview::rectangleFollowsScrollsZoomsAndResizes() {
    OverviewEditor editor(255, 255, {700, 500});
    OverviewWindow& overview = editor.overview();
    QCOMPARE(overview.reduction(), 16); // one pixel a block
    auto expected = [&] { return visibleBlocks(editor); };
    QCOMPARE(overview.viewRect(), expected());
    editor.scrollTo(100, 37);
    QCOMPARE(overview.viewRect().topLeft(), QPoint(100, 37));
    QCOMPARE(overview.viewRect(), expected());
    editor.view().setZoom(*ViewZoom::ofPercent(200));
    QCOMPARE(overview.viewRect(), expected());
    editor.view().setZoom(*ViewZoom::ofPercent(25));
    QCOMPARE(overview.viewRect(), expected());
    editor.resizeFrame({400, 300});
    QCOMPARE(overview.viewRect(), expected());
    editor.view().resetZoom();
    editor.scrollTo(255, 255); // clamped to the last scroll values
    QCOMPARE(overview.viewRect(), expected());
    QCOMPARE(overview.viewRect().bottomRight(), QPoint(254, 254));

    // At a factor that does not divide a block, the pixels whose map pixel the view shows.
    OverviewEditor small(100, 60, {400, 300}, {300, 200});
    for (const QPoint s : {QPoint(0, 0), QPoint(13, 7), QPoint(200, 200)}) {
        small.scrollTo(s.x(), s.y());
        QCOMPARE(small.overview().viewRect(),
                 pixelsShowing(visibleBlocks(small), small.state.doc,
                               small.overview().picture().size(), small.overview().reduction()));
    }
    small.resizeFrame({440, 310});
    small.view().setZoom(*ViewZoom::ofPercent(25)); // the whole map in view
    QCOMPARE(small.overview().viewRect(), small.overview().picture().rect());
}

void TestOverview::clickCentresTheViewAndDragMovesIt() {
    OverviewEditor editor(255, 255, {700, 500});
    frmMapEdit& view = editor.view();
    const int columns = editor.state.ViewWidth;
    const int rows = editor.state.ViewHeight;
    // A click away from the rectangle puts the block clicked in the middle of the view.
    editor.mouse(QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(scrollOf(view), QPoint(200 - columns / 2, 150 - rows / 2));
    // Dragging on moves the rectangle with the pointer, block for pixel.
    editor.mouse(QEvent::MouseMove, {190, 160}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(scrollOf(view), QPoint(190 - columns / 2, 160 - rows / 2));
    editor.mouse(QEvent::MouseButtonRelease, {190, 160}, Qt::LeftButton, Qt::NoButton);
    editor.mouse(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(scrollOf(view), QPoint(190 - columns / 2, 160 - rows / 2));
    // Held inside the rectangle it keeps its place under the pointer.
    const QPoint inside = editor.overview().viewRect().topLeft() + QPoint(3, 2);
    editor.mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(scrollOf(view), QPoint(190 - columns / 2, 160 - rows / 2));
    editor.mouse(QEvent::MouseMove, inside + QPoint(-40, 25), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(scrollOf(view), QPoint(150 - columns / 2, 185 - rows / 2));
    // Past the map's edge the view stops at its last scroll values.
    editor.mouse(QEvent::MouseMove, {-50, 400}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(scrollOf(view), QPoint(0, view.VScroll->maximum()));
    editor.mouse(QEvent::MouseButtonRelease, {-50, 400}, Qt::LeftButton, Qt::NoButton);
    // A click near a corner centres as far as the ranges allow.
    editor.mouse(QEvent::MouseButtonPress, {254, 0}, Qt::LeftButton, Qt::LeftButton);
    editor.mouse(QEvent::MouseButtonRelease, {254, 0}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(scrollOf(view), QPoint(view.HScroll->maximum(), 0));
    // The right button does nothing.
    editor.mouse(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    QCOMPARE(scrollOf(view), QPoint(view.HScroll->maximum(), 0));

    // At a factor of 6 a click on the pixel showing block (50, 30) centres that block.
    OverviewEditor small(100, 60, {400, 300}, {300, 200});
    const QPoint pixel((50 * Block + 5) / 6, (30 * Block + 5) / 6);
    small.mouse(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(scrollOf(small.view()),
             QPoint(50 - small.state.ViewWidth / 2, 30 - small.state.ViewHeight / 2));
}

void TestOverview::editRedrawsOnlyItsBlocks() {
    OverviewEditor editor(255, 255, {700, 500});
    OverviewWindow& overview = editor.overview();
    PaintRecorder paints(&overview);
    const std::int64_t before = overview.drawnPixels();
    // One block painted with the mouse in the view: one pixel of the picture.
    editor.setUp().ToolMode = qx::tool::Icons;
    editor.setUp().CurrentItem = 24;
    click(editor.view(), 3, 2);
    deliverPendingEvents();
    QCOMPARE(overview.drawnPixels() - before, std::int64_t{1});
    const QRect pixel = QRect(3, 2, 1, 1).translated(overview.pictureOrigin());
    QCOMPARE(paints.painted, QRegion(pixel));
    QCOMPARE(overview.picture(), sampledRender(editor.state.doc, 0, 16));

    // A rectangle fill redraws its rectangle; its undo the same.
    paints.painted = QRegion();
    editor.pushFill(QRect(100, 120, 30, 20), 45);
    editor.main.document().undo();
    editor.main.document().redo();
    QCOMPARE(overview.drawnPixels() - before, std::int64_t{1 + 3 * 30 * 20});
    // Changes that come fast are shown together, within the screen's interval.
    QTRY_COMPARE(paints.painted,
                 QRegion(QRect(100, 120, 30, 20).translated(overview.pictureOrigin())));
    QCOMPARE(overview.picture(), sampledRender(editor.state.doc, 0, 16));

    // At a factor of 6 a block is the pixels that sample it: 2 or 3 on a side.
    OverviewEditor small(100, 60, {400, 300}, {300, 200});
    const std::int64_t smallBefore = small.overview().drawnPixels();
    small.pushFill(QRect(10, 10, 1, 1), 45);
    const QRect blockPixels =
        pixelsShowing(QRect(10, 10, 1, 1), small.state.doc, small.overview().picture().size(), 6);
    QCOMPARE(small.overview().drawnPixels() - smallBefore,
             std::int64_t{blockPixels.width()} * blockPixels.height());
    QCOMPARE(small.overview().picture(), sampledRender(small.state.doc, 0, 6));

    // The last column and row stand for the map pixels past their own (320 = 53 x 6 + 2):
    // an edit of the last block redraws them.
    OverviewEditor edge(20, 20, {400, 300}, {64, 64});
    QCOMPARE(edge.overview().reduction(), 6);
    QCOMPARE(edge.overview().picture().size(), QSize(54, 54));
    edge.pushFill(QRect(19, 19, 1, 1), 45);
    QCOMPARE(edge.overview().picture(), sampledRender(edge.state.doc, 0, 6));
}

// At one pixel a block every pixel samples a block's centre, where the paths run, so that
// each path shows.
void TestOverview::spriteLayerRedrawsWhereTemplatesChange() {
    OverviewEditor editor(100, 60, {400, 300}, {104, 104});
    std::mt19937 random(3);
    fillRandomly(editor.setUp().doc, random);
    // Templates with short paths over the map, of every kind and one unknown: each change
    // of one of them touches a small part of the map.
    qx::SpriteList& list = editor.setUp().doc.SpriteTemplates;
    list.clear();
    for (int t = 0; t < 40; ++t) {
        const int x = 16 * (t % 10 * 10 + 1), y = 16 * (t / 10 * 14 + 2);
        const std::vector<qx::PathNode> path{
            {static_cast<std::int16_t>(x + 48), static_cast<std::int16_t>(y)},
            {static_cast<std::int16_t>(x + 48), static_cast<std::int16_t>(y + 32)}};
        list.append(qx::test::spriteRecord(t % 13 + 1, x, y, true),
                    std::span(path).first(static_cast<std::size_t>(t % 3)));
    }
    reopenMap(editor.main.document());
    editor.main.document().setTool(qx::Tool::Sprites);
    OverviewWindow& overview = editor.overview();
    EditorDocument& document = editor.main.document();
    const int f = overview.reduction();
    QCOMPARE(f, 16);
    QCOMPARE(overview.picture(), sampledRender(editor.state.doc, 3, f));
    const std::int64_t wholePicture =
        qint64{overview.picture().width()} * overview.picture().height();
    std::int64_t before = overview.drawnPixels();
    // Each step below draws a small part of the picture, and the picture stays the map's.
    const auto check = [&](const char* step) {
        const std::int64_t drawn = overview.drawnPixels() - before;
        before = overview.drawnPixels();
        QVERIFY2(
            drawn < wholePicture / 20,
            qPrintable(QStringLiteral("%1: %2 pixels drawn").arg(QLatin1String(step)).arg(drawn)));
        QVERIFY2(overview.picture() == sampledRender(editor.state.doc, 3, f), step);
    };
    // A platform placed with its path, place by place: each draws its picture or segment.
    editor.setUp().CurrentItem = 1; // kind 2, "Platform"
    editor.scrollTo(0, 0);
    // The notice of the new template, then "Is this the last place...?" twice.
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Yes};
    click(editor.view(), 2, 2);
    QVERIFY(editor.state.placingPath());
    click(editor.view(), 8, 2);
    check("first place");
    click(editor.view(), 8, 6);
    QVERIFY(!editor.state.placingPath());
    check("path placed");
    // Undone place by place, and the template itself: where they were.
    document.undo();
    check("last place undone");
    document.undo();
    document.undo();
    check("template undone");
    document.redo();
    document.redo();
    check("redone");
    document.redo();
    // One-point templates, one a click.
    editor.setUp().CurrentItem = 4;
    click(editor.view(), 12, 3);
    click(editor.view(), 13, 3);
    check("one-point templates");
    document.undo();
    check("one-point template undone");
    // What the template manager does: a swap, a delete and its undo.
    document.push(std::make_unique<qx::SwapTemplatesCommand>(0, 13));
    document.endStep();
    check("swapped");
    // The template that now stands first is the one from number 13.
    document.push(
        std::make_unique<qx::RemoveSpriteCommand>(qx::RemoveSpriteCommand::List::Templates, 0));
    document.endStep();
    check("deleted");
    document.undo();
    check("delete undone");
    // A block painted under a template keeps the template over it.
    editor.setUp().ToolMode = qx::tool::Icons;
    editor.setUp().CurrentItem = 7;
    auto fill = document.rectangleFill({1, 1, 10, 8});
    editor.setUp().ToolMode = qx::tool::Sprites;
    document.push(std::move(fill));
    document.endStep();
    check("blocks under templates");
    // Blocks cleared with the templates that start on them: the blocks and the templates
    // change in one step.
    const std::size_t templates = editor.state.doc.SpriteTemplates.size();
    document.push(qx::clearRegion(editor.state, {0, 0, 60, 40}));
    document.endStep();
    QVERIFY(editor.state.doc.SpriteTemplates.size() < templates);
    QCOMPARE(overview.picture(), sampledRender(editor.state.doc, 3, f));
    // A change the list no longer remembers step by step is drawn whole, and right.
    qx::SpriteList replaced = editor.state.doc.SpriteTemplates;
    editor.setUp().doc.SpriteTemplates = replaced;
    editor.setUp().doc.SpriteTemplates.remove(0);
    overview.showTemplates();
    QCOMPARE(overview.drawnPixels() - before >= wholePicture, true);
    QCOMPARE(overview.picture(), sampledRender(editor.state.doc, 3, f));
}

void TestOverview::hiddenWindowDrawsNothingAndCatchesUp() {
    OverviewEditor editor(255, 255);
    OverviewWindow& overview = editor.overview();
    editor.main.frameOf(&overview)->hide();
    const std::int64_t before = overview.drawnPixels();
    editor.pushFill(QRect(0, 0, 50, 50), 30);
    editor.main.document().setTool(qx::Tool::Shapes);
    QCOMPARE(overview.drawnPixels(), before);
    editor.main.frameOf(&overview)->show();
    QCOMPARE(overview.picture(), sampledRender(editor.state.doc, 1, 16));
}

void TestOverview::shortcutShowsAndHides() {
    Editor editor(255, 255);
    editor.main.resize(1200, 900);
    editor.main.show();
    editor.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.main));
    QMdiSubWindow* frame = editor.main.frameOf(&editor.main.overview());
    QVERIFY(frame->isHidden());
    editor.main.workspace()->setActiveSubWindow(editor.frame());
    editor.view().setFocus();
    QTest::keyClick(&editor.main, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(frame->isVisible());
    // The map view keeps the keys: the arrows still scroll it, a modifier's release still
    // reaches it.
    QCOMPARE(editor.main.workspace()->activeSubWindow(), editor.frame());
    QVERIFY(editor.view().picMap->hasFocus());
    QCOMPARE(editor.main.workspace()->subWindowList(QMdiArea::StackingOrder).last(), frame);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Overview"));
    // At the workspace's top-right corner, with the map's picture at one pixel a block.
    const QWidget* viewport = editor.main.workspace()->viewport();
    QCOMPARE(frame->geometry().right(), viewport->width() - 1);
    QCOMPARE(frame->y(), 0);
    QCOMPARE(editor.main.overview().reduction(), 16);
    QCOMPARE(editor.main.overview().picture(), sampledRender(editor.state.doc, 0, 16));
    QTest::keyClick(&editor.main, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(frame->isHidden());
    // Moved by the user, it stays where it was put.
    frame->move(40, 50);
    QTest::keyClick(&editor.main, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->pos(), QPoint(40, 50));
}

QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
