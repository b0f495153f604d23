/*
 * Drives the map view with synthetic mouse, key and wheel events and checks what each gesture
 * leaves in the document, the editor's state, the drawn picture, the recorded messages and the
 * main window's controls. Each test builds its own Editor, so no map, tool or open path carries
 * over to the next. Gestures use view pixels with blocks of 16 by 16, so a block in the document
 * is the pixel divided by 16 plus the scroll position. Answers to message boxes are queued in the
 * prompter before the gesture that asks for them. A modal dialog holds up the call that opens it,
 * so whatever answers or observes it, ModalWatcher or answerNewDialog, must be in place
 * beforehand.
 */
#include "app/frminitialize.h"
#include "dialogs/frmspriteedit.h"
#include "document/dirtyflags.h"
#include "document/functioncatalogue.h"
#include "document/mapfile.h"
#include "editor/positionlabel.h"
#include "palettes/frmblocks.h"
#include "palettes/frmfunctions.h"
#include "palettes/frmshapes.h"
#include "palettes/frmsprites.h"
#include "support/spritewithpath.h"
#include "view/mapviewfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <set>

using namespace viewtest;

namespace {

// The colour of a sprite's path line. The alpha byte is part of the value because the tests
// compare all 32 bits that QImage::pixel returns.
constexpr QRgb White = 0xFFFFFFFF;

// Looks at the first modal dialog that opens, then closes it. The timer fires only when
// an event loop runs, which in these tests happens only inside a dialog's exec().
class ModalWatcher : public QObject {
public:
    // Create the watcher before the gesture that opens the dialog, since that gesture returns only
    // once the dialog has closed. The callback runs inside the dialog's event loop, so anything it
    // captures by reference must still be alive then. A QVERIFY that fails in the callback leaves
    // only the callback; the dialog is closed all the same and the test goes on.
    explicit ModalWatcher(std::function<void(QWidget*)> look) : look_(std::move(look)) {
        // A zero interval makes the timer fire whenever the event loop is idle. It repeats because
        // a pass may come before any modal widget is active, and the next pass then looks again.
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            // Stopped before the callback, which may itself run an event loop: another tick there
            // would hand the same dialog to look_ again. It also means that one watcher deals with
            // one dialog only.
            timer_.stop();
            opened = true;
            look_(dialog);
            dialog->close();
        });
        timer_.start();
    }
    // Set before the callback runs, so it tells that a dialog appeared even if a check in the
    // callback fails.
    bool opened = false;

private:
    std::function<void(QWidget*)> look_;
    QTimer timer_;
};

// Looks at the frame around each palette, as that is what gets disabled while a path is open. True
// needs all four frames enabled, so a false result says only that at least one is disabled.
bool palettesEnabled(frmMain& main) {
    const QWidget* palettes[] = {&main.blocks(), &main.shapes(), &main.functions(),
                                 &main.sprites()};
    return std::all_of(std::begin(palettes), std::end(palettes),
                       [&](const QWidget* p) { return main.frameOf(p)->isEnabled(); });
}

// True only when File, View and Options are all enabled. A false result does not tell which of
// them is disabled, so a test that needs all three disabled has to check them one by one.
bool menusEnabled(const frmMain& main) {
    return main.mnuFile->menuAction()->isEnabled() && main.mnuView->menuAction()->isEnabled() &&
           main.mnuOptions->menuAction()->isEnabled();
}

// The blocks in which two documents of the same size differ.
std::set<std::pair<int, int>> changedBlocks(const qx::MapDocument& before,
                                            const qx::MapDocument& after) {
    std::set<std::pair<int, int>> changed;
    // The bounds come from the second document, so the first must be at least as large or the
    // reads run past its edges. Blocks are compared whole: a change to an attribute or function
    // byte counts as much as a change of icon.
    for (int y = 0; y < after.MapHeight; ++y)
        for (int x = 0; x < after.MapWidth; ++x)
            if (!(after.block(x, y) == before.block(x, y)))
                changed.insert({x, y});
    return changed;
}

// Answers the New dialog once it is shown, with a map of the given size.
void answerNewDialog(int width, int height) {
    // Call this before New(), which does not return while its dialog is open: the zero timer then
    // fires inside the dialog's own event loop. The sizes are captured by value because this
    // function has returned by that time. Pressing OK after both fields are filled is what ends
    // the dialog.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<frmInitialize*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->txtWidth->setText(QString::number(width));
        dialog->txtHeight->setText(QString::number(height));
        dialog->cmdOK->click();
    });
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds. A
// failed check returns from the test at once, so later lines may depend on earlier ones, such as
// reading template 0 after its count was checked.
class TestMapEditing : public QObject {
    Q_OBJECT

private slots:
    void pointerPositionAndText_data();
    void pointerPositionAndText();
    void leftDragOutsideThePicture_data();
    void leftDragOutsideThePicture();
    void iconToolThroughTheMouse_data();
    void iconToolThroughTheMouse();
    void shapeToolResetsAnItemOutOfRange();
    void functionToolAndItsPickUp();
    void functionToolWithoutACodeDoesNothing();
    void bothButtonsPlaceThenPickUp();
    void rightDrag_data();
    void rightDrag();
    void pressOnTheBorderPicksTheBlockBeside();
    void fastDragLeavesNoGaps_data();
    void fastDragLeavesNoGaps();
    void blobNeedsOnlyAStart();
    void platformPathWithTwoNodes();
    void equalNodesAreAccepted();
    void nodePlacedPastTheViewDrawsItsPath();
    void rightClickWhilePathIsOpen();
    void rightClickOpensTheManagerOnTheLastTemplate();
    void theViewAsksForTheManagerAndTheMainWindowOpensIt();
    void viewCannotCloseWhilePathIsOpen();
    void template32768IsRefused();
    void pathEndsAtItsNode32767();
    void dragAcrossAScroll_data();
    void dragAcrossAScroll();
    void dragAcrossANewMap_data();
    void dragAcrossANewMap();
    void toolBarFollowsEveryRepaint();
};

