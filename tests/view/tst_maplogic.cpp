// The map's logic in the view: the tool tip of each layer, the marks of trigger options
// other than the defaults, and the nodes of the sprite paths, drawn over the picture.

#include "document/functioncatalogue.h"
#include "document/functionwords.h"
#include "document/spritekinds.h"
#include "editor/editordocument.h"
#include "support/keyboardfocus.h"
#include "view/blocktooltip.h"
#include "view/flagmarks.h"
#include "view/mapviewfixture.h"
#include "view/pathnodes.h"
#include "view/viewzoom.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>
#include <string>

using namespace viewtest;

namespace {

constexpr std::uint8_t Defaults = flagmarks::DefaultEventFlags;

// A 20 x 15 map: a teleport, messages, templates with paths and an active sprite.
qx::MapDocument logicMap() {
    qx::MapDocument doc;
    doc.makeNewMap(20, 15);
    doc.block(1, 1) = qx::Block{24, 2, 16 | Defaults, 7, 3};                // teleport to (7, 3)
    doc.block(2, 1) = qx::Block{5, 0, 112 | Defaults, 1, 3};                // display message 3
    doc.block(3, 1) = qx::Block{5, 0, 112 | Defaults, 1, 4};                // message 4, empty
    doc.block(4, 1) = qx::Block{5, 0, 112 | Defaults, 14, 1};               // create sprite 1
    doc.block(5, 1) = qx::Block{5, 0, 112 | Defaults, 14, 9};               // no template 9
    doc.block(6, 1) = qx::Block{5, 0, 16 | qx::eventflag::ActOnFire, 2, 2}; // flags changed
    doc.block(7, 1) = qx::Block{5, qx::attribute::ActOnDown, 16 | Defaults, 2, 2};
    doc.block(8, 1) = qx::Block{9, 2 * 3 + qx::attribute::Foreground, 0, 0, 0};
    doc.MessageTable.set(3, "Hello \xE4");
    qx::SpriteRecord blob;
    blob.Kind = 1;
    blob.X = 16 * 2;
    blob.Y = 16 * 5;
    doc.SpriteTemplates.append(blob);
    qx::SpriteRecord mover = blob;
    mover.Kind = 5;
    mover.X = 16 * 4;
    mover.Y = 16 * 6;
    mover.hasNodeStorage = true;
    const qx::PathNode path[] = {{16 * 9, 16 * 6}, {16 * 9, 16 * 10}};
    doc.SpriteTemplates.append(mover, path);
    doc.ActiveSprites.append(blob);
    return doc;
}

std::string words(int x, int y) {
    return qx::functionWords(logicMap().block(x, y));
}

const std::string Marked = "\nMarked: event options other than the defaults (icon remains, "
                           "function remains, acts automatically)";

bool isMark(QRgb pixel) {
    return pixel == qRgb(255, 220, 0) || pixel == qRgb(40, 20, 0);
}

// The picture as it is on screen, the overlays included.
QImage onScreen(frmMapEdit& view) {
    MapPicture& picture = *view.picMap;
    QImage target(picture.size(), QImage::Format_RGB32);
    picture.render(&target);
    return target.copy(picture.contentsRect());
}

ViewZoom zoomOf(int percent) {
    return *ViewZoom::ofPercent(percent);
}

// The logic map in `layer` at `percent`, scrolled to the top left corner.
void showLogicMap(Editor& editor, int layer, int percent) {
    editor.setUp().doc = logicMap();
    editor.setUp().ToolMode = static_cast<std::uint8_t>(layer);
    editor.view().setZoom(zoomOf(percent));
    editor.scrollTo(0, 0);
}

// The first pixel where the screen differs from the image outside what `overlaid` holds;
// empty when there is none.
template <typename Overlaid>
QString changedOutside(const QImage& shown, const QImage& image, Overlaid overlaid) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!overlaid(QPoint(x, y)) && shown.pixel(x, y) != image.pixel(x, y))
                return QStringLiteral("pixel %1, %2 changed").arg(x).arg(y);
    return {};
}

} // namespace

