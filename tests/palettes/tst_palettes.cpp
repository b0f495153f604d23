// The four palette windows: their frames, what a pick does to the current tool, and what
// they tell the user while the pointer rests on them.

#include "dialogs/frmparameters.h"
#include "editor/positionlabel.h"
#include "palettes/frmfunctions.h"
#include "palettes/frmshapes.h"
#include "palettes/frmsprites.h"
#include "palettes/picturecell.h"
#include "palettes/toolindicator.h"
#include "palettetestsupport.h"
#include "render/artwork.h"

#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>
#include <QToolTip>

namespace {

// Any name other than the first three yields the sprite palette, so a data row for a further
// palette needs a branch of its own here; without one the row would be checked against the
// sprites.
QWidget* paletteNamed(frmMain& main, const QString& name) {
    if (name == QLatin1String("frmBlocks"))
        return &main.blocks();
    if (name == QLatin1String("frmShapes"))
        return &main.shapes();
    if (name == QLatin1String("frmFunctions"))
        return &main.functions();
    return &main.sprites();
}

// The widget drawn at twice the pixel density, as a high-density screen shows it.
QImage renderedAtDoubleDensity(QWidget& widget) {
    // The image has two pixels for each unit of the widget's size, so the 320 x 128 block palette
    // gives 640 x 256 pixels.
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    // The ratio has to be set before rendering: it makes the painter scale by two and fill the
    // image. Without it the widget would be drawn at single size in the top left quarter.
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, so whatever the widget leaves unpainted would otherwise
    // differ from run to run.
    image.fill(Qt::transparent);
    widget.render(&image);
    return premultiplied(image);
}

// The fast transformation repeats the nearest pixel, so each source pixel becomes a plain 2 x 2
// block. A smooth one would blend neighbouring colours and could not equal a sheet that was drawn
// crisply.
QImage doubled(const QImage& image) {
    return premultiplied(
        image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Presses and releases at the widget's centre, the default position of mouseClick, so on a 16 x 16
// cell both events fall well inside it.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once for every row.
// The tests build their window as a local, so the tool, item and function code set in one test or
// row do not reach the next.
class tst_palettes : public QObject {
    Q_OBJECT

private slots:
    void windows_data();
    void windows();
    void blockPaletteStartsDisabled();
    void palettesSitInTheirFrames();
    void picturesSitInTheirCells();

    void blockReleaseSelectsIcon_data();
    void blockReleaseSelectsIcon();
    void blockReleaseOffTheSheetSelectsNothing_data();
    void blockReleaseOffTheSheetSelectsNothing();
    void blockMoveShowsIconNumber();
    void iconPickInIconToolOnlyUpdatesIndicator();
    void iconPickFromAnotherToolRefreshesMapView();

    void spriteReleaseSelectsCell();
    void spriteReleaseRightOfSheetSelectsNothing();
    void spritePaletteLeavesXYAlone();

    void shapeClickSwitchesFromFunctionTool();
    void shapeClickTakenBackBySlidingOff();
    void pickThroughTheMapViewRefresh();

    void functionWithoutParameters_data();
    void functionWithoutParameters();
    void functionWithoutParametersInFunctionToolDoesNotRefresh();
    void functionWithParametersOpensDialog();
    void secondFunctionWithParametersWhileDialogOpen();

    void toolTips_data();
    void toolTips();
    void sheetToolTipsFollowThePointer();
    void toolTipEventShowsIconNumber();

    void closingPaletteClearsToolPicture();
    void destroyingPaletteClearsToolPicture();

    void sheetsStayCrispAtDoubleDensity();
    void picturesStayCrispAtDoubleDensity();
};

// The sizes follow from cells of 16 x 16 pixels: 20 x 8 icons make 320 x 128, 8 shapes make 128 x
// 16, and 27 functions at ten to a row need three rows, 160 x 48. The sprites are 6 x 2 cells, 96
// x 32, and their palette is 8 pixels wider than that.
void tst_palettes::windows_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::newRow("blocks") << "frmBlocks"
                            << "Available Blocks" << QSize(320, 128);
    QTest::newRow("shapes") << "frmShapes"
                            << "Block Shapes" << QSize(128, 16);
    QTest::newRow("functions") << "frmFunctions"
                               << "Functions" << QSize(160, 48);
    QTest::newRow("sprites") << "frmSprites"
                             << "Sprites" << QSize(104, 32);
}

void tst_palettes::windows() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    Editor editor;
    QWidget* palette = paletteNamed(editor.main, name);
    QCOMPARE(palette->objectName(), name);
    QCOMPARE(palette->windowTitle(), title);
    QCOMPARE(palette->size(), size);
    // Minimum and maximum both equal to the size mean that the user cannot resize the palette,
    // which keeps the cell arithmetic of the sheets valid.
    QCOMPARE(palette->minimumSize(), size);
    QCOMPARE(palette->maximumSize(), size);
    QCOMPARE(editor.main.frameOf(palette)->windowTitle(), title);
}

void tst_palettes::blockPaletteStartsDisabled() {
    ScriptedPrompter prompter;
    frmMain main(prompter);
    // Built directly, with the window serving as its host, so that the state seen is the one the
    // constructor leaves. A disabled widget takes no mouse input, so no icon can be picked until
    // it is enabled.
    frmBlocks palette(main.document(), main);
    QVERIFY(!palette.isEnabled());
}

void tst_palettes::palettesSitInTheirFrames() {
    Editor editor;
    // The casts give the list a single element type; from four different pointer types the loop
    // could not deduce one.
    for (QWidget* palette : {static_cast<QWidget*>(&editor.main.blocks()),
                             static_cast<QWidget*>(&editor.main.shapes()),
                             static_cast<QWidget*>(&editor.main.functions()),
                             static_cast<QWidget*>(&editor.main.sprites())}) {
        const QMdiSubWindow* frame = editor.main.frameOf(palette);
        QVERIFY(frame);
        QVERIFY(!frame->isHidden());
        // Equal sizes mean that the frame neither cuts off a fixed-size palette nor leaves a
        // margin around it.
        QCOMPARE(frame->contentsRect().size(), palette->size());
    }
}

void tst_palettes::picturesSitInTheirCells() {
    Editor editor;
    for (int i = 0; i < 8; ++i) {
        // The object name and the accessor must lead to the same cell, because other tests here
        // use either way to reach one.
        PictureCell* cell =
            editor.main.shapes().findChild<PictureCell*>(QStringLiteral("imgShape%1").arg(i));
        QVERIFY(cell);
        QCOMPARE(cell, editor.main.shapes().imgShape(i));
        QCOMPARE(cell->geometry(), QRect(16 * i, 0, 16, 16));
    }
    for (int i = 0; i < 27; ++i) {
        PictureCell* cell =
            editor.main.functions().findChild<PictureCell*>(QStringLiteral("imgFunction%1").arg(i));
        QVERIFY(cell);
        // Ten cells to a row: function 17 is in column 7 of row 1, at (112, 16), and function 26
        // in column 6 of row 2, at (96, 32).
        QCOMPARE(cell->geometry(), QRect(16 * (i % 10), 16 * (i / 10), 16, 16));
        QCOMPARE(premultiplied(cell->picture()),
                 premultiplied(Artwork::instance().functions.cell(i)));
    }
    // The last row is only partly filled: its 7 cells end with function 26, and the three places
    // after it hold no cell.
    QVERIFY(!editor.main.functions().findChild<PictureCell*>(QStringLiteral("imgFunction27")));
}

// The icon is y / 16 * 20 + x / 16 in whole numbers. Pixel (319, 127) gives 7 * 20 + 19 = 159, and
// (95, 47) gives 2 * 20 + 5 = 45. The rows take corner pixels of cells, where an error of one
// would show, and vary the button because each of the three must pick.
void tst_palettes::blockReleaseSelectsIcon_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("icon");
    QTest::newRow("bottom-right pixel") << QPoint(319, 127) << Qt::LeftButton << 159;
    QTest::newRow("second row") << QPoint(0, 16) << Qt::LeftButton << 20;
    QTest::newRow("top-left pixel") << QPoint(0, 0) << Qt::LeftButton << 0;
    QTest::newRow("right button") << QPoint(95, 47) << Qt::RightButton << 45;
    QTest::newRow("middle button") << QPoint(16, 0) << Qt::MiddleButton << 1;
}