// Each row gives the scroll position, a fractional mouse position, the whole pixel it rounds to
// and the block text. In the first row pixel 37 lies in view column 2, and 2 plus the scroll of 10
// gives 12; pixel 5 lies in row 0, which plus 2 gives 2.
void TestMapEditing::pointerPositionAndText_data() {
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QString>("text");
    QTest::newRow("(37, 5) at (10, 2)")
        << QPoint(10, 2) << QPointF(37, 5) << QPoint(37, 5) << " 12,  2";
    // Halves go to the even neighbour: 36.5 becomes 36 and 0.5 becomes 0, while in the next row
    // 37.5 becomes 38 and 1.5 becomes 2. Rounding halves up would give 37 and 1 here.
    QTest::newRow("half down to even")
        << QPoint(0, 0) << QPointF(36.5, 0.5) << QPoint(36, 0) << " 2,  0";
    QTest::newRow("half up to even")
        << QPoint(0, 0) << QPointF(37.5, 1.5) << QPoint(38, 2) << " 2,  0";
    // Rounding comes before the division by 16. The position 15.5 becomes 16 and so falls in
    // column 1, where cutting off the fraction first would leave it in column 0; likewise 47.5
    // becomes 48, which is row 3.
    QTest::newRow("15.5 is the next block")
        << QPoint(0, 0) << QPointF(15.5, 47.5) << QPoint(16, 48) << " 1,  3";
    QTest::newRow("-0.5 is 0") << QPoint(0, 0) << QPointF(-0.5, -0.5) << QPoint(0, 0) << " 0,  0";
    // The division drops the fraction towards zero: -20 / 16 is -1.25 and gives -1, and -17 / 16
    // gives -1 too. Rounding down would give -2 for both. Positions from -15 to -1 therefore still
    // count as block 0.
    QTest::newRow("left of the map")
        << QPoint(0, 0) << QPointF(-20, -17) << QPoint(-20, -17) << "-1, -1";
}

// A move with no button held updates the pointer and the position text, and must not mark the
// document as changed.
void TestMapEditing::pointerPositionAndText() {
    QFETCH(QPoint, scroll);
    QFETCH(QPointF, position);
    QFETCH(QPoint, pointer);
    QFETCH(QString, text);
    Editor editor(100, 100);
    editor.scrollTo(scroll.x(), scroll.y());

    move(editor.view(), position, Qt::NoButton);

    QCOMPARE(editor.view().pointer(), pointer);
    QCOMPARE(editor.main.lblXY->text(), text);
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

// The pointer goes left of the picture during a drag. With the view scrolled by 5, x = -20 is view
// column -1 and so map column 4, which exists and is edited. With x = -5 the division gives 0, so
// column 5 is the last one reached. Without a scroll the text says -1, and the edit ends at column
// 0.
void TestMapEditing::leftDragOutsideThePicture_data() {
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("edited");
    QTest::newRow("20 left with H = 5") << 5 << -20 << " 4,  1" << 4;
    QTest::newRow("5 left with H = 5") << 5 << -5 << " 5,  1" << 5;
    QTest::newRow("20 left with H = 0") << 0 << -20 << "-1,  1" << 0;
}

void TestMapEditing::leftDragOutsideThePicture() {
    QFETCH(int, scroll);
    QFETCH(int, x);
    QFETCH(QString, text);
    QFETCH(int, edited);
    Editor editor(100, 100);
    editor.scrollTo(scroll, 0);
    editor.setUp().CurrentItem = 24;
    frmMapEdit& view = editor.view();

    // Pixel 40 is view column 2, so with a scroll of 5 the drag starts on map column 7 and runs
    // left along row 1.
    press(view, {40, 24}, Qt::LeftButton);
    move(view, {double(x), 24}, Qt::LeftButton);

    QCOMPARE(editor.main.lblXY->text(), text);
    QCOMPARE(int{editor.state.doc.IconMap(edited, 1)}, 24);
    // The block one further left must keep its 0, which shows that the drag stopped where
    // expected. Column 0 has no left neighbour to look at.
    if (edited > 0)
        QCOMPARE(int{editor.state.doc.IconMap(edited - 1, 1)}, 0);
}

// The block starts with attribute 53, which is 32 + 16 + 4 + 1. Placing an icon sets the 2 in both
// rows, while the 16 follows the foreground option: off gives 32 + 4 + 2 + 1 = 39, on gives 55.
// The 32, the 4 and the 1 stay as they were.
void TestMapEditing::iconToolThroughTheMouse_data() {
    QTest::addColumn<bool>("foreground");
    QTest::addColumn<int>("attribute");
    QTest::newRow("foreground off") << false << 39;
    QTest::newRow("foreground on") << true << 55;
}

void TestMapEditing::iconToolThroughTheMouse() {
    QFETCH(bool, foreground);
    QFETCH(int, attribute);
    Editor editor(30, 30);
    editor.setUp().doc.block(3, 2).AttributeByte = 53;
    editor.setUp().CurrentItem = 24;
    editor.setUp().options.foreground = foreground;

    click(editor.view(), 3, 2);

    QCOMPARE(int{editor.state.doc.IconMap(3, 2)}, 24);
    QCOMPARE(int{editor.state.doc.block(3, 2).AttributeByte}, attribute);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::IconMap);
    // The picture has to follow the option as well: the foreground mark is drawn over the icon
    // only when the option is on.
    QCOMPARE(blockAt(editor.image(), 3, 2), foreground ? withMark(iconCell(24)) : iconCell(24));
}