class tst_MapLogic : public QObject {
    Q_OBJECT

private slots:
    void toolTipText_data();
    void toolTipText();
    void everyFunctionClassIsNamed();
    void viewShowsTheToolTipOfTheLayer_data();
    void viewShowsTheToolTipOfTheLayer();
    void flagMarksAreDrawnOverThePicture_data();
    void flagMarksAreDrawnOverThePicture();
    void flagMarksFollowEditsAndUndo();
    void pathNodesAreDrawnOverThePicture_data();
    void pathNodesAreDrawnOverThePicture();
};

void tst_MapLogic::toolTipText_data() {
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, qx::Tool layer, int x, int y, const std::string& text) {
        QTest::newRow(name) << int(layer) << x << y << QString::fromStdString(text);
    };
    using qx::Tool;
    row("function: nothing", Tool::Functions, 16 * 10 + 3, 16 * 10, words(10, 10));
    row("function: teleport", Tool::Functions, 16 * 1 + 15, 16 * 1 + 15, words(1, 1));
    row("function: message", Tool::Functions, 16 * 2, 16 * 1,
        words(2, 1) + "\nmessage 3: \"Hello \xC3\xA4\"");
    row("function: empty message", Tool::Functions, 16 * 3, 16 * 1,
        words(3, 1) + "\nmessage 4 is empty");
    row("function: create sprite", Tool::Functions, 16 * 4, 16 * 1,
        words(4, 1) + "\ntemplate 1: " + qx::spriteKindName(5) + " at 4, 6");
    row("function: no template", Tool::Functions, 16 * 5, 16 * 1,
        words(5, 1) + "\ntemplate 9 does not exist");
    row("function: acts on fire", Tool::Functions, 16 * 6, 16 * 1, words(6, 1) + Marked);
    row("function: acts on down", Tool::Functions, 16 * 7, 16 * 1, words(7, 1) + Marked);
    row("icon: solid", Tool::Icons, 16 * 1, 16 * 1, "Icon 24, shape 1: Solid");
    row("icon: empty", Tool::Icons, 16 * 10, 16 * 10, "Icon 0, shape 0: Empty");
    row("icon: foreground", Tool::Icons, 16 * 8, 16 * 1,
        "Icon 9, shape 3: Slope up left, foreground");
    row("shape", Tool::Shapes, 16 * 8 + 15, 16 * 1, "Shape 3: Slope up left, foreground");
    row("sprite: template and active sprite", Tool::Sprites, 16 * 2 + 4, 16 * 5 + 4,
        "Template 0: " + qx::spriteKindName(1) +
            ", path of 0 nodes\nActive sprite 0: " + qx::spriteKindName(1) + ", path of 0 nodes");
    row("sprite: template with a path", Tool::Sprites, 16 * 4 + 15, 16 * 6 + 15,
        "Template 1: " + qx::spriteKindName(5) + ", path of 2 nodes");
    row("sprite: none, the icon", Tool::Sprites, 16 * 1, 16 * 1, "Icon 24, shape 1: Solid");
    row("outside the map", Tool::Functions, 16 * 20, 0, "");
    row("left of the map", Tool::Icons, -1, 0, "");
}

void tst_MapLogic::toolTipText() {
    QFETCH(int, layer);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, expected);
    const qx::MapDocument doc = logicMap();
    QCOMPARE(QString::fromStdString(blockToolTip(doc, static_cast<qx::Tool>(layer), x, y)),
             expected);
}