void tst_palettes::blockReleaseSelectsIcon() {
    QFETCH(QPoint, pos);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, icon);
    Editor editor;
    // Starting from another tool and from an item that no row expects means that both values must
    // have been written by the pick, and that the change of tool accounts for the one refresh.
    editor.setUp().ToolMode = qx::tool::Shapes;
    editor.setUp().CurrentItem = 7;
    RefreshCounter refreshes(editor.main.document());
    release(&editor.main.blocks(), pos, button);
    QCOMPARE(int(editor.state.CurrentItem), icon);
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Icons));
    QCOMPARE(refreshes.count(), 1);
}

// Each row lies just past one edge. The bounds have to be checked on the pixels, not on the
// resulting number: (320, 0) would give 20, a real icon in the second row, and -1 / 16 is 0 in
// C++, so a position left of the sheet would pass for column 0.
void tst_palettes::blockReleaseOffTheSheetSelectsNothing_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("right of the sheet") << QPoint(320, 0);
    QTest::newRow("below the sheet") << QPoint(0, 128);
    QTest::newRow("left of the sheet") << QPoint(-1, 5);
    QTest::newRow("above the sheet") << QPoint(5, -1);
}

void tst_palettes::blockReleaseOffTheSheetSelectsNothing() {
    QFETCH(QPoint, pos);
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Shapes;
    editor.setUp().CurrentItem = 7;
    RefreshCounter refreshes(editor.main.document());
    frmBlocks& palette = editor.main.blocks();
    // Pressed on the sheet, let go outside it.
    sendMouse(&palette, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    // Qt keeps sending mouse events to the widget that was pressed until the button is let go, so
    // a palette does get releases outside its own area. The last argument is NoButton because the
    // released button no longer counts as held.
    sendMouse(&palette, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(int(editor.state.CurrentItem), 7);
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Shapes));
    QCOMPARE(refreshes.count(), 0);
}