// Item 9 is too large for the shape tool, so the click first falls back to item 0 and then places
// that. Attribute 78 is 14 + 64: the shape part, 14, is replaced by 0 and the 64 outside it
// survives.
void TestMapEditing::shapeToolResetsAnItemOutOfRange() {
    Editor editor(30, 30);
    editor.setUp().ToolMode = qx::tool::Shapes;
    editor.setUp().CurrentItem = 9;
    editor.setUp().doc.block(1, 1).AttributeByte = 14 + 64;

    click(editor.view(), 1, 1);

    QCOMPARE(int{editor.state.CurrentItem}, 0);
    QCOMPARE(int{editor.state.doc.block(1, 1).AttributeByte}, 64);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::BlockShapes);
    QCOMPARE(blockAt(editor.image(), 1, 1), shapeCell(0));
}

// Places a function with three options on, then picks it up again. The options add to what is
// stored: the function byte goes from 112 to 121 and the attribute from 4 to 36. The two
// parameters, 3 and 9, are stored as they are.
void TestMapEditing::functionToolAndItsPickUp() {
    Editor editor(30, 30);
    qx::Qxrked& state = editor.setUp();
    state.ToolMode = qx::tool::Functions;
    state.CurrentFunctionCode = qx::MakeFunctionCode(112, 3, 9);
    state.options.iconRemain = true;
    state.options.actOnFire = true;
    state.options.actOnDown = true;
    state.options.functionRemain = false;
    state.options.actAutomatically = false;
    // The options were written straight into the state, so the menu's check marks have to be
    // brought in line before the click. The same is done again before the pick-up, whose result is
    // read from those marks.
    editor.main.syncOptionChecks();
    state.doc.block(4, 4).AttributeByte = 4;

    click(editor.view(), 4, 4);

    const qx::Block& b = state.doc.block(4, 4);
    QCOMPARE((QList<int>{b.AttributeByte, b.FunctionByte, b.Param1, b.Param2}),
             (QList<int>{36, 121, 3, 9}));
    QCOMPARE(state.doc.DirtyFlags, qx::dirty::Functions);
    QCOMPARE(blockAt(editor.image(), 4, 4), functionCell(13));

    // Picked up again with every option turned the other way first.
    state.CurrentFunctionCode.reset();
    // Item and code are emptied so that the 13 and the 121 checked below can come only from the
    // block. The code picked up carries the stored 121, not the 112 it was first made from.
    state.CurrentItem = 0;
    state.options = qx::EditOptions{};
    state.options.functionRemain = true;
    state.options.actAutomatically = true;
    editor.main.syncOptionChecks();
    click(editor.view(), 4, 4, Qt::RightButton);

    QVERIFY(state.CurrentFunctionCode == qx::MakeFunctionCode(121, 3, 9));
    QCOMPARE(int{state.CurrentItem}, 13);
    QVERIFY(editor.main.mnuActOnDown->isChecked());
    QVERIFY(editor.main.mnuIconRemain->isChecked());
    QVERIFY(editor.main.mnuActOnFire->isChecked());
    QVERIFY(!editor.main.mnuFunctionRemain->isChecked());
    QVERIFY(!editor.main.mnuActAutomatically->isChecked());
}

// With the function tool chosen and no function code set, neither a click nor a drag may touch the
// document or the picture. The view is refreshed before the picture is kept, so that the change of
// tool is already drawn in it.
void TestMapEditing::functionToolWithoutACodeDoesNothing() {
    Editor editor(30, 30);
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.view().refresh();
    const qx::MapDocument before = editor.state.doc;
    const QImage shown = editor.image();

    click(editor.view(), 2, 2);
    press(editor.view(), blockCentre(3, 3), Qt::LeftButton);
    move(editor.view(), blockCentre(9, 5), Qt::LeftButton);

    QVERIFY(editor.state.doc == before);
    QCOMPARE(editor.image(), shown);
}

// The right button goes down while the left is still held. The left press has already put 24 over
// the 7, so the pick-up reads 24; a 7 in the current item would mean that it had read the block as
// it was before.
void TestMapEditing::bothButtonsPlaceThenPickUp() {
    Editor editor(30, 30);
    editor.setUp().doc.IconMap(2, 2) = 7;
    editor.setUp().CurrentItem = 24;

    press(editor.view(), blockCentre(2, 2), Qt::LeftButton);
    press(editor.view(), blockCentre(2, 2), Qt::RightButton, Qt::LeftButton);

    QCOMPARE(int{editor.state.doc.IconMap(2, 2)}, 24);
    QCOMPARE(int{editor.state.CurrentItem}, 24);
}

