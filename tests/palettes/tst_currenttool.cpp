// The tool bar's indicator: the picture and description of the current tool.

#include "document/functioncatalogue.h"
#include "editor/positionlabel.h"
#include "palettes/crisppixmap.h"
#include "palettes/palettenames.h"
#include "palettetestsupport.h"
#include "render/artwork.h"
#include "support/currenttool.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

QImage cellOf(const PictureClip& sheet, int index) {
    return premultiplied(sheet.cell(index));
}

// A picture that no sheet holds, to tell whether the indicator replaced it.
QPixmap marker() {
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(1, 2, 3));
    return pixmap;
}

} // namespace

class tst_currenttool : public QObject {
    Q_OBJECT

private slots:
    void iconTool_data();
    void iconTool();
    void shapeToolResetsItemLeftFromIconTool();
    void functionToolResetsItemBeyondPalette();
    void functionToolBeforeAnyFunctionKeepsPicture();
    void functionClassZeroWithFlags();
    void functionDescriptions_data();
    void functionDescriptions();
    void functionNameFollowsItemWhileParametersFollowCode();
    void unknownFunctionPickedUp_data();
    void unknownFunctionPickedUp();
    void unknownItemWithKnownCodeIsReset();
    void spriteTool_data();
    void spriteTool();
    void spriteItemBeyondSheetIsReset();
    void otherModeShowsNothing();
    void aFullRepaintShowsTheToolItself();
    void longDescriptionTakesTheBarsFreeWidth();
    void narrowWindowShowsTheDescriptionInItsToolTip();
    void crispPixmapRepeatsPixels();
};

void tst_currenttool::iconTool_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("onSheet");
    QTest::newRow("first") << 0 << true;
    QTest::newRow("24") << 24 << true;
    QTest::newRow("last on the sheet") << 159 << true;
    QTest::newRow("first off the sheet") << 160 << false;
    QTest::newRow("255") << 255 << false;
}

void tst_currenttool::iconTool() {
    QFETCH(int, icon);
    QFETCH(bool, onSheet);
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Icons;
    editor.setUp().CurrentItem = std::uint8_t(icon);
    editor.main.lblFuncDesc->setText(QStringLiteral("Click on next node for this sprite"));
    ShowCurrentTool(editor.main);
    const Artwork& art = Artwork::instance();
    QCOMPARE(toolPicture(editor.main),
             onSheet ? cellOf(art.blocks, icon) : premultiplied(art.unknownIcon));
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Icon %1").arg(icon));
    QCOMPARE(editor.main.lblFuncDesc->text(), QString());
    QCOMPARE(int(editor.state.CurrentItem), icon);
}

void tst_currenttool::shapeToolResetsItemLeftFromIconTool() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Shapes;
    editor.setUp().CurrentItem = 20;
    editor.main.lblFuncDesc->setText(QStringLiteral("Do nothing"));
    ShowCurrentTool(editor.main);
    QCOMPARE(int(editor.state.CurrentItem), 0);
    QCOMPARE(toolPicture(editor.main), cellOf(Artwork::instance().shapes, 0));
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Empty"));
    QCOMPARE(editor.main.lblFuncDesc->text(), QString());

    editor.setUp().CurrentItem = 7;
    ShowCurrentTool(editor.main);
    QCOMPARE(int(editor.state.CurrentItem), 7);
    QCOMPARE(toolPicture(editor.main), cellOf(Artwork::instance().shapes, 7));
}

void tst_currenttool::functionToolResetsItemBeyondPalette() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 100;
    ShowCurrentTool(editor.main);
    QCOMPARE(int(editor.state.CurrentItem), 0);
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Do nothing"));

    editor.setUp().CurrentItem = 26;
    ShowCurrentTool(editor.main);
    QCOMPARE(int(editor.state.CurrentItem), 26);
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("End game"));
}