void tst_palettes::blockMoveShowsIconNumber() {
    Editor editor;
    frmBlocks& palette = editor.main.blocks();
    const PositionLabel* lblXY = editor.main.lblXY;
    // (80, 32) and (95, 47) are opposite corners of one cell, column 5 of row 2, so both must read
    // 45.
    moveTo(&palette, QPoint(80, 32));
    QCOMPARE(lblXY->text(), QStringLiteral(" 45"));
    moveTo(&palette, QPoint(95, 47), Qt::LeftButton);
    QCOMPARE(lblXY->text(), QStringLiteral(" 45"));
    // Off the sheet the last number stays.
    moveTo(&palette, QPoint(320, 40));
    // Negative positions and a held button must leave the number alone too, not only positions
    // past the right edge.
    moveTo(&palette, QPoint(-3, -3), Qt::RightButton);
    QCOMPARE(lblXY->text(), QStringLiteral(" 45"));
    moveTo(&palette, QPoint(0, 0));
    // Icon 0 is shown as a number like the others; zero does not stand for "no icon".
    QCOMPARE(lblXY->text(), QStringLiteral(" 0"));
    moveTo(&palette, QPoint(319, 127));
    QCOMPARE(lblXY->text(), QStringLiteral(" 159"));
    // Moving selects nothing.
    QCOMPARE(int(editor.state.CurrentItem), 0);
}