// The icon tool picks again at each block it passes, 11, then 22, then 33. The shape tool picks at
// the press only: attribute 4 gives item 2, where going on would have given 3 from attribute 6 or
// 4 from attribute 8.
void TestMapEditing::rightDrag_data() {
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<int>("item");
    QTest::newRow("icons: the last block passed") << 0 << 33;
    QTest::newRow("shapes: the press only") << 1 << 2;
}

void TestMapEditing::rightDrag() {
    QFETCH(int, toolMode);
    QFETCH(int, item);
    Editor editor(30, 30);
    qx::MapDocument& doc = editor.setUp().doc;
    doc.IconMap(1, 1) = 11;
    doc.block(1, 1).AttributeByte = 4;
    doc.IconMap(2, 1) = 22;
    doc.block(2, 1).AttributeByte = 6;
    doc.IconMap(3, 1) = 33;
    doc.block(3, 1).AttributeByte = 8;
    editor.setUp().ToolMode = static_cast<std::uint8_t>(toolMode);
    const qx::MapDocument before = doc;

    press(editor.view(), blockCentre(1, 1), Qt::RightButton);
    move(editor.view(), blockCentre(2, 1), Qt::RightButton);
    move(editor.view(), blockCentre(3, 1), Qt::RightButton);
    // Beyond the map nothing is picked.
    move(editor.view(), {-40, 24}, Qt::RightButton);

    QCOMPARE(int{editor.state.CurrentItem}, item);
    // Picking up only reads, so the document must be unchanged after the whole drag.
    QVERIFY(doc == before);
}

// On a press in the border the nearest block counts. Pixel -2 divided by 16 gives 0 and needs no
// correction, but 17 * 16 + 1 = 273 gives column 17 and 145 gives row 9, both one past the end of
// a 17 by 9 map, so they are brought back to 16 and 8.
void TestMapEditing::pressOnTheBorderPicksTheBlockBeside() {
    Editor editor(17, 9);
    editor.setUp().doc.IconMap(0, 0) = 5;
    editor.setUp().doc.IconMap(16, 8) = 6;

    press(editor.view(), {-2, -2}, Qt::RightButton);
    QCOMPARE(int{editor.state.CurrentItem}, 5);
    // The right and bottom border lie beyond the last column and row.
    press(editor.view(), {17 * 16 + 1, 9 * 16 + 1}, Qt::RightButton);
    QCOMPARE(int{editor.state.CurrentItem}, 6);
}

void TestMapEditing::fastDragLeavesNoGaps_data() {
    QTest::addColumn<int>("toolMode");
    QTest::newRow("icons") << 0;
    QTest::newRow("shapes") << 1;
    QTest::newRow("functions") << 2;
}

// The mouse jumps several blocks between two events, and the blocks in between must be filled in.
// From (1, 1) to (12, 6) the line covers 12 columns with one block each; the second stretch adds
// (12, 7) and (12, 8), which makes 14.
void TestMapEditing::fastDragLeavesNoGaps() {
    QFETCH(int, toolMode);
    Editor editor(30, 30);
    editor.setUp().ToolMode = static_cast<std::uint8_t>(toolMode);
    editor.setUp().CurrentItem = 5;
    editor.setUp().CurrentFunctionCode = qx::MakeFunctionCode(112, 3, 9);
    // Drawn once with the tool already chosen, so that the picture checked at the end is this one
    // plus what the drag itself redrew.
    editor.view().refresh();
    const qx::MapDocument before = editor.state.doc;

    press(editor.view(), blockCentre(1, 1), Qt::LeftButton);
    move(editor.view(), blockCentre(12, 6), Qt::LeftButton);
    move(editor.view(), blockCentre(12, 8), Qt::LeftButton);
    release(editor.view(), blockCentre(12, 8), Qt::LeftButton);

    std::set<std::pair<int, int>> edited;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (!(editor.state.doc.block(x, y) == before.block(x, y)))
                edited.insert({x, y});
    // One block in each column from 1 to 12 on the first stretch, rows never skipped;
    // then straight down.
    std::set<std::pair<int, int>> expectedTail{{12, 7}, {12, 8}};
    QCOMPARE(int(edited.size()), 12 + 2);
    int lastRow = 1;
    for (int x = 1; x <= 12; ++x) {
        // Rows past 6 are left out because column 12 also holds the blocks of the downward
        // stretch. From one column to the next the row may stay or grow by one; a larger step
        // would be a gap in the line.
        const auto it = std::find_if(edited.begin(), edited.end(),
                                     [x](const auto& p) { return p.first == x && p.second <= 6; });
        QVERIFY2(it != edited.end(), qPrintable(QStringLiteral("column %1").arg(x)));
        QVERIFY(it->second == lastRow || it->second == lastRow + 1);
        lastRow = it->second;
    }
    QCOMPARE(lastRow, 6);
    for (const auto& p : expectedTail)
        QVERIFY(edited.count(p));
    // The picture is kept before the full repaint, which draws everything anew. Equality then
    // means that the drag redrew each block it changed and spoiled none of the others.
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());
}