void tst_currenttool::functionToolBeforeAnyFunctionKeepsPicture() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 11;
    const QPixmap before = marker();
    editor.main.imgCurBlock->setPixmap(before);
    ShowCurrentTool(editor.main);
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Display message"));
    QCOMPARE(editor.main.imgCurBlock->pixmap().cacheKey(), before.cacheKey());
}

void tst_currenttool::functionClassZeroWithFlags() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 3;
    editor.setUp().CurrentFunctionCode = qx::MakeFunctionCode(5, 9, 9);
    editor.main.imgCurBlock->setPixmap(marker());
    ShowCurrentTool(editor.main);
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Copy icon to another block"));
    QCOMPARE(toolPicture(editor.main), cellOf(Artwork::instance().functions, 0));
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Do nothing"));
}

void tst_currenttool::functionDescriptions_data() {
    QTest::addColumn<int>("b1");
    QTest::addColumn<int>("b2");
    QTest::addColumn<int>("b3");
    QTest::addColumn<QString>("description");
    QTest::newRow("absolute teleport") << 16 << 12 << 34 << "Absolute teleport to 12, 34";
    QTest::newRow("relative teleport") << 32 << 125 << 132 << "Relative teleport by-3, 4";
    QTest::newRow("block of icons")
        << 80 << 2 << 3 << "Define dimensions of block of icons as 3, 4";
    QTest::newRow("nearby block") << 96 << 122 << 45 << "Set icon of nearby block at 2,-1 to 45";
    QTest::newRow("reusable") << 112 << 0 << 5 << "Reusable block 5 times";
    QTest::newRow("message") << 112 << 1 << 12 << "Display message number 12";
    QTest::newRow("life") << 112 << 2 << 123 << "Change player's life by-5 points";
    QTest::newRow("solid icon") << 112 << 3 << 45 << "Set block to specified solid icon=45";
    QTest::newRow("copy up") << 112 << 7 << 197
                             << "Copy/move block up distance 5 stop if solid stop if icon<>0";
    QTest::newRow("load map") << 112 << 13 << 7 << "Load map number 7";
    QTest::newRow("end game") << 112 << 15 << 1 << "End game";
    QTest::newRow("do nothing") << 0 << 0 << 0 << "Do nothing";
    QTest::newRow("flags ignored") << 31 << 12 << 34 << "Absolute teleport to 12, 34";
}

void tst_currenttool::functionDescriptions() {
    QFETCH(int, b1);
    QFETCH(int, b2);
    QFETCH(int, b3);
    QFETCH(QString, description);
    Editor editor;
    const auto code = qx::MakeFunctionCode(std::uint8_t(b1), std::uint8_t(b2), std::uint8_t(b3));
    const int index = qx::FunctionIndexOf(code);
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = std::uint8_t(index);
    editor.setUp().CurrentFunctionCode = code;
    ShowCurrentTool(editor.main);
    QCOMPARE(editor.main.lblFuncDesc->text(), description);
    QCOMPARE(toolPicture(editor.main), cellOf(Artwork::instance().functions, index));
    QCOMPARE(int(editor.state.CurrentItem), index);
}

void tst_currenttool::functionNameFollowsItemWhileParametersFollowCode() {
    // As while the parameters dialog is open: the palette has already moved on.
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 12;
    editor.setUp().CurrentFunctionCode = qx::MakeFunctionCode(16, 12, 34);
    ShowCurrentTool(editor.main);
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Change player's life to 12, 34"));
    QCOMPARE(toolPicture(editor.main), cellOf(Artwork::instance().functions, 1));
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Absolute teleport"));
}

void tst_currenttool::unknownFunctionPickedUp_data() {
    QTest::addColumn<int>("b1");
    QTest::addColumn<int>("b2");
    QTest::addColumn<int>("b3");
    QTest::newRow("class 11") << 176 << 1 << 2;
    QTest::newRow("class 15 with flags") << 255 << 255 << 255;
    QTest::newRow("class 7, no parameters, b3 2") << 112 << 15 << 2;
    QTest::newRow("class 7, b2 40, b3 9") << 119 << 40 << 9;
}