// A new editor already has the icon tool, so this pick changes the item but not the mode. That
// calls for no refresh of the map view, yet the tool bar must still show the new icon. The
// position (70, 20) gives 1 * 20 + 4 = 24.
void tst_palettes::iconPickInIconToolOnlyUpdatesIndicator() {
    Editor editor;
    RefreshCounter refreshes(editor.main.document());
    release(&editor.main.blocks(), QPoint(70, 20)); // icon 24
    QCOMPARE(int(editor.state.CurrentItem), 24);
    QCOMPARE(refreshes.count(), 0);
    QCOMPARE(toolPicture(editor.main), premultiplied(Artwork::instance().blocks.cell(24)));
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Icon 24"));
}

void tst_palettes::iconPickFromAnotherToolRefreshesMapView() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Functions;
    // Put in by hand, so that the empty label at the end can only come from the pick having
    // cleared it.
    editor.main.lblFuncDesc->setText(QStringLiteral("Reusable block 5 times"));
    RefreshCounter refreshes(editor.main.document());
    release(&editor.main.blocks(), QPoint(70, 20));
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Icons));
    QCOMPARE(refreshes.count(), 1);
    QCOMPARE(editor.main.lblFuncDesc->text(), QString());
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Icon 24"));
}

void tst_palettes::spriteReleaseSelectsCell() {
    Editor editor;
    RefreshCounter refreshes(editor.main.document());
    frmSprites& palette = editor.main.sprites();
    // Six cells to a row: (17, 16) is column 1 of row 1, so 6 + 1 = 7. The right button picks here
    // as well.
    release(&palette, QPoint(17, 16), Qt::RightButton);
    QCOMPARE(int(editor.state.CurrentItem), 7);
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Sprites));
    QCOMPARE(refreshes.count(), 1);
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Click to create new sprite template"));
    QCOMPARE(toolPicture(editor.main), premultiplied(Artwork::instance().sprites.cell(7)));
    // (95, 31) is the last pixel of the sheet, 6 + 5 = 11. The sprite tool is already current by
    // now, so the item changes while the refresh count stays at one.
    release(&palette, QPoint(95, 31));
    QCOMPARE(int(editor.state.CurrentItem), 11);
    QCOMPARE(refreshes.count(), 1);
}

void tst_palettes::spriteReleaseRightOfSheetSelectsNothing() {
    Editor editor;
    editor.setUp().CurrentItem = 3;
    RefreshCounter refreshes(editor.main.document());
    // These points are inside the palette, which is 104 wide, but right of the sheet, which ends
    // at 96. Without a check of the column, (100, 5) would give 0 * 6 + 6 = 6, the first sprite of
    // the second row, and (103, 31) would give 12, past the last sprite.
    for (const QPoint pos : {QPoint(100, 5), QPoint(96, 0), QPoint(103, 31)})
        release(&editor.main.sprites(), pos);
    QCOMPARE(int(editor.state.CurrentItem), 3);
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Icons));
    QCOMPARE(refreshes.count(), 0);
}

void tst_palettes::spritePaletteLeavesXYAlone() {
    Editor editor;
    // A position set beforehand shows whether the sprite palette touches the label; unlike the
    // block palette, it must not replace the text either on a move or on a pick.
    editor.main.toolIndicator().setPosition(QStringLiteral(" 3, 4"));
    moveTo(&editor.main.sprites(), QPoint(20, 20));
    release(&editor.main.sprites(), QPoint(20, 20));
    QCOMPARE(editor.main.lblXY->text(), QStringLiteral(" 3, 4"));
}

void tst_palettes::shapeClickSwitchesFromFunctionTool() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Functions;
    // Item 12 is a function but not one of the eight shapes, so the pick has to replace the item
    // together with the mode.
    editor.setUp().CurrentItem = 12;
    RefreshCounter refreshes(editor.main.document());
    click(editor.main.shapes().imgShape(3));
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Shapes));
    QCOMPARE(int(editor.state.CurrentItem), 3);
    QCOMPARE(refreshes.count(), 1);
    QCOMPARE(toolPicture(editor.main), premultiplied(Artwork::instance().shapes.cell(3)));
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Slope up left"));
    QCOMPARE(editor.main.lblFuncDesc->text(), QString());
}