// This kind has no path, so one click completes the template: no nodes, and EditingTemplate stays
// at -1, which means that no path is open. The record holds item 0 as kind 1 and the position in
// pixels, so block (3, 7) becomes (48, 112).
void TestMapEditing::blobNeedsOnlyAStart() {
    Editor editor(30, 30);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 0;

    click(editor.view(), 3, 7);

    QCOMPARE(editor.state.doc.SpriteTemplates.size(), std::size_t{1});
    const qx::SpriteRecord& t = editor.state.doc.SpriteTemplates[0];
    QCOMPARE((QList<int>{t.Kind, t.X, t.Y}), (QList<int>{1, 48, 112}));
    QVERIFY(editor.state.doc.SpriteTemplates.nodes(0).empty());
    QCOMPARE(editor.state.EditingTemplate, -1);
    QCOMPARE(editor.prompter.messages.size(), std::size_t{1});
    const AskedMessage& m = editor.prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Sprite template created. This sprite requires only a "
                                    "starting point."));
    QCOMPARE(m.icon, MessageIcon::Information);
    QCOMPARE(m.buttons, MessageButtons::Ok);
    QCOMPARE(m.caption, QStringLiteral("Quarrix PC Map Editor"));
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Click to create new sprite template"));
    QVERIFY(palettesEnabled(editor.main));
    QVERIFY(menusEnabled(editor.main));
    QVERIFY(editor.state.doc.DirtyFlags & qx::dirty::Sprites);
    // The new template shows at once.
    QCOMPARE(blockAt(editor.image(), 3, 7), spriteCell(1));
}

void TestMapEditing::platformPathWithTwoNodes() {
    Editor editor(30, 20);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 1;
    // One answer for each message in order: Ok to the template's creation, No to whether the first
    // node is the last, Yes after the second.
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Yes};
    frmMapEdit& view = editor.view();

    click(view, 3, 7);
    QCOMPARE(editor.prompter.lastMessage(),
             QStringLiteral("Sprite template created. Accepting more nodes."));
    QCOMPARE(editor.state.EditingTemplate, 0);
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Click on next node for this sprite"));
    QVERIFY(!palettesEnabled(editor.main));
    // Checked one at a time, because menusEnabled turns false as soon as a single menu is
    // disabled.
    QVERIFY(!editor.main.mnuFile->menuAction()->isEnabled());
    QVERIFY(!editor.main.mnuView->menuAction()->isEnabled());
    QVERIFY(!editor.main.mnuOptions->menuAction()->isEnabled());

    click(view, 10, 7);
    const AskedMessage& question = editor.prompter.messages.back();
    QCOMPARE(question.text, QStringLiteral("Is this the last place that the sprite will move?"));
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(editor.state.EditingTemplate, 0);
    QVERIFY(!menusEnabled(editor.main));
    // The line is drawn while the path is still open. It runs from (56, 120), the centre of block
    // (3, 7), to (168, 120), the centre of (10, 7), and x = 100 lies between them.
    QCOMPARE(editor.image().pixel(100, 120), White);

    click(view, 10, 2);
    QCOMPARE(editor.prompter.messages.size(), std::size_t{3});
    QCOMPARE(editor.state.EditingTemplate, -1);
    const qx::test::SpriteWithPath t = qx::test::spriteAt(editor.state.doc.SpriteTemplates, 0);
    QCOMPARE(t.record.Kind, 2);
    QVERIFY((t.path == std::vector<qx::PathNode>{{160, 112}, {160, 32}}));
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Click to create new sprite template"));
    QVERIFY(palettesEnabled(editor.main));
    QVERIFY(menusEnabled(editor.main));
    // The white line through the centres of (3, 7), (10, 7) and (10, 2).
    const QImage& image = editor.image();
    for (int x = 56; x <= 168; ++x)
        QCOMPARE(image.pixel(x, 120), White);
    for (int y = 40; y <= 120; ++y)
        QCOMPARE(image.pixel(168, y), White);
    // The pixel just below the line still shows the icon, so the line is one pixel thick there. In
    // block (7, 7), which starts at (112, 112), it is pixel (8, 9).
    QCOMPARE(image.pixel(120, 121), iconCell(0).pixel(8, 9));
}

// Three clicks on one block give a start and two nodes at the same place, (32, 32). Nodes equal to
// each other or to the start are kept as separate steps of the path, not merged or refused.
void TestMapEditing::equalNodesAreAccepted() {
    Editor editor(30, 20);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 9;
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Yes};

    click(editor.view(), 2, 2);
    click(editor.view(), 2, 2);
    click(editor.view(), 2, 2);

    const qx::test::SpriteWithPath t = qx::test::spriteAt(editor.state.doc.SpriteTemplates, 0);
    QCOMPARE(t.record.Kind, 10);
    QVERIFY((t.path == std::vector<qx::PathNode>{{32, 32}, {32, 32}}));
    QCOMPARE(editor.state.EditingTemplate, -1);
}