// Every class, and every function of class 7, with the default options: the tip is the
// function's name and parameters, as `qxm functions` prints them, and only "Display
// message" and "Create sprite" add a second line.
void tst_MapLogic::everyFunctionClassIsNamed() {
    qx::MapDocument doc = logicMap();
    for (int functionClass = 0; functionClass < 16; ++functionClass)
        for (int b2 = 0; b2 < (functionClass == 7 ? 17 : 1); ++b2) {
            const qx::Block b{0, 0, static_cast<std::uint8_t>(functionClass << 4 | Defaults),
                              static_cast<std::uint8_t>(functionClass == 7 ? b2 : 3), 1};
            doc.block(10, 10) = b;
            const int index = qx::FunctionIndexOf({b.FunctionByte, b.Param1, b.Param2});
            const std::string tip = blockToolTip(doc, qx::Tool::Functions, 16 * 10, 16 * 10);
            const std::string name = qx::functionName(index);
            QVERIFY2(tip.starts_with(qx::functionWords(b)) && tip.starts_with(name), tip.c_str());
            const bool detail = index == 11 || index == 24;
            QVERIFY2((tip.find('\n') != std::string::npos) == detail, tip.c_str());
        }
}

void tst_MapLogic::viewShowsTheToolTipOfTheLayer_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("layer");
    QTest::newRow("100 %, functions") << 100 << int(qx::Tool::Functions);
    QTest::newRow("200 %, functions") << 200 << int(qx::Tool::Functions);
    QTest::newRow("50 %, icons") << 50 << int(qx::Tool::Icons);
    QTest::newRow("200 %, sprites") << 200 << int(qx::Tool::Sprites);
}

// A tool tip event over block (4, 6) of the map, scrolled one block right and down.
void tst_MapLogic::viewShowsTheToolTipOfTheLayer() {
    QFETCH(int, percent);
    QFETCH(int, layer);
    Editor editor(20, 15, QSize(500, 400));
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().doc = logicMap();
    editor.setUp().ToolMode = static_cast<std::uint8_t>(layer);
    view.setZoom(zoomOf(percent));
    editor.scrollTo(1, 1);
    view.refresh();
    const int side = view.zoom().blockPixels();
    const QPoint area = QPoint(3, 5) * side + QPoint(side - 1, side - 1);
    const QPoint local = area + view.picMap->contentsRect().topLeft();
    QHelpEvent help(QEvent::ToolTip, local, view.picMap->mapToGlobal(local));
    QCoreApplication::sendEvent(view.picMap, &help);
    const std::string expected =
        blockToolTip(editor.state.doc, static_cast<qx::Tool>(layer), 16 * 4 + 15, 16 * 6 + 15);
    QVERIFY(!expected.empty());
    QTRY_COMPARE(QToolTip::text(), QString::fromStdString(expected));
    QToolTip::hideText();
}

void tst_MapLogic::flagMarksAreDrawnOverThePicture_data() {
    QTest::addColumn<int>("percent");
    QTest::newRow("100 %") << 100;
    QTest::newRow("200 %") << 200;
}