void tst_palettes::shapeClickTakenBackBySlidingOff() {
    Editor editor;
    PictureCell* cell = editor.main.shapes().imgShape(5);
    sendMouse(cell, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton, Qt::LeftButton);
    // x = 20 is outside the 16 pixel cell, so the release there cancels the click. In the palette
    // that point lies over shape 6, which must not be picked either, since the release belongs to
    // the cell that was pressed.
    sendMouse(cell, QEvent::MouseButtonRelease, QPoint(20, 4), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Icons));
    QCOMPARE(int(editor.state.CurrentItem), 0);
}

void tst_palettes::pickThroughTheMapViewRefresh() {
    // With the map view's own refresh, which brings the indicator up to date as well.
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentFunctionCode = qx::MakeFunctionCode(112, 13, 7);
    click(editor.main.shapes().imgShape(3));
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Shapes));
    QCOMPARE(toolPicture(editor.main), premultiplied(Artwork::instance().shapes.cell(3)));
    QCOMPARE(editor.main.lblFuncDesc->text(), QString());
    // Back to the function tool with a function that takes no parameters, so its description must
    // appear at once, without a dialog in between.
    click(editor.main.functions().imgFunction(26));
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Functions));
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("End game"));
}

// b1 to b3 are the three bytes of the function code that the pick must store. They are held as
// int, the type of the columns, and narrowed to bytes where the code is built.
void tst_palettes::functionWithoutParameters_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("b1");
    QTest::addColumn<int>("b2");
    QTest::addColumn<int>("b3");
    QTest::addColumn<QString>("description");
    QTest::newRow("do nothing") << 0 << 0 << 0 << 0 << "Do nothing";
    QTest::newRow("don't change icon") << 25 << 112 << 15 << 0 << "Don't change this block's icon";
    QTest::newRow("end game") << 26 << 112 << 15 << 1 << "End game";
}

void tst_palettes::functionWithoutParameters() {
    QFETCH(int, index);
    QFETCH(int, b1);
    QFETCH(int, b2);
    QFETCH(int, b3);
    QFETCH(QString, description);
    Editor editor;
    editor.setUp().CurrentItem = 40;
    // No row expects this code or item 40, so finding the row's values afterwards proves that the
    // pick wrote them.
    editor.setUp().CurrentFunctionCode = qx::MakeFunctionCode(16, 1, 2);
    RefreshCounter refreshes(editor.main.document());
    click(editor.main.functions().imgFunction(index));
    // The code is optional, and reading an empty one is undefined. QVERIFY leaves the test when it
    // fails, so the next line only runs with a value present.
    QVERIFY(editor.state.CurrentFunctionCode.has_value());
    QCOMPARE(*editor.state.CurrentFunctionCode,
             qx::MakeFunctionCode(std::uint8_t(b1), std::uint8_t(b2), std::uint8_t(b3)));
    QCOMPARE(int(editor.state.CurrentItem), index);
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Functions));
    QCOMPARE(refreshes.count(), 1);
    QCOMPARE(editor.main.lblFuncDesc->text(), description);
    QCOMPARE(toolPicture(editor.main), premultiplied(Artwork::instance().functions.cell(index)));
    QVERIFY(!editor.main.parametersDialog());
}

// The function tool is current from the start, so the map view needs no refresh. The new code and
// its description must arrive all the same, which shows that neither depends on the change of
// mode.
void tst_palettes::functionWithoutParametersInFunctionToolDoesNotRefresh() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 26;
    RefreshCounter refreshes(editor.main.document());
    click(editor.main.functions().imgFunction(0));
    QCOMPARE(refreshes.count(), 0);
    QCOMPARE(*editor.state.CurrentFunctionCode, qx::MakeFunctionCode(0, 0, 0));
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Do nothing"));
}