// A drag with the sprite tool past the view's bottom edge places a node on a block the
// view does not show; the path's line across the view is drawn all the same.
void TestMapEditing::nodePlacedPastTheViewDrawsItsPath() {
    Editor editor(100, 100);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 1;
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    frmMapEdit& view = editor.view();
    editor.fullRepaint();

    // The press creates the template at block (2, 2), and leaving the view with the button held
    // adds the node. The release adds nothing more, as the path's single node shows.
    press(view, blockCentre(2, 2), Qt::LeftButton);
    move(view, QPointF(100, view.picMap->height() + 30), Qt::LeftButton);
    release(view, QPointF(100, view.picMap->height() + 30), Qt::LeftButton);

    const qx::test::SpriteWithPath t = qx::test::spriteAt(editor.state.doc.SpriteTemplates, 0);
    QCOMPARE(t.path.size(), std::size_t{1});
    QVERIFY(t.path[0].Y / 16 >= editor.state.ViewHeight);
    const QImage shown = editor.image();
    // Pixel (40, 40) is the centre of block (2, 2), where the line starts. It must be white even
    // though the line's other end lies below the view.
    QCOMPARE(shown.pixel(40, 40), White);
    QCOMPARE(shown, editor.fullRepaint());
}

// The right click would normally open the template manager, but an open path comes first: a
// warning appears instead, and the path stays open with the document unchanged.
void TestMapEditing::rightClickWhilePathIsOpen() {
    Editor editor(30, 20);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 2;
    click(editor.view(), 3, 3);
    const qx::MapDocument before = editor.state.doc;
    ModalWatcher watcher([](QWidget*) {});

    click(editor.view(), 3, 3, Qt::RightButton);

    QVERIFY(!watcher.opened);
    const AskedMessage& m = editor.prompter.messages.back();
    QCOMPARE(m.text, QStringLiteral("A sprite is currently being edited, please complete this "
                                    "sprite's path first"));
    QCOMPARE(m.icon, MessageIcon::Warning);
    QCOMPARE(editor.state.EditingTemplate, 0);
    QVERIFY(editor.state.doc == before);
}

// Templates 1 and 4 both stand at (32, 48), the pixel position of block (2, 3), and the manager
// must start on the later one. Templates 2 and 3 each share only one coordinate with the block, so
// a match on x or y alone would show.
void TestMapEditing::rightClickOpensTheManagerOnTheLastTemplate() {
    Editor editor(30, 20);
    editor.setUp().ToolMode = qx::tool::Sprites;
    qx::SpriteList& templates = editor.setUp().doc.SpriteTemplates;
    templates = qx::test::spriteList({{{1, 0, 0, false, 0}, {}},
                                      {{4, 32, 48, false, 0}, {}},
                                      {{5, 48, 48, false, 0}, {}},
                                      {{6, 32, 64, false, 0}, {}},
                                      {{7, 32, 48, false, 0}, {}}});
    editor.view().refresh();
    // Not -1, because a list without a current row returns that: the two cases stay
    // distinguishable when the check fails.
    int selected = -2;
    ModalWatcher watcher([&](QWidget* dialog) {
        auto* manager = qobject_cast<frmSpriteEdit*>(dialog);
        QVERIFY(manager);
        selected = manager->lstSpriteTemplates->currentRow();
        // The manager deletes the template, as its Delete button would.
        templates.remove(templates.size() - 1);
    });

    click(editor.view(), 2, 3, Qt::RightButton);

    QVERIFY(watcher.opened);
    QCOMPARE(selected, 4);
    // Redrawn after the manager closed: template 4's picture has gone, template 1 shows.
    QCOMPARE(blockAt(editor.image(), 2, 3), spriteCell(4));
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());
}

// The view opens no dialog of its own: it asks, with the clicked block, and the main
// window opens the manager.
void TestMapEditing::theViewAsksForTheManagerAndTheMainWindowOpensIt() {
    Editor editor(30, 20);
    editor.setUp().ToolMode = qx::tool::Sprites;
    frmMapEdit& view = editor.view();
    QSignalSpy asked(&view, &frmMapEdit::templateManagerRequested);
    // Only the connections to the main window are cut; the spy keeps its own and still records the
    // request.
    QObject::disconnect(&view, &frmMapEdit::templateManagerRequested, &editor.main, nullptr);
    ModalWatcher watcher([](QWidget*) {});

    click(view, 2, 3, Qt::RightButton);
    // Gives the watcher's timer a chance to fire. Without a turn of the event loop, opened would
    // be false even if a dialog had been shown without waiting.
    QCoreApplication::processEvents();

    QVERIFY(!watcher.opened);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.front().at(0).toInt(), 2);
    QCOMPARE(asked.front().at(1).toInt(), 3);
}

// Closing is refused with one warning while a path is open, and the path survives it. Once the
// next click has finished the path, the same close succeeds and hides the frame.
void TestMapEditing::viewCannotCloseWhilePathIsOpen() {
    Editor editor(30, 20);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 1;
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    click(editor.view(), 3, 3);
    const std::size_t asked = editor.prompter.messages.size();

    QVERIFY(!editor.frame()->close());

    QVERIFY(!editor.frame()->isHidden());
    QCOMPARE(editor.prompter.messages.size(), asked + 1);
    QCOMPARE(editor.prompter.messages.back().icon, MessageIcon::Warning);
    QCOMPARE(editor.state.EditingTemplate, 0);

    click(editor.view(), 5, 3);
    QVERIFY(editor.frame()->close());
    QVERIFY(editor.frame()->isHidden());
    // The next New or Open shows the view again.
    editor.main.InitView();
    QVERIFY(!editor.frame()->isHidden());
    QVERIFY(!editor.view().isHidden());
}

