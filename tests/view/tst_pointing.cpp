/*
 * Drives the map editor with synthetic mouse events and checks what modifier clicks and drags do.
 * Each editor test builds its own Editor, writes the tool mode and item straight into its state,
 * sends press, move and release events to the map view or a click to the palette, then compares
 * the document, the parameter fields or the window stacking. Alt clicks are expected to fill the
 * parameter dialog without touching the map, and Shift drags to move a sprite's start or path node
 * as one undoable step. The last test needs no editor and checks only the text that names such a
 * place.
 */
#include "dialogs/frmparameters.h"
#include "document/spriteplacename.h"
#include "editor/editordocument.h"
#include "palettes/frmblocks.h"
#include "support/keyboardfocus.h"
#include "support/spritewithpath.h"
#include "view/mapviewfixture.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QtTest>

using namespace viewtest;
using qx::test::spriteRecord;

namespace {

// Both events carry the same modifiers. The release passes an empty set of held buttons because
// Qt's button state describes the moment after the event.
void clickWith(frmMapEdit& view, int vx, int vy, Qt::KeyboardModifiers modifiers) {
    mouse(view, QEvent::MouseButtonPress, blockCentre(vx, vy), Qt::LeftButton, Qt::LeftButton,
          modifiers);
    mouse(view, QEvent::MouseButtonRelease, blockCentre(vx, vy), Qt::LeftButton, {}, modifiers);
}
// A Shift drag through the view blocks given, the first where it is pressed.
void dragWith(frmMapEdit& view, std::initializer_list<QPoint> blocks,
              Qt::KeyboardModifiers modifiers = Qt::ShiftModifier) {
    // The list must hold at least one block, since its first element is read unconditionally.
    const QPoint first = *blocks.begin();
    mouse(view, QEvent::MouseButtonPress, blockCentre(first.x(), first.y()), Qt::LeftButton,
          Qt::LeftButton, modifiers);
    QPoint last = first;
    // The loop starts with the pressed block again, so a list of one block gives press, a move
    // within that block, and release. Move events name no causing button; the left button appears
    // only as held.
    for (const QPoint b : blocks) {
        mouse(view, QEvent::MouseMove, blockCentre(b.x(), b.y()), Qt::NoButton, Qt::LeftButton,
              modifiers);
        last = b;
    }
    mouse(view, QEvent::MouseButtonRelease, blockCentre(last.x(), last.y()), Qt::LeftButton, {},
          modifiers);
}

// Returns the texts in row order and skips rows that have no field, so the length of the list also
// tells how many fields the dialog shows. A field that exists but is empty still adds an empty
// string.
QStringList fieldTexts(frmParameters& dialog) {
    QStringList texts;
    for (int row = 0; row < 3; ++row)
        if (auto* f = dialog.findChild<QLineEdit*>(QStringLiteral("txtParams%1").arg(row)))
            texts << f->text();
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name.
class TestPointing : public QObject {
    Q_OBJECT

private slots:
    void pickFillsTheFieldsAndPaintsNothing_data();
    void pickFillsTheFieldsAndPaintsNothing();
    void iconPictureIsPickedFromThePalette();
    void dialogStaysOverTheViewClicked();
    void nodeAndStartMoveAsOneStepEach();
    void nodeStaysInTheMap();
    void nothingMovesWhileAPathIsPlaced();
    void placeNames();
};

void TestPointing::pickFillsTheFieldsAndPaintsNothing_data() {
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("expected");
    // Blocks (3, 4), then for offsets (5, 2) from there; the view starts at (0, 0).
    QTest::newRow("absolute teleport") << 1 << int(Qt::AltModifier) << QStringList{"5", "2"};
    QTest::newRow("absolute teleport, Ctrl+Alt")
        << 3 << int(Qt::ControlModifier | Qt::AltModifier) << QStringList{"5", "2"};
    // The second click minus the first: 5 - 3 = 2 and 2 - 4 = -2. In the absolute rows the second
    // click simply replaces the first.
    QTest::newRow("relative teleport") << 2 << int(Qt::AltModifier) << QStringList{"2", "-2"};
    QTest::newRow("copy icon from") << 4 << int(Qt::AltModifier) << QStringList{"5", "2"};
    QTest::newRow("copy icon to") << 7 << int(Qt::AltModifier) << QStringList{"5", "2"};
    // The third field is not a coordinate, so picking has to leave it empty.
    QTest::newRow("set icon of nearby block")
        << 9 << int(Qt::AltModifier) << QStringList{"2", "-2", ""};
}

void TestPointing::pickFillsTheFieldsAndPaintsNothing() {
    QFETCH(int, function);
    QFETCH(int, modifiers);
    QFETCH(QStringList, expected);
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    const auto codeBefore = editor.state.CurrentFunctionCode;
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = static_cast<std::uint8_t>(function);
    editor.main.showParameters(0, qx::tool::Functions);
    frmParameters* dialog = editor.main.parametersDialog();
    QVERIFY(dialog);
    // Copied after the tool and the dialog are set up, so a later difference can only come from
    // the two clicks.
    const qx::MapDocument before = editor.state.doc;

    const auto held = Qt::KeyboardModifiers(modifiers);
    clickWith(editor.view(), 3, 4, held); // the block the offsets are counted from
    clickWith(editor.view(), 5, 2, held);
    QCOMPARE(fieldTexts(*dialog), expected);
    QVERIFY(editor.state.doc.blocks == before.blocks);
    QCOMPARE(editor.state.doc.DirtyFlags, before.DirtyFlags);
    QVERIFY(editor.state.CurrentFunctionCode == codeBefore);
    QVERIFY(!editor.main.document().canUndo());
}

void TestPointing::iconPictureIsPickedFromThePalette() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 13;
    editor.main.showParameters(0, qx::tool::Functions);
    frmParameters* dialog = editor.main.parametersDialog();
    QVERIFY(dialog);
    frmBlocks& palette = editor.main.blocks();
    // Icon 23: column 3 of row 1 of the 20-wide sheet.
    QTest::mouseClick(&palette, Qt::LeftButton, Qt::AltModifier, QPoint(3 * 16 + 8, 16 + 8));
    // Row 1 times 20 icons plus column 3 is 23. The click lands at (56, 24), the middle of that
    // 16-pixel cell.
    QCOMPARE(fieldTexts(*dialog), QStringList{"23"});
    // An unmodified choice would show up here: item and tool must still be the function whose
    // parameter is being filled.
    QCOMPARE(editor.state.CurrentItem, 13);
    QCOMPARE(int(editor.state.ToolMode), int(qx::tool::Functions));
}

// The click that picks activates the map view, which comes over the dialog; the dialog
// comes back on top, for the first click of an offset as for a picked position.
void TestPointing::dialogStaysOverTheViewClicked() {
    for (const int function : {1, 2}) {
        Editor editor(30, 20);
        QVERIFY(showActive(editor.main));
        editor.setUp().ToolMode = qx::tool::Functions;
        editor.setUp().CurrentItem = static_cast<std::uint8_t>(function);
        editor.main.showParameters(0, qx::tool::Functions);
        QMdiArea& workspace = *editor.main.workspace();
        workspace.setActiveSubWindow(editor.frame());
        // Confirms that the map really is on top first; otherwise the final check could pass
        // without the dialog ever having been raised.
        QCOMPARE(workspace.subWindowList(QMdiArea::StackingOrder).last(), editor.frame());
        clickWith(editor.view(), 3, 4, Qt::AltModifier);
        QCOMPARE(workspace.subWindowList(QMdiArea::StackingOrder).last()->widget(),
                 static_cast<QWidget*>(editor.main.parametersDialog()));
    }
}

void TestPointing::nodeAndStartMoveAsOneStepEach() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    // Positions are in pixels, 16 to a block: the nodes lie in blocks (10, 7) and (10, 2), and the
    // start at (48, 48) lies in block (3, 3). The drags below must begin on those blocks to grab
    // them.
    const qx::PathNode path[] = {{160, 112}, {160, 32}};
    editor.setUp().doc.SpriteTemplates.append(spriteRecord(2, 48, 48, true), path);
    editor.setUp().ToolMode = qx::tool::Sprites;
    // The platform was appended directly to the document, so the view is refreshed before its
    // picture is compared.
    editor.view().refresh();
    const qx::SpriteList before = editor.state.doc.SpriteTemplates;