// Blocks (6, 1) and (7, 1) carry marks; the teleport at (1, 1) with the default options
// does not. On screen the mark covers the block's top right corner; the image is the same
// as a full repaint draws it.
void tst_MapLogic::flagMarksAreDrawnOverThePicture() {
    QFETCH(int, percent);
    Editor editor(20, 15, QSize(500, 400));
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    showLogicMap(editor, qx::tool::Functions, percent);
    const QImage image = editor.fullRepaint();
    const QImage shown = onScreen(view);
    QCOMPARE(shown.size(), image.size());
    const int side = view.zoom().blockPixels();
    QRegion marks;
    for (const QPoint block : {QPoint(6, 1), QPoint(7, 1)})
        marks += flagmarks::markRect(block * side, side);
    for (const QRect& mark : marks)
        for (int y = mark.top(); y <= mark.bottom(); ++y)
            for (int x = mark.left(); x <= mark.right(); ++x)
                QVERIFY2(isMark(shown.pixel(x, y)),
                         qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    QCOMPARE(changedOutside(shown, image, [&marks](QPoint p) { return marks.contains(p); }),
             QString());
    // The image holds no mark: it is what a repaint draws.
    QCOMPARE(editor.image(), image);
    for (const QRect& mark : marks)
        QVERIFY(!isMark(image.pixel(mark.center())));
    // The icon layer has no marks.
    editor.setUp().ToolMode = qx::tool::Icons;
    view.refresh();
    QCOMPARE(onScreen(view), editor.image());
}

// A block painted with act on fire gets its mark on screen, the undo takes it away; the
// view's image stays what a full repaint draws.
void tst_MapLogic::flagMarksFollowEditsAndUndo() {
    Editor editor(20, 15, QSize(500, 400));
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    qx::Qxrked& state = editor.setUp();
    state.ToolMode = qx::tool::Functions;
    state.CurrentFunctionCode = qx::MakeFunctionCode(112, 3, 9);
    state.options.actOnFire = true;
    editor.main.syncOptionChecks();
    view.refresh();
    const QPoint mark = flagmarks::markRect(QPoint(4, 4) * 16, 16).center();
    QVERIFY(!isMark(onScreen(view).pixel(mark)));

    click(view, 4, 4);
    QVERIFY(flagmarks::differFromDefaults(editor.state.doc.block(4, 4)));
    QVERIFY(isMark(onScreen(view).pixel(mark)));
    QVERIFY(!isMark(editor.image().pixel(mark)));

    editor.main.document().undo();
    QVERIFY(!isMark(onScreen(view).pixel(mark)));
    QCOMPARE(editor.image(), editor.fullRepaint());
}

void tst_MapLogic::pathNodesAreDrawnOverThePicture_data() {
    QTest::addColumn<int>("percent");
    QTest::newRow("25 %") << 25;
    QTest::newRow("100 %") << 100;
    QTest::newRow("200 %") << 200;
}

// Template 1 starts at block (4, 6) and runs to (9, 6) and on to (9, 10): its start is a
// green square, the nodes white squares, each segment has an arrowhead at its middle, and
// nothing else on screen differs from the image.
void tst_MapLogic::pathNodesAreDrawnOverThePicture() {
    QFETCH(int, percent);
    Editor editor(20, 15, QSize(700, 600));
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    showLogicMap(editor, qx::tool::Sprites, percent);
    const QImage image = editor.fullRepaint();
    const QImage shown = onScreen(view);
    const int side = view.zoom().blockPixels();
    const auto centre = [side](int bx, int by) {
        return QPoint(bx, by) * side + QPoint(8, 8) * side / 16;
    };
    QCOMPARE(shown.pixel(centre(4, 6)), qRgb(40, 220, 60));
    QCOMPARE(shown.pixel(centre(9, 6)), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(centre(9, 10)), qRgb(255, 255, 255));
    // The arrowheads: orange at the middles, pointing right and then down.
    const QPoint firstMiddle = (centre(4, 6) + centre(9, 6)) / 2;
    const QPoint secondMiddle = (centre(9, 6) + centre(9, 10)) / 2;
    QCOMPARE(shown.pixel(firstMiddle), qRgb(255, 140, 0));
    QCOMPARE(shown.pixel(secondMiddle), qRgb(255, 140, 0));
    // Right of the first middle the head is narrower than left of it.
    const auto orangeAcross = [&shown](QPoint at, QPoint across) {
        int n = 0;
        for (int k = -5; k <= 5; ++k)
            n += shown.pixel(at + across * k) == qRgb(255, 140, 0);
        return n;
    };
    QVERIFY(orangeAcross(firstMiddle + QPoint(2, 0), QPoint(0, 1)) <
            orangeAcross(firstMiddle - QPoint(2, 0), QPoint(0, 1)));
    QVERIFY(orangeAcross(secondMiddle + QPoint(0, 2), QPoint(1, 0)) <
            orangeAcross(secondMiddle - QPoint(0, 2), QPoint(1, 0)));
    // Elsewhere the picture is the image: outside the path's band nothing differs.
    const QRect band = QRect(centre(4, 6), centre(9, 10)).adjusted(-8, -8, 8, 8);
    QCOMPARE(changedOutside(shown, image, [&band](QPoint p) { return band.contains(p); }),
             QString());
    QCOMPARE(editor.image(), image);
    QVERIFY(image.pixel(centre(4, 6)) != qRgb(40, 220, 60));
}

QTEST_MAIN(tst_MapLogic)
#include "tst_maplogic.moc"