void TestMapEditing::template32768IsRefused() {
    Editor editor(30, 20);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 1; // a path kind, whose number the editor keeps in 16 bits
    qx::SpriteList& templates = editor.setUp().doc.SpriteTemplates;
    // Fills the list to its limit in one step, so that the next creation is the first one refused.
    templates.resize(qx::SpriteList::MaxRecords);
    editor.view().refresh();
    const qx::MapDocument before = editor.state.doc;
    const QString refusal =
        QStringLiteral("This map already has 32767 sprite templates, as many as a map can hold. "
                       "Delete one before creating another.");

    click(editor.view(), 3, 7);
    press(editor.view(), blockCentre(4, 7), Qt::LeftButton);
    move(editor.view(), blockCentre(5, 7), Qt::LeftButton);
    release(editor.view(), blockCentre(5, 7), Qt::LeftButton);

    // One refusal for the click, one for the press and one for the move to another block; the
    // releases ask nothing. A refusal must leave no path open, or the palettes and menus would
    // stay disabled.
    QCOMPARE(editor.prompter.messages.size(), std::size_t{3});
    for (const AskedMessage& m : editor.prompter.messages) {
        QCOMPARE(m.text, refusal);
        QCOMPARE(m.icon, MessageIcon::Warning);
    }
    QVERIFY(editor.state.doc == before);
    QCOMPARE(editor.state.EditingTemplate, -1);
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Click to create new sprite template"));
    QVERIFY(palettesEnabled(editor.main));
    QVERIFY(menusEnabled(editor.main));

    // The editor goes on: with one template deleted the next click creates template
    // 32766, and its path is placed and finished as any other.
    templates.remove(0);
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
    click(editor.view(), 3, 7);
    QCOMPARE(editor.prompter.lastMessage(),
             QStringLiteral("Sprite template created. Accepting more nodes."));
    QCOMPARE(editor.state.EditingTemplate, 32766);
    click(editor.view(), 6, 7);
    QCOMPARE(editor.state.EditingTemplate, -1);
    const qx::test::SpriteWithPath t = qx::test::spriteAt(templates, 32766);
    QCOMPARE((QList<int>{t.record.Kind, t.record.X, t.record.Y}), (QList<int>{2, 48, 112}));
    QVERIFY((t.path == std::vector<qx::PathNode>{{96, 112}}));
    QVERIFY(menusEnabled(editor.main));
}

// A path that reaches its limit ends by itself, since asking for another node would be pointless.
// The list is set up by hand to avoid tens of thousands of clicks.
void TestMapEditing::pathEndsAtItsNode32767() {
    Editor editor(30, 20);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().CurrentItem = 1;
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::No};
    click(editor.view(), 3, 7);
    click(editor.view(), 4, 7);
    // The path being placed has grown to one node short of what a path can hold.
    qx::SpriteList& templates = editor.setUp().doc.SpriteTemplates;
    const qx::test::SpriteWithPath started = qx::test::spriteAt(templates, 0);
    std::vector<qx::PathNode> path(qx::SpriteList::MaxNodes - 1, started.path.front());
    // The record and its path were copied out before the list is emptied. Appending them again
    // gives the template number 0 once more, which is the number EditingTemplate still holds.
    templates.clear();
    templates.append(started.record, path);
    editor.prompter.messages.clear();

    click(editor.view(), 9, 2);

    // No question: the path is complete with the node just placed.
    QCOMPARE(editor.prompter.messages.size(), std::size_t{1});
    QCOMPARE(editor.prompter.lastMessage(),
             QStringLiteral("This path now has 32767 places, as many as a path can hold. The "
                            "sprite's path ends here."));
    QCOMPARE(editor.prompter.messages.back().icon, MessageIcon::Information);
    QCOMPARE(editor.state.EditingTemplate, -1);
    QCOMPARE(templates.nodes(0).size(), qx::SpriteList::MaxNodes);
    QVERIFY((templates.nodes(0).back() == qx::PathNode{144, 32}));
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Click to create new sprite template"));
    QVERIFY(palettesEnabled(editor.main));
    QVERIFY(menusEnabled(editor.main));
}

void TestMapEditing::dragAcrossAScroll_data() {
    QTest::addColumn<QString>("scroll");
    QTest::newRow("ctrl+end") << "ctrl+end";
    QTest::newRow("page down") << "page down";
    QTest::newRow("wheel") << "wheel";
}