    dragWith(editor.view(), {{10, 2}, {11, 2}, {12, 3}, {13, 3}});
    // Block (13, 3) is pixel (208, 48). The list size shows that the drag moved the node and added
    // no second sprite.
    QCOMPARE(editor.state.doc.SpriteTemplates.nodes(0)[1], (qx::PathNode{208, 48}));
    QCOMPARE(editor.state.doc.SpriteTemplates.size(), std::size_t{1});
    // Whatever the drag repainted must equal a picture drawn from scratch, so no trace may remain
    // at the old position.
    QCOMPARE(editor.image(), editor.fullRepaint());
    dragWith(editor.view(), {{3, 3}, {4, 3}, {4, 5}});
    QCOMPARE(editor.state.doc.SpriteTemplates[0].X, 64);
    QCOMPARE(editor.state.doc.SpriteTemplates[0].Y, 80);
    QCOMPARE(editor.image(), editor.fullRepaint());
    // Two drags over several blocks each make two steps, not one for every block crossed.
    QCOMPARE(editor.main.document().history().stepCount(), std::size_t{2});

    // Undo runs backwards: the start returns first while the node keeps its dragged position, and
    // the second undo brings back the node and clears the dirty flags.
    editor.main.document().undo();
    QCOMPARE(editor.state.doc.SpriteTemplates[0].X, 48);
    QCOMPARE(editor.state.doc.SpriteTemplates.nodes(0)[1], (qx::PathNode{208, 48}));
    editor.main.document().undo();
    QVERIFY(editor.state.doc.SpriteTemplates == before);
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

void TestPointing::nodeStaysInTheMap() {
    Editor editor(12, 8);
    QVERIFY(showActive(editor.main));
    const qx::PathNode path[] = {{160, 112}};
    editor.setUp().doc.SpriteTemplates.append(spriteRecord(2, 16, 16, true), path);
    editor.setUp().ToolMode = qx::tool::Sprites;
    dragWith(editor.view(), {{10, 7}, {14, 9}, {16, 12}});
    // The map's last block is (11, 7), so a release at (16, 12) is limited to pixel (176, 112).
    QCOMPARE(editor.state.doc.SpriteTemplates.nodes(0)[0], (qx::PathNode{176, 112}));
}

// While a path is being placed a Shift+click places the next node, as without Shift.
void TestPointing::nothingMovesWhileAPathIsPlaced() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    const qx::PathNode path[] = {{160, 112}};
    editor.setUp().doc.SpriteTemplates.append(spriteRecord(2, 48, 48, true), path);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().EditingTemplate = 0;
    // Supplies the answer in advance, should the click raise a question.
    editor.prompter.answers = {MessageAnswer::Yes};
    dragWith(editor.view(), {{10, 7}});
    // The drag is pressed on the existing node's own block, where it would otherwise grab that
    // node. The node stays and the path grows from one node to two.
    QCOMPARE(editor.state.doc.SpriteTemplates.nodes(0)[0], (qx::PathNode{160, 112}));
    QCOMPARE(editor.state.doc.SpriteTemplates.nodes(0).size(), std::size_t{2});
}

void TestPointing::placeNames() {
    qx::SpriteList templates;
    templates.append(spriteRecord(1, 0, 0));
    const qx::PathNode path[5] = {};
    for (int t = 1; t <= 3; ++t)
        templates.append(spriteRecord(2, 0, 0, true), path);
    // Record 0 is of another type and is not counted, so index 3 is the third platform. The node
    // index counts from zero, hence index 1 reads as node 2; without a node the name refers to the
    // start.
    QCOMPARE(qx::spritePlaceName(templates, 3, std::size_t{1}), "Platform 3, node 2 of 5");
    QCOMPARE(qx::spritePlaceName(templates, 3, std::nullopt), "Platform 3, start");
}

// The tests use widgets, so this main function creates the application object first.
QTEST_MAIN(TestPointing)
#include "tst_pointing.moc"