void tst_palettes::functionWithParametersOpensDialog() {
    Editor editor;
    editor.setUp().ToolMode = qx::tool::Icons;
    // The tool and item before the pick are what the dialog has to receive. The pick overwrites
    // both in the document, so they must be kept from before that, and they are found again below
    // as BlockCancel 14 and ModeCancel 0.
    editor.setUp().CurrentItem = 14;
    editor.main.lblFuncDesc->setText(QStringLiteral("before"));
    RefreshCounter refreshes(editor.main.document());
    click(editor.main.functions().imgFunction(5));
    QCOMPARE(int(editor.state.CurrentItem), 5);
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Functions));
    QCOMPARE(refreshes.count(), 1);
    // The code waits for the dialog's OK; the map view's refresh brings the tool bar up to
    // the function picked.
    QVERIFY(!editor.state.CurrentFunctionCode.has_value());
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Copy icon from another block (hot spot bottom right)"));
    frmParameters* dialog = editor.main.parametersDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->BlockCancel, 14);
    QCOMPARE(dialog->ModeCancel, 0);
}

void tst_palettes::secondFunctionWithParametersWhileDialogOpen() {
    Editor editor;
    editor.setUp().CurrentItem = 14;
    editor.setUp().CurrentFunctionCode = qx::MakeFunctionCode(112, 0, 5);
    RefreshCounter refreshes(editor.main.document());
    click(editor.main.functions().imgFunction(5));
    // By the second pick the function tool is current with item 5, so there is no second refresh,
    // and the dialog now holds 5 and mode 2 in place of the 14 and icon tool from before the first
    // pick. The stored code stays as it was through both picks.
    click(editor.main.functions().imgFunction(23));
    QCOMPARE(int(editor.state.CurrentItem), 23);
    QCOMPARE(refreshes.count(), 1);
    QCOMPARE(*editor.state.CurrentFunctionCode, qx::MakeFunctionCode(112, 0, 5));
    QCOMPARE(editor.main.parametersDialog()->BlockCancel, 5);
    QCOMPARE(editor.main.parametersDialog()->ModeCancel, 2);
}

// The tips are properties of the cells and are there before anything is picked. The shape rows
// tell apart tips that differ in a word or two, such as shapes 6 and 7.
void tst_palettes::toolTips_data() {
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tip");
    QTest::newRow("shape 0") << "frmShapes" << 0 << "Empty";
    QTest::newRow("shape 1") << "frmShapes" << 1 << "Solid";
    QTest::newRow("shape 2") << "frmShapes" << 2 << "Slope up right";
    QTest::newRow("shape 4") << "frmShapes" << 4 << "Low slope up right";
    QTest::newRow("shape 6") << "frmShapes" << 6 << "High slope up left";
    QTest::newRow("shape 7") << "frmShapes" << 7 << "Low slope up left";
    QTest::newRow("function 0") << "frmFunctions" << 0 << "Do nothing";
    QTest::newRow("function 5") << "frmFunctions" << 5
                                << "Copy icon from another block (hot spot bottom right)";
    QTest::newRow("function 12") << "frmFunctions" << 12 << "Change player's life";
    QTest::newRow("function 26") << "frmFunctions" << 26 << "End game";
}

void tst_palettes::toolTips() {
    QFETCH(QString, palette);
    QFETCH(int, index);
    QFETCH(QString, tip);
    Editor editor;
    const QString prefix = palette == QLatin1String("frmShapes") ? "imgShape" : "imgFunction";
    // The child is looked up by its object name, such as imgShape4, so the names of the cells are
    // part of what this test relies on.
    auto* cell = paletteNamed(editor.main, palette)
                     ->findChild<PictureCell*>(prefix + QString::number(index));
    QVERIFY(cell);
    QCOMPARE(cell->toolTip(), tip);
}