// The view scrolls by key or wheel while the left button is down. The scroll puts another block
// under a pointer that has not moved, and the drag must go on from there, not draw a line from the
// block first pressed.
void TestMapEditing::dragAcrossAScroll() {
    QFETCH(QString, scroll);
    Editor editor(100, 100, {400, 300});
    editor.setUp().CurrentItem = 5;
    editor.scrollTo(10, 10);
    frmMapEdit& view = editor.view();
    const qx::MapDocument before = editor.state.doc;

    press(view, blockCentre(2, 2), Qt::LeftButton);
    if (scroll == QLatin1String("ctrl+end")) {
        QTest::keyClick(view.picMap, Qt::Key_End, Qt::ControlModifier);
    } else if (scroll == QLatin1String("page down")) {
        QTest::keyClick(view.picMap, Qt::Key_PageDown);
    } else {
        const QPointF at = blockCentre(2, 2);
        // Sent to the spot of the press with the left button reported as held, as a real wheel
        // turn during a drag would be, so the pointer stays in view block (2, 2).
        QWheelEvent event(at, view.picMap->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.picMap, &event);
    }
    const int h = view.HScroll->value();
    const int v = view.VScroll->value();
    // If nothing had scrolled, the expected blocks below would form one ordinary line and the test
    // would show nothing.
    QVERIFY(QPoint(h, v) != QPoint(10, 10));
    move(view, blockCentre(3, 2), Qt::LeftButton);
    move(view, blockCentre(3, 4), Qt::LeftButton);
    release(view, blockCentre(3, 4), Qt::LeftButton);

    // The block pressed, then the line from the block under the pointer after the scroll;
    // none of the blocks between the two.
    const std::set<std::pair<int, int>> expected{
        {12, 12}, {h + 2, v + 2}, {h + 3, v + 2}, {h + 3, v + 3}, {h + 3, v + 4}};
    QCOMPARE(changedBlocks(before, editor.state.doc), expected);
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());
}

void TestMapEditing::dragAcrossANewMap_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("New") << false;
    QTest::newRow("Open") << true;
}

// A drag must not reach from one map into the next. Its last block, (63, 63), does not exist in
// the new 20 by 20 map, so a line continued from it would start outside the document.
void TestMapEditing::dragAcrossANewMap() {
    QFETCH(bool, open);
    Editor editor(100, 100, {400, 300});
    editor.setUp().CurrentItem = 5;
    editor.scrollTo(60, 60);
    frmMapEdit& view = editor.view();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.qxm"));
    qx::MapDocument small;
    small.makeNewMap(20, 20);
    const auto bytes = qx::writeMapFile(small);
    QVERIFY(bytes.ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes->data()), qint64(bytes->size()));
    // Closed before the map is opened, so that the buffered bytes are in the file when it is read.
    file.close();

    // The left button goes down far beyond the smaller map's edges and stays down while
    // the map is replaced.
    press(view, blockCentre(3, 3), Qt::LeftButton);
    QCOMPARE(int{editor.state.doc.IconMap(63, 63)}, 5);
    editor.prompter.answers = {MessageAnswer::Ok}; // drop the edit
    if (open) {
        editor.prompter.files.push_back(path);
        editor.main.Open();
    } else {
        // Queued first, because New() waits in its dialog until this answer arrives.
        answerNewDialog(20, 20);
        editor.main.New();
    }
    QCOMPARE(int{editor.state.doc.MapWidth}, 20);
    // Taken after the replacement and before any further move, so that a single edit by the old
    // drag would make the comparison fail.
    const qx::MapDocument fresh = editor.state.doc;

    // The drag has ended with its map: moves with the button still held edit nothing.
    move(view, blockCentre(4, 5), Qt::LeftButton);
    move(view, blockCentre(10, 2), Qt::LeftButton);
    move(view, blockCentre(30, 30), Qt::LeftButton);
    release(view, blockCentre(30, 30), Qt::LeftButton);
    QVERIFY(editor.state.doc == fresh);

    // The next drag edits the new map.
    press(view, blockCentre(1, 1), Qt::LeftButton);
    move(view, blockCentre(3, 1), Qt::LeftButton);
    release(view, blockCentre(3, 1), Qt::LeftButton);
    const int h = view.HScroll->value();
    const int v = view.VScroll->value();
    QCOMPARE(changedBlocks(fresh, editor.state.doc),
             (std::set<std::pair<int, int>>{{h + 1, v + 1}, {h + 2, v + 1}, {h + 3, v + 1}}));
    const QImage shown = editor.image();
    QCOMPARE(shown, editor.fullRepaint());
}

// The tool bar is brought up to date by the view's painting, which is why the window has to be
// shown: Qt paints nothing for a hidden widget, and repaint() would then do nothing.
void TestMapEditing::toolBarFollowsEveryRepaint() {
    Editor editor(30, 30);
    editor.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor.main));
    frmMapEdit& view = editor.view();
    QVERIFY(view.picMap->isVisible());

    // The tool changed without the tool bar being told, as a function with parameters
    // chosen in the palette does; a repaint of the view, as when a window that covered
    // it goes away, shows the new tool.
    const qx::FunctionCode code = qx::MakeFunctionCode(112, 3, 9);
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 13;
    editor.setUp().CurrentFunctionCode = code;
    // A corner of the picture is enough, since the tool bar depends on the state and not on the
    // part painted.
    view.picMap->repaint(QRect(0, 0, 20, 20));
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QString::fromStdString(qx::functionDescription(13, code)));

    // Nothing changed since: a repaint leaves the tool bar alone.
    editor.main.lblFuncDesc->setText(QStringLiteral("left alone"));
    view.picMap->repaint();
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("left alone"));

    // An item too large for the tool is reset by the repaint, as by the editor's own.
    editor.setUp().ToolMode = qx::tool::Shapes;
    editor.setUp().CurrentItem = 9;
    view.picMap->repaint();
    QCOMPARE(int{editor.state.CurrentItem}, 0);
    QCOMPARE(editor.main.imgCurBlock->toolTip(), QStringLiteral("Empty"));
}

QTEST_MAIN(TestMapEditing)
#include "tst_mapediting.moc"