void tst_currenttool::unknownFunctionPickedUp() {
    QFETCH(int, b1);
    QFETCH(int, b2);
    QFETCH(int, b3);
    Editor editor;
    const auto code = qx::MakeFunctionCode(std::uint8_t(b1), std::uint8_t(b2), std::uint8_t(b3));
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = qx::FunctionIndexOf(code); // what the pick-up leaves
    editor.setUp().CurrentFunctionCode = code;
    ShowCurrentTool(editor.main);
    QCOMPARE(int(editor.state.CurrentItem), int(qx::UnknownFunction));
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Unknown function"));
    QCOMPARE(toolPicture(editor.main), premultiplied(Artwork::instance().unknownFunction));
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Unknown function"));
}

void tst_currenttool::unknownItemWithKnownCodeIsReset() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = qx::UnknownFunction;
    editor.setUp().CurrentFunctionCode = qx::MakeFunctionCode(112, 13, 7);
    ShowCurrentTool(editor.main);
    QCOMPARE(int(editor.state.CurrentItem), 0);
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Do nothing number 7"));
}

void tst_currenttool::spriteTool_data() {
    QTest::addColumn<int>("editingTemplate");
    QTest::addColumn<QString>("description");
    QTest::newRow("no path") << -1 << "Click to create new sprite template";
    QTest::newRow("first template") << 0 << "Click on next node for this sprite";
    QTest::newRow("later template") << 9 << "Click on next node for this sprite";
}

void tst_currenttool::spriteTool() {
    QFETCH(int, editingTemplate);
    QFETCH(QString, description);
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 9;
    editor.setUp().EditingTemplate = std::int16_t(editingTemplate);
    ShowCurrentTool(editor.main);
    QCOMPARE(editor.main.lblFuncDesc->text(), description);
    QCOMPARE(toolPicture(editor.main), cellOf(Artwork::instance().sprites, 9));
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Plasma"));
}

void tst_currenttool::spriteItemBeyondSheetIsReset() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Sprites;
    for (const int item : {12, 14, 15, 200}) {
        editor.setUp().CurrentItem = std::uint8_t(item);
        ShowCurrentTool(editor.main);
        QCOMPARE(int(editor.state.CurrentItem), 0);
        QCOMPARE(toolPicture(editor.main), cellOf(Artwork::instance().sprites, 0));
    }
    editor.setUp().CurrentItem = 11;
    ShowCurrentTool(editor.main);
    QCOMPARE(int(editor.state.CurrentItem), 11);
}

namespace {

const QString LongestDescription =
    QStringLiteral("Copy/move block away from robot distance 63 stop if solid stop if icon<>0");

void showLongestDescription(Editor& editor) {
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 21;
    editor.setUp().CurrentFunctionCode = qx::MakeFunctionCode(112, 11, 255);
    ShowCurrentTool(editor.main);
    QCOMPARE(editor.main.lblFuncDesc->text(), LongestDescription);
}

} // namespace

void tst_currenttool::longDescriptionTakesTheBarsFreeWidth() {
    Editor editor;
    editor.main.resize(1000, 700);
    editor.main.show();
    QLabel* description = editor.main.lblFuncDesc;
    QWidget* position = editor.main.lblXY;
    const QRect descriptionPlace = description->geometry();
    const QRect positionPlace = position->geometry();

    showLongestDescription(editor);
    QVERIFY(description->width() >= description->sizeHint().width());
    QVERIFY(description->width() > descriptionPlace.width());
    QCOMPARE(description->x(), descriptionPlace.x());
    QVERIFY(position->x() > description->geometry().right());
    QVERIFY(position->geometry().right() < editor.main.Picture1->width());
    QCOMPARE(position->width(), positionPlace.width());
    QCOMPARE(description->toolTip(), LongestDescription);

    // A description that fits puts both labels back in their places, whether it comes from
    // ShowCurrentTool or straight from the map view.
    editor.setUp().CurrentItem = 26;
    editor.setUp().CurrentFunctionCode = qx::MakeFunctionCode(112, 16, 0);
    ShowCurrentTool(editor.main);
    QCOMPARE(description->geometry(), descriptionPlace);
    QCOMPARE(position->geometry(), positionPlace);
    QCOMPARE(description->toolTip(), QStringLiteral("End game"));

    showLongestDescription(editor);
    description->setText(QStringLiteral("Click on next node for this sprite"));
    QCoreApplication::sendPostedEvents(editor.main.Picture1, QEvent::LayoutRequest);
    QCOMPARE(description->geometry(), descriptionPlace);
    QCOMPARE(position->geometry(), positionPlace);
}