// Each sheet is one widget with many cells, so its tip has to be worked out from the position, by
// the same division as a pick: (17, 16) is sprite 7. Off the cells the tip is empty, including in
// the strip right of the sprites. The texts are compared letter by letter.
void tst_palettes::sheetToolTipsFollowThePointer() {
    Editor editor;
    const frmBlocks& blocks = editor.main.blocks();
    QCOMPARE(blocks.toolTipAt(QPoint(80, 32)), QStringLiteral("Icon 45"));
    QCOMPARE(blocks.toolTipAt(QPoint(319, 127)), QStringLiteral("Icon 159"));
    QCOMPARE(blocks.toolTipAt(QPoint(320, 0)), QString());
    const frmSprites& sprites = editor.main.sprites();
    QCOMPARE(sprites.toolTipAt(QPoint(0, 0)), QStringLiteral("Blob"));
    QCOMPARE(sprites.toolTipAt(QPoint(17, 16)), QStringLiteral("Time Bomb"));
    QCOMPARE(sprites.toolTipAt(QPoint(95, 31)), QStringLiteral("Speed Deamon R"));
    QCOMPARE(sprites.toolTipAt(QPoint(100, 5)), QString());
}

void tst_palettes::toolTipEventShowsIconNumber() {
    Editor editor;
    frmBlocks& palette = editor.main.blocks();
    editor.main.show();
    // QToolTip::text() is empty unless a tip is visible, so the window really has to be on the
    // screen before the event is sent.
    QVERIFY(QTest::qWaitForWindowExposed(&editor.main));
    const QPoint pos(80, 32);
    QHelpEvent event(QEvent::ToolTip, pos, palette.mapToGlobal(pos));
    // Sending the event directly handles it before the call returns, so the test need not wait for
    // the delay that comes before a tip on hovering.
    QApplication::sendEvent(&palette, &event);
    QCOMPARE(QToolTip::text(), QStringLiteral("Icon 45"));
    // Hovering keeps the tool bar's number in step as before.
    moveTo(&palette, pos);
    QCOMPARE(editor.main.lblXY->text(), QStringLiteral(" 45"));
    // The tip belongs to the application and not to this window, so it is taken down here and
    // cannot linger into a later test.
    QToolTip::hideText();
}

void tst_palettes::closingPaletteClearsToolPicture() {
    Editor editor;
    release(&editor.main.blocks(), QPoint(70, 20));
    QVERIFY(!editor.main.imgCurBlock->pixmap().isNull());
    // The shape palette is closed although the picture came from the block palette: the picture
    // goes even when another palette made the pick.
    QVERIFY(editor.main.frameOf(&editor.main.shapes())->close());
    QVERIFY(editor.main.imgCurBlock->pixmap().isNull());
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QString());
}

void tst_palettes::destroyingPaletteClearsToolPicture() {
    ScriptedPrompter prompter;
    frmMain main(prompter);
    {
        // The inner block ends the palette's life without a call to close(), so its destruction
        // alone must clear the picture. It also ends before the window does, whose document and
        // host the palette was given.
        frmShapes palette(main.document(), main);
        palette.show();
        click(palette.imgShape(1));
        QVERIFY(!main.imgCurBlock->pixmap().isNull());
    }
    QVERIFY(main.imgCurBlock->pixmap().isNull());
}

void tst_palettes::sheetsStayCrispAtDoubleDensity() {
    Editor editor;
    QCOMPARE(renderedAtDoubleDensity(editor.main.blocks()),
             doubled(Artwork::instance().blocks.picture()));
    const QImage sprites = renderedAtDoubleDensity(editor.main.sprites());
    // Only the sheet is compared: 96 x 32 becomes 192 x 64 at double density. The whole image is
    // 208 wide, and the last 16 columns show no sprite.
    QCOMPARE(sprites.copy(0, 0, 192, 64), doubled(Artwork::instance().sprites.picture()));
}

void tst_palettes::picturesStayCrispAtDoubleDensity() {
    Editor editor;
    // The comparison is with the cell's own picture, which picturesSitInTheirCells ties to the
    // artwork, so this test covers only the drawing at 32 x 32 pixels.
    PictureCell* cell = editor.main.functions().imgFunction(17);
    QCOMPARE(renderedAtDoubleDensity(*cell), doubled(cell->picture()));
}

// Supplies main() with the QApplication that widgets need. The moc include has to follow the
// class, because the class with Q_OBJECT is declared in this source file and its generated code
// needs the full definition.
QTEST_MAIN(tst_palettes)
#include "tst_palettes.moc"