void tst_currenttool::narrowWindowShowsTheDescriptionInItsToolTip() {
    Editor editor;
    editor.main.resize(1000, 700);
    editor.main.show();
    QLabel* description = editor.main.lblFuncDesc;
    QWidget* position = editor.main.lblXY;
    const int positionEnd = position->geometry().right();
    showLongestDescription(editor);
    const int wideWidth = description->width();

    // Narrower than the text needs: the label shrinks with the bar, never below its
    // place, and lblXY stays clear of it.
    const int narrowBar = positionEnd + 40;
    editor.main.resize(narrowBar, 700);
    QTRY_COMPARE(editor.main.Picture1->width(), narrowBar);
    QVERIFY(description->width() < wideWidth);
    QVERIFY(description->width() < description->sizeHint().width());
    QVERIFY(position->x() > description->geometry().right());
    QCOMPARE(description->toolTip(), LongestDescription);

    editor.main.resize(1000, 700);
    QTRY_COMPARE(description->width(), wideWidth);
}

void tst_currenttool::otherModeShowsNothing() {
    Editor editor;
    editor.setUp().ToolMode = 4;
    editor.setUp().CurrentItem = 200;
    const QPixmap before = marker();
    editor.main.imgCurBlock->setPixmap(before);
    editor.main.lblFuncDesc->setText(QStringLiteral("End game"));
    ShowCurrentTool(editor.main);
    QCOMPARE(editor.main.lblFuncDesc->text(), QString());
    QCOMPARE(editor.main.imgCurBlock->pixmap().cacheKey(), before.cacheKey());
    QCOMPARE(int(editor.state.CurrentItem), 200);
}

// Every full repaint of the map view shows the current tool, with its item reset for the
// tool, without telling the document's followers that the tool changed: it did not.
void tst_currenttool::aFullRepaintShowsTheToolItself() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 30;
    QSignalSpy toolChanges(&editor.main.document(), &EditorDocument::toolChanged);
    editor.main.refreshMapView();
    QCOMPARE(toolChanges.count(), 0);
    QCOMPARE(int(editor.state.CurrentItem), 0);
    QCOMPARE(editor.main.imgCurBlock->toolTip(), palettenames::spriteCell(0));
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Click to create new sprite template"));
}

void tst_currenttool::crispPixmapRepeatsPixels() {
    QImage picture(2, 1, QImage::Format_ARGB32_Premultiplied);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    const QPixmap pixmap = crispPixmap(picture, 2.0);
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(2, 1));
    const QImage device = pixmap.toImage();
    QCOMPARE(device.size(), QSize(4, 2));
    for (int y = 0; y < 2; ++y) {
        QCOMPARE(device.pixel(0, y), qRgb(255, 0, 0));
        QCOMPARE(device.pixel(1, y), qRgb(255, 0, 0));
        QCOMPARE(device.pixel(2, y), qRgb(0, 0, 255));
        QCOMPARE(device.pixel(3, y), qRgb(0, 0, 255));
    }
    QCOMPARE(crispPixmap(picture, 1.0).size(), QSize(2, 1));
}

QTEST_MAIN(tst_currenttool)
#include "tst_currenttool.moc"
