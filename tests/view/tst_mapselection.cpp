/*
 * Drives block selection, copy, cut, paste, fills and modifier hints in the map editor with
 * synthetic mouse and key events, then checks the document, the clipboard, the undo history and
 * the drawn picture. The typical path is a pattern written straight into the document, a Ctrl drag
 * over it, a key, and a comparison of the target blocks with the same pattern. Helpers send events
 * either to the map picture itself or through the main window, where the focus decides who gets a
 * key. The clipboard is state that outlives an editor, so a test that depends on its contents
 * fills it first. Undo keys go to the main window, which has to be shown and active by then.
 */
#include "dialogs/frmparameters.h"
#include "document/blockediting.h"
#include "document/blockregion.h"
#include "document/json/documentjson.h"
#include "editor/editordocument.h"
#include "palettes/frmblocks.h"
#include "palettes/toolselection.h"
#include "support/keyboardfocus.h"
#include "view/mapviewfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>
#include <algorithm>
#include <utility>
#include <vector>

using namespace viewtest;

namespace {

constexpr Qt::KeyboardModifiers ControlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Sends one mouse event straight to the map picture. The point `at` is measured from the inside of
// the picture's border, so the border width is added before the event goes out. The caller gives
// `button`, the one that changed, and `buttons`, those still held, and must keep the two
// consistent for each event type.
void mouseWith(frmMapEdit& view, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    const QPointF local = at + QPointF(MapPicture::BorderWidth, MapPicture::BorderWidth);
    QMouseEvent event(type, local, view.picMap->mapToGlobal(local), button, buttons, modifiers);
    // sendEvent delivers before it returns, so the effects can be checked on the next line without
    // running an event loop.
    QCoreApplication::sendEvent(view.picMap, &event);
}

// A left drag from view block `from` to view block `to` with the modifiers held.
void dragWith(frmMapEdit& view, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    const QPointF start = blockCentre(from.x(), from.y());
    const QPointF end = blockCentre(to.x(), to.y());
    // The held buttons follow a real drag: the left button is in `buttons` for the press and both
    // moves, and is gone for the release, where it stands only as the button that changed.
    mouseWith(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, modifiers);
    // A move halfway gives the view an intermediate rectangle to draw and replace before the final
    // one, so whatever is left behind by the preview shows up in a later picture check.
    mouseWith(view, QEvent::MouseMove, (start + end) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    mouseWith(view, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton, modifiers);
    mouseWith(view, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton, modifiers);
}

// A click is a drag of no length: press, two moves and release fall on the same point, so the
// modifiers are held throughout, as in dragWith.
void clickWith(frmMapEdit& view, QPoint at, Qt::KeyboardModifiers modifiers) {
    dragWith(view, at, at, modifiers);
}

// The key goes to the picture widget whichever widget has the focus, so this works for a window
// that was never shown. Where the focus itself matters, use pressInWindow instead.
void key(frmMapEdit& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(view.picMap, static_cast<Qt::Key>(key), modifiers);
}

// The stamp follows the pointer; a click places its top left corner on view block `at`.
void pasteAt(frmMapEdit& view, QPoint at) {
    key(view, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(view.stampFloating());
    move(view, blockCentre(at.x(), at.y()), Qt::NoButton);
    click(view, at.x(), at.y());
    QVERIFY(!view.stampFloating());
}

// Compares the picture as the view has drawn it so far with one drawn from scratch. A block that
// was changed without being redrawn, or a marking left over, makes the two differ.
bool viewIsCurrent(Editor& editor) {
    // The shown picture is taken in a statement of its own because the operands of == may be
    // evaluated in either order, and it has to be fetched before the full repaint.
    const QImage shown = editor.image();
    return shown == editor.fullRepaint();
}

// Blocks that tell apart every byte: icon, attribute, function and parameters.
qx::Block patterned(int x, int y) {
    qx::Block b;
    // On the largest area painted here, 40 x 30, the icon peaks at 10 + 39 + 7 * 29 = 252 and
    // still fits the byte. Icons repeat once an area is wider than 7 blocks, and the two
    // parameters then keep the blocks distinct.
    b.icon = static_cast<std::uint8_t>(10 + x + 7 * y);
    b.AttributeByte = static_cast<std::uint8_t>((x + y) % 8);
    // Function 3 lies on the diagonal alone, so a copy shifted by one column or one row is noticed
    // in this byte as well.
    b.FunctionByte = static_cast<std::uint8_t>(x == y ? 3 : 0);
    b.Param1 = static_cast<std::uint8_t>(x);
    b.Param2 = static_cast<std::uint8_t>(y);
    return b;
}

// Writes the pattern directly into the document, past the undo history: tests rely on canUndo()
// being false afterwards. Coordinates count from the rectangle's own corner, so a pasted copy at
// another place holds the same pattern.
void paintPattern(Editor& editor, QRect blocks) {
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=.
    // QRect(1, 1, 3, 2) covers columns 1 to 3 and rows 1 to 2.
    for (int y = blocks.top(); y <= blocks.bottom(); ++y)
        for (int x = blocks.left(); x <= blocks.right(); ++x)
            editor.setUp().doc.block(x, y) = patterned(x - blocks.left(), y - blocks.top());
    // The direct write bypasses the view, so the picture is brought up to date here. Without it a
    // later viewIsCurrent would compare against a stale picture.
    editor.view().refresh();
}

// True when the rectangle holds the pattern counted from its own top left corner, with whole
// blocks compared and not just icons. Blocks outside the rectangle are not looked at.
bool holdsPattern(const qx::MapDocument& doc, QRect blocks) {
    for (int y = blocks.top(); y <= blocks.bottom(); ++y)
        for (int x = blocks.left(); x <= blocks.right(); ++x)
            if (doc.block(x, y) != patterned(x - blocks.left(), y - blocks.top()))
                return false;
    return true;
}

// A block counts as cleared when qx::clearedBlock gives it back unchanged. The tests therefore
// need not spell out the cleared value, which is worked out from the editor state and the block.
bool allCleared(const qx::Qxrked& state, QRect blocks) {
    for (int y = blocks.top(); y <= blocks.bottom(); ++y)
        for (int x = blocks.left(); x <= blocks.right(); ++x)
            if (state.doc.block(x, y) != qx::clearedBlock(state, state.doc.block(x, y)))
                return false;
    return true;
}

// Undo is a shortcut of the main window, and Qt matches window shortcuts only in an active window.
// Call showActive on the editor first.
void pressUndo(frmMain& main) {
    QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
}
void pressRedo(frmMain& main) {
    QTest::keyClick(&main, Qt::Key_Y, Qt::ControlModifier);
}

// A left click on icon 24 of the block palette as the window system delivers it: the
// palette's frame becomes the workspace's active window and takes the focus from the view.
bool clickBlockPalette(Editor& editor) {
    QTest::mouseClick(static_cast<QWidget*>(&editor.main.blocks()), Qt::LeftButton, Qt::NoModifier,
                      QPoint(70, 20));
    // The result is true only if the focus really left the view: some widget must have it, and
    // that widget may be neither the view nor a child of it. isAncestorOf is false for the view
    // itself, hence the separate comparison.
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != &editor.view() && !editor.view().isAncestorOf(focus);
}

// A key as the window system delivers it to the main window: shortcuts first, then the
// widget with the focus.
void pressInWindow(frmMain& main, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // windowHandle() is null until the main window has a native window, so the editor must have
    // been shown before this is called.
    QTest::keyClick(main.windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

// The region as an editor that knows nothing of its source puts it on the clipboard.
void putWithoutSource(const qx::BlockRegion& region) {
    const std::vector<std::uint8_t> bytes = region.serialise();
    // Not freed here: setMimeData hands the object over to the clipboard. The QByteArray copies
    // the bytes, so the local vector may go away when the function returns.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(qx::BlockRegion::MimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool clipboardHoldsBlocks() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Tests only that the block format is offered, not that its bytes can be read. The clipboard
    // may have no data object at all, hence the null check.
    return data && data->hasFormat(QString::fromLatin1(qx::BlockRegion::MimeType));
}

// Counts over the whole map, so that an exact count also catches blocks changed outside the
// expected area.
int blocksWithIcon(const qx::MapDocument& doc, int icon) {
    return static_cast<int>(std::count_if(doc.blocks.begin(), doc.blocks.end(),
                                          [icon](const qx::Block& b) { return b.icon == icon; }));
}

} // namespace

// QtTest runs the private slots in the order of their declaration. Each one builds its own editor
// or editors, so no document, selection or undo step passes from one test to the next; the
// clipboard does carry over.
class TestMapSelection : public QObject {
    Q_OBJECT

private slots:
    void selectCopyPasteUndoRedo();
    void ctrlClickOutsideAndEscapeClearTheSelection();
    void cutCopiesThenClears();
    void deleteClearsWithoutCopying();
    void pasteReachesASecondEditorThroughTheClipboard();
    void pasteIsClippedAtTheMapsEdge();
    void shiftDragFillsTheRectangle();
    void ctrlShiftClickFloodFills();
    void modifiersShowWhatTheyWillDo();
    void nothingChangesWhileAPathIsOpen();
    void selectionKeysWorkAfterAPaletteClick();
    void aFocusedTextBoxKeepsItsEditingKeys();
    void anUnreadableClipboardSaysWhy();
    void modifierHintsFollowTheWholeWindow();
    void ctrlASelectsTheWholeMap();
    void ctrlAIsNotTakenFromATextBoxNorTheSpriteTool();
    void pasteInPlacePutsTheBlocksBack();
    void pasteInPlaceLeavesOutWhatFallsOffTheMap();
    void pasteInPlaceWithoutTheSourceFloatsAsCtrlV();
    void pasteMovesTheReferencesInsideTheRegion();
};

void TestMapSelection::selectCopyPasteUndoRedo() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    const QRect source(1, 1, 3, 2);
    paintPattern(editor, source);

    // The drag runs from the bottom right to the top left, so the selection has to put its corners
    // in order itself.
    dragWith(view, {3, 2}, {1, 1}, Qt::ControlModifier);
    QVERIFY(view.selection().has_value());
    // A BlockRect holds left, top, right and bottom with the last two exclusive: columns 1 to 3
    // and rows 1 to 2 become {1, 1, 4, 3}, while the same area as a QRect is (1, 1, 3, 2).
    QCOMPARE(*view.selection(), (qx::BlockRect{1, 1, 4, 3}));
    // A selection edits nothing and stays out of the map picture.
    QVERIFY(holdsPattern(editor.state.doc, source));
    QVERIFY(!editor.main.document().canUndo());
    QVERIFY(viewIsCurrent(editor));

    key(view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasFormat(QString::fromLatin1(qx::BlockRegion::MimeType)));
    // The text is the region as a map of its own in the JSON form that qxm builds from.
    const auto asText = qxm::documentFromJsonText(data->text().toStdString());
    // The message argument asks for error() only when the parsing failed.
    QVERIFY2(asText.ok(), asText.ok() ? "" : asText.error().c_str());
    QCOMPARE(int(asText->MapWidth), 3);
    QCOMPARE(int(asText->MapHeight), 2);
    // The copied map starts at its own (0, 0), so its block (x, y) must equal block (1 + x, 1 + y)
    // of the source.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            QVERIFY(asText->block(x, y) == editor.state.doc.block(1 + x, 1 + y));

    pasteAt(view, {8, 5});
    const QRect pasted(8, 5, 3, 2);
    QVERIFY(holdsPattern(editor.state.doc, pasted));
    QVERIFY(holdsPattern(editor.state.doc, source));
    QVERIFY(editor.state.doc.DirtyFlags != 0);
    QVERIFY(viewIsCurrent(editor));

    // One step for the whole paste.
    pressUndo(editor.main);
    // The blocks under the paste were blank before, so undoing it must leave them cleared.
    // canUndo() turning false proves that the six blocks did not become separate steps.
    QVERIFY(allCleared(editor.state, pasted));
    QVERIFY(!editor.main.document().canUndo());
    // The paste had set the flags. Undoing the sole step brings the document back to its unchanged
    // state, flags included.
    QCOMPARE(editor.state.doc.DirtyFlags, std::uint16_t{0});
    QVERIFY(viewIsCurrent(editor));
    pressRedo(editor.main);
    QVERIFY(holdsPattern(editor.state.doc, pasted));
    QVERIFY(viewIsCurrent(editor));
}

void TestMapSelection::ctrlClickOutsideAndEscapeClearTheSelection() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    toolselection::selectItem(editor.main.document(), qx::Tool::Shapes, 2);
    dragWith(view, {2, 2}, {4, 4}, Qt::ControlModifier);
    QVERIFY(view.selection().has_value());
    // Block (3, 3) lies inside the selected 2 to 4 square, and a Ctrl click there keeps the
    // selection. The click on (8, 8) below lies outside and drops it.
    clickWith(view, {3, 3}, Qt::ControlModifier);
    QVERIFY(view.selection().has_value());
    clickWith(view, {8, 8}, Qt::ControlModifier);
    QVERIFY(!view.selection().has_value());
    dragWith(view, {2, 2}, {4, 4}, Qt::ControlModifier);
    key(view, Qt::Key_Escape);
    QVERIFY(!view.selection().has_value());
    QVERIFY(!editor.main.document().canUndo());
    QVERIFY(viewIsCurrent(editor));
}

void TestMapSelection::cutCopiesThenClears() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Functions;
    const QRect source(2, 3, 4, 3);
    paintPattern(editor, source);
    dragWith(view, {2, 3}, {5, 5}, Qt::ControlModifier);
    // The area is cleared here, so the paste further down can only get its blocks from the
    // clipboard.
    key(view, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(allCleared(editor.state, source));
    QVERIFY(viewIsCurrent(editor));
    pasteAt(view, {10, 1});
    // The tool is Functions, yet icons, attributes and parameters must arrive too: copying takes
    // whole blocks and not just the layer that the current tool edits.
    QVERIFY(holdsPattern(editor.state.doc, QRect(10, 1, 4, 3)));
    // The first undo takes back the paste and the second the cut. They are separate steps, and the
    // source pattern returns only after the second.
    pressUndo(editor.main);
    pressUndo(editor.main);
    QVERIFY(holdsPattern(editor.state.doc, source));
    QVERIFY(viewIsCurrent(editor));
}

void TestMapSelection::deleteClearsWithoutCopying() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    // Known text goes onto the clipboard first, so that a Delete which also copied would be seen
    // to replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("not blocks"));
    const QRect source(0, 0, 2, 2);
    paintPattern(editor, source);
    dragWith(view, {0, 0}, {1, 1}, Qt::ControlModifier);
    key(view, Qt::Key_Delete);
    QVERIFY(allCleared(editor.state, source));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("not blocks"));
    // A clipboard without blocks gives no stamp.
    key(view, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!view.stampFloating());
    // One undo brings the blocks back, which also shows that the refused paste before it added no
    // step of its own.
    pressUndo(editor.main);
    QVERIFY(holdsPattern(editor.state.doc, source));
    QVERIFY(viewIsCurrent(editor));
}

void TestMapSelection::pasteReachesASecondEditorThroughTheClipboard() {
    Editor first(40, 30);
    // The second editor has its own document and a different map size, so the clipboard is the one
    // way the blocks can reach it.
    Editor second(20, 20);
    first.setUp().ToolMode = qx::tool::Icons;
    second.setUp().ToolMode = qx::tool::Icons;
    const QRect source(4, 4, 3, 3);
    paintPattern(first, source);
    dragWith(first.view(), {4, 4}, {6, 6}, Qt::ControlModifier);
    key(first.view(), Qt::Key_C, Qt::ControlModifier);
    pasteAt(second.view(), {1, 2});
    QVERIFY(holdsPattern(second.state.doc, QRect(1, 2, 3, 3)));
    QVERIFY(second.main.document().canUndo());
    // Copying leaves no undo step in the first editor; the step belongs to the document that was
    // pasted into.
    QVERIFY(!first.main.document().canUndo());
    QVERIFY(viewIsCurrent(second));
}

void TestMapSelection::pasteIsClippedAtTheMapsEdge() {
    Editor editor(12, 8);
    frmMapEdit& view = editor.view();
    editor.setUp().ToolMode = qx::tool::Icons;
    const QRect source(0, 0, 4, 4);
    paintPattern(editor, source);
    dragWith(view, {0, 0}, {3, 3}, Qt::ControlModifier);
    key(view, Qt::Key_C, Qt::ControlModifier);
    // The 4 x 4 stamp at (10, 6) would cover columns 10 to 13 and rows 6 to 9. The map ends at
    // column 11 and row 7, so the stamp's top left quarter is what remains.
    pasteAt(view, {10, 6});
    // Only the 2 x 2 blocks that land in the 12 x 8 map are written.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            QCOMPARE(editor.state.doc.block(10 + x, 6 + y), patterned(x, y));
    QVERIFY(viewIsCurrent(editor));
}

void TestMapSelection::shiftDragFillsTheRectangle() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    // The current item is the icon that the fill writes.
    editor.setUp().CurrentItem = 24;
    dragWith(view, {6, 5}, {2, 2}, Qt::ShiftModifier);
    // From (6, 5) to (2, 2), both ends included, there are 5 columns and 4 rows, 20 blocks. The
    // count over the whole map together with the loop below proves that exactly this rectangle was
    // filled.
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 5 * 4);
    for (int y = 2; y <= 5; ++y)
        for (int x = 2; x <= 6; ++x)
            QCOMPARE(int{editor.state.doc.IconMap(x, y)}, 24);
    // The rectangle drawn during the drag is an overlay on the picture and must be gone once the
    // button is released.
    QVERIFY(view.picMap->overlays().empty());
    QVERIFY(viewIsCurrent(editor));
    pressUndo(editor.main);
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 0);
    QVERIFY(!editor.main.document().canUndo());
    QVERIFY(viewIsCurrent(editor));
}

void TestMapSelection::ctrlShiftClickFloodFills() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    // A wall across the map splits it in two.
    for (int y = 0; y < 30; ++y)
        editor.setUp().doc.block(10, y).icon = 5;
    view.refresh();
    editor.setUp().CurrentItem = 24;
    clickWith(view, {3, 3}, ControlShift);
    // The wall stands in column 10, so the area around (3, 3) is columns 0 to 9 over 30 rows, 300
    // blocks. A larger count would mean that the fill had replaced or crossed the wall.
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 10 * 30);
    QCOMPARE(int{editor.state.doc.IconMap(11, 0)}, 0);
    QVERIFY(viewIsCurrent(editor));
    pressUndo(editor.main);
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 0);
    QVERIFY(!editor.main.document().canUndo());
    QVERIFY(viewIsCurrent(editor));
}

void TestMapSelection::modifiersShowWhatTheyWillDo() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    // The function tool, whose description is a text of its own.
    toolselection::selectItem(editor.main.document(), qx::Tool::Functions, 1);
    QLabel* description = editor.main.lblFuncDesc;
    // Kept so that each hint can be shown to give way to the tool's own text again.
    const QString normal = description->text();
    const struct {
        Qt::KeyboardModifiers held;
        const char* hint;
    } cases[] = {{Qt::ControlModifier, "Select blocks"},
                 {Qt::ShiftModifier, "Fill a rectangle"},
                 {ControlShift, "Fill the area"}};
    for (const auto& c : cases) {
        // A move with no button held is enough to show the hint. The second move without modifiers
        // must restore the normal text before the next case starts.
        mouseWith(view, QEvent::MouseMove, blockCentre(1, 1), Qt::NoButton, Qt::NoButton, c.held);
        QCOMPARE(description->text(), QString::fromLatin1(c.hint));
        mouseWith(view, QEvent::MouseMove, blockCentre(1, 1), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
        QCOMPARE(description->text(), normal);
    }
    // The same hints must follow from key events alone, with the pointer at rest over the map.
    QTest::keyPress(view.picMap, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(description->text(), QStringLiteral("Select blocks"));
    QTest::keyPress(view.picMap, Qt::Key_Shift, ControlShift);
    QCOMPARE(description->text(), QStringLiteral("Fill the area"));
    QTest::keyRelease(view.picMap, Qt::Key_Shift, Qt::NoModifier);
    QTest::keyRelease(view.picMap, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(description->text(), normal);

    dragWith(view, {0, 0}, {1, 1}, Qt::ControlModifier);
    key(view, Qt::Key_C, Qt::ControlModifier);
    key(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(description->text(), QStringLiteral("Click to place the copied blocks"));
    // With a stamp floating, Escape puts the stamp away, and the description returns to the tool's
    // text.
    key(view, Qt::Key_Escape);
    QVERIFY(!view.stampFloating());
    QCOMPARE(description->text(), normal);
}

void TestMapSelection::nothingChangesWhileAPathIsOpen() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    const QRect source(1, 1, 3, 3);
    paintPattern(editor, source);
    dragWith(view, {1, 1}, {3, 3}, Qt::ControlModifier);
    // Leaves blocks on the clipboard, so that the Ctrl+V pressed later has something to paste and
    // is stopped by the open path alone.
    key(view, Qt::Key_C, Qt::ControlModifier);

    toolselection::selectItem(editor.main.document(), qx::Tool::Sprites,
                              1); // a Platform: it takes a path
    // The scripted answer for the message box that comes up when the sprite is placed. It has to
    // be set before the click.
    editor.prompter.answers = {MessageAnswer::Ok};
    click(view, 8, 8);
    QVERIFY(editor.state.placingPath());
    QVERIFY(!view.selection().has_value());
    // A full copy, not a reference, since it is compared with the document after the keys have
    // been pressed.
    const qx::MapDocument before = editor.state.doc;
    // The message count is compared afterwards: the keys must be ignored without a message box,
    // not refused with one.
    const std::size_t asked = editor.prompter.messages.size();
    for (const auto& [k, modifiers] :
         std::vector<std::pair<int, Qt::KeyboardModifiers>>{{Qt::Key_C, Qt::ControlModifier},
                                                            {Qt::Key_X, Qt::ControlModifier},
                                                            {Qt::Key_Delete, Qt::NoModifier},
                                                            {Qt::Key_V, Qt::ControlModifier},
                                                            {Qt::Key_Escape, Qt::NoModifier}})
        key(view, k, modifiers);
    QVERIFY(!view.stampFloating());
    QVERIFY(editor.state.doc.blocks == before.blocks);
    QVERIFY(editor.state.doc.SpriteTemplates == before.SpriteTemplates);
    QCOMPARE(editor.prompter.messages.size(), asked);
    QVERIFY(editor.state.placingPath());
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Click on next node for this sprite"));
    // Ctrl over the map would otherwise show the selection hint. While a path is open its own
    // instruction stays.
    mouseWith(view, QEvent::MouseMove, blockCentre(2, 2), Qt::NoButton, Qt::NoButton,
              Qt::ControlModifier);
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Click on next node for this sprite"));
}

// The keys that act on the selection reach it from anywhere in the main window, as the zoom
// and undo keys do, not only from the map view.
void TestMapSelection::selectionKeysWorkAfterAPaletteClick() {
    const QRect source(1, 1, 3, 2);
    // `copyFirst` and `pasteFirst` prepare the case; the last four fields are what must hold after
    // the key. With Ctrl+V, `copied` is true because of the preparing copy. Delete and Ctrl+X
    // clear the blocks but keep the selection, and Escape removes one thing at a time: the stamp
    // if there is one, otherwise the selection.
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool copyFirst;
        bool pasteFirst;
        bool copied;
        bool cleared;
        bool selected;
        bool stamp;
    } cases[] = {
        {"Delete", Qt::Key_Delete, Qt::NoModifier, false, false, false, true, true, false},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, false, false, true, false, true, false},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, false, false, true, true, true, false},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, true, false, true, false, true, true},
        {"Escape drops the selection", Qt::Key_Escape, Qt::NoModifier, false, false, false, false,
         false, false},
        {"Escape drops the stamp first", Qt::Key_Escape, Qt::NoModifier, true, true, true, false,
         true, false},
    };
    for (const auto& c : cases) {
        // A fresh editor for each row, so the selection and stamp of one case cannot decide the
        // next.
        Editor editor(40, 30);
        frmMapEdit& view = editor.view();
        editor.main.resize(900, 700);
        QVERIFY(showActive(editor.main));
        editor.setUp().ToolMode = qx::tool::Icons;
        paintPattern(editor, source);
        // The clipboard survives from row to row. Without this reset, blocks copied by an earlier
        // row would make `copied` true for a key that copies nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("not blocks"));
        dragWith(view, {1, 1}, {3, 2}, Qt::ControlModifier);
        if (c.copyFirst)
            key(view, Qt::Key_C, Qt::ControlModifier);
        if (c.pasteFirst) {
            key(view, Qt::Key_V, Qt::ControlModifier);
            QVERIFY(view.stampFloating());
        }
        // Makes sure that the focus has left the view, since otherwise the key below would reach
        // it directly and prove nothing about the rest of the window.
        QVERIFY2(clickBlockPalette(editor), c.what);

        pressInWindow(editor.main, c.key, c.modifiers);

        QVERIFY2(clipboardHoldsBlocks() == c.copied, c.what);
        // The two checks are complementary: an area cleared only in part is neither wholly cleared
        // nor still the pattern, so it fails in either kind of case.
        QVERIFY2(allCleared(editor.state, source) == c.cleared, c.what);
        QVERIFY2(holdsPattern(editor.state.doc, source) == !c.cleared, c.what);
        QVERIFY2(view.selection().has_value() == c.selected, c.what);
        QVERIFY2(view.stampFloating() == c.stamp, c.what);
        QVERIFY2(viewIsCurrent(editor), c.what);
    }
}

// A text box with the focus edits its own text with Ctrl+C, X, V and Delete; the
// selection on the map stays as it was.
void TestMapSelection::aFocusedTextBoxKeepsItsEditingKeys() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    editor.main.resize(900, 700);
    QVERIFY(showActive(editor.main));
    const QRect source(1, 1, 3, 2);
    editor.setUp().ToolMode = qx::tool::Icons;
    paintPattern(editor, source);
    dragWith(view, {1, 1}, {3, 2}, Qt::ControlModifier);
    // Puts blocks on the clipboard, so the text box's own cut has to replace them before its paste
    // can work.
    key(view, Qt::Key_C, Qt::ControlModifier);
    editor.setUp().CurrentFunctionCode = qx::FunctionCode{48, 1, 2};
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 23;
    // The tool, item and function code are set before the dialog is opened for them.
    editor.main.showParameters(23, qx::tool::Functions);
    QVERIFY(editor.main.parametersDialog());
    auto* field =
        editor.main.parametersDialog()->findChild<QLineEdit*>(QStringLiteral("txtParams0"));
    // findChild returns null if no such field exists, so this guards the calls that follow.
    QVERIFY(field);
    field->setFocus();
    QVERIFY(field->hasFocus());
    field->setText(QStringLiteral("12"));
    field->selectAll();
    // The main window acts on the same keys. If it took them first, the map's selection would be
    // cut and the field would keep its text.
    pressInWindow(editor.main, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    pressInWindow(editor.main, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("12"));
    QVERIFY(!view.stampFloating());
    field->selectAll();
    pressInWindow(editor.main, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    // A copy made from the map would have put blocks on the clipboard, so their absence shows that
    // the field handled the key.
    QVERIFY(!clipboardHoldsBlocks());
    // With no selection and the cursor at the start, Delete removes the character after it,
    // turning "12" into "2".
    field->setCursorPosition(0);
    pressInWindow(editor.main, Qt::Key_Delete);
    QCOMPARE(field->text(), QStringLiteral("2"));
    QVERIFY(holdsPattern(editor.state.doc, source));
    QVERIFY(view.selection().has_value());
    QVERIFY(!editor.main.document().canUndo());
}

// Blocks on the clipboard that cannot be read are refused with the reader's reason, in a
// message box.
void TestMapSelection::anUnreadableClipboardSaysWhy() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    editor.setUp().ToolMode = qx::tool::Icons;
    auto* data = new QMimeData;
    // The data is offered under the block format, so the editor tries to read it, unlike plain
    // text, which is not taken for blocks at all. The 11 is the length of the text without its
    // terminating zero.
    data->setData(QString::fromLatin1(qx::BlockRegion::MimeType), QByteArray("QXBR broken", 11));
    QGuiApplication::clipboard()->setMimeData(data);
    key(view, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!view.stampFloating());
    QCOMPARE(editor.prompter.messages.size(), std::size_t{1});
    // Only the fixed beginning is compared; the reader's reason follows it and may be worded
    // freely.
    QVERIFY2(editor.prompter.lastMessage().startsWith(
                 QStringLiteral("The copied blocks cannot be pasted: ")),
             qPrintable(editor.prompter.lastMessage()));
    QCOMPARE(editor.prompter.messages.back().buttons, MessageButtons::Ok);
    QVERIFY(!editor.main.document().canUndo());
}

// Ctrl and Shift held over the map view show their hint, and its end on release, while
// another window of the editor has the keyboard focus.
void TestMapSelection::modifierHintsFollowTheWholeWindow() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    editor.main.resize(900, 700);
    QVERIFY(showActive(editor.main));
    toolselection::selectItem(editor.main.document(), qx::Tool::Functions, 1);
    QLabel* description = editor.main.lblFuncDesc;
    const QString normal = description->text();
    QVERIFY(clickBlockPalette(editor));
    // The palette click picks an item there, so the function tool is chosen again to bring back
    // the description that the hints are compared with.
    toolselection::selectItem(editor.main.document(), qx::Tool::Functions, 1);
    QCOMPARE(description->text(), normal);
    QWindow* window = editor.main.windowHandle();
    const QPoint overView = view.picMap->mapTo(&editor.main, blockCentre(2, 2).toPoint());
    // The move goes through the window so that Qt updates which widget is under the pointer, the
    // state that underMouse() reports.
    QTest::mouseMove(window, overView);
    QVERIFY(view.picMap->underMouse());

    // The press goes to the window and on to the focused palette, not to the map picture, yet the
    // hint must appear.
    QTest::keyPress(window, Qt::Key_Control);
    QCOMPARE(description->text(), QStringLiteral("Select blocks"));
    QTest::keyPress(window, Qt::Key_Shift, Qt::ControlModifier);
    QCOMPARE(description->text(), QStringLiteral("Fill the area"));
    // Ctrl let go while Shift stays down (QTest would release both).
    QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, ControlShift);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &controlUp);
    QCOMPARE(description->text(), QStringLiteral("Fill a rectangle"));
    QTest::keyRelease(window, Qt::Key_Shift);
    QCOMPARE(description->text(), normal);

    // Away from the view the keys show nothing.
    const QPoint overPalette = editor.main.blocks().mapTo(&editor.main, QPoint(70, 20));
    QTest::mouseMove(window, overPalette);
    // Confirms that the pointer has left the map, without which the unchanged text below would
    // mean nothing.
    QVERIFY(!view.picMap->underMouse());
    QTest::keyPress(window, Qt::Key_Control);
    QCOMPARE(description->text(), normal);
    QTest::keyRelease(window, Qt::Key_Control);
    QCOMPARE(description->text(), normal);
}

// Ctrl+A selects every block of the map, from the view and from the rest of the window;
// Delete then clears them all as one step.
void TestMapSelection::ctrlASelectsTheWholeMap() {
    // The first pass leaves the focus as the map click set it, and the second moves it to the
    // block palette before the keys are pressed.
    for (const bool fromPalette : {false, true}) {
        Editor editor(40, 30);
        frmMapEdit& view = editor.view();
        editor.main.resize(900, 700);
        QVERIFY(showActive(editor.main));
        editor.setUp().ToolMode = qx::tool::Shapes;
        paintPattern(editor, QRect(0, 0, 40, 30));
        clickWith(view, {2, 2}, Qt::ControlModifier);
        if (fromPalette)
            QVERIFY(clickBlockPalette(editor));
        pressInWindow(editor.main, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(view.selection().has_value());
        // The right and bottom ends are exclusive, so they equal the map's width and height. This
        // replaces whatever the Ctrl click had left selected.
        QCOMPARE(*view.selection(), (qx::BlockRect{0, 0, 40, 30}));
        QVERIFY(!editor.main.document().canUndo());
        QVERIFY(viewIsCurrent(editor));

        pressInWindow(editor.main, Qt::Key_Delete);
        QVERIFY(allCleared(editor.state, QRect(0, 0, 40, 30)));
        // A single undo has to restore all 1200 blocks, and no further step may remain.
        pressUndo(editor.main);
        QVERIFY(holdsPattern(editor.state.doc, QRect(0, 0, 40, 30)));
        QVERIFY(!editor.main.document().canUndo());
    }
}

void TestMapSelection::ctrlAIsNotTakenFromATextBoxNorTheSpriteTool() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    editor.main.resize(900, 700);
    QVERIFY(showActive(editor.main));
    editor.setUp().CurrentFunctionCode = qx::FunctionCode{48, 1, 2};
    editor.setUp().ToolMode = qx::tool::Functions;
    editor.setUp().CurrentItem = 23;
    editor.main.showParameters(23, qx::tool::Functions);
    QVERIFY(editor.main.parametersDialog());
    auto* field =
        editor.main.parametersDialog()->findChild<QLineEdit*>(QStringLiteral("txtParams0"));
    QVERIFY(field);
    field->setFocus();
    field->setText(QStringLiteral("123"));
    // Placing the cursor leaves no text selected, so the "123" found selected below comes from
    // Ctrl+A.
    field->setCursorPosition(1);
    pressInWindow(editor.main, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field->selectedText(), QStringLiteral("123"));
    QVERIFY(!view.selection().has_value());
    editor.main.parametersDialog()->close();

    // The sprite tool does not work on blocks, so Ctrl+A must leave the map without a selection
    // even with the focus in the view.
    toolselection::selectItem(editor.main.document(), qx::Tool::Sprites, 1);
    view.setFocus();
    key(view, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!view.selection().has_value());
    // A path being placed keeps the map from selection as the sprite tool does.
    editor.prompter.answers = {MessageAnswer::Ok};
    click(view, 8, 8);
    QVERIFY(editor.state.placingPath());
    key(view, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!view.selection().has_value());
    QVERIFY(viewIsCurrent(editor));
}

// Ctrl+Shift+V puts the copied blocks back on the blocks they were copied from, wherever
// the pointer is and whatever the map holds there now, as one step.
void TestMapSelection::pasteInPlacePutsTheBlocksBack() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    editor.main.resize(900, 700);
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    const QRect source(5, 3, 4, 3);
    paintPattern(editor, source);
    dragWith(view, {5, 3}, {8, 5}, Qt::ControlModifier);
    key(view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A normal copy also offers the form that records where the blocks came from, which pasting in
    // place depends on.
    QVERIFY(data && data->hasFormat(QString::fromLatin1(qx::BlockRegion::MimeTypeWithSource)));
    key(view, Qt::Key_Delete);
    QVERIFY(allCleared(editor.state, source));
    editor.setUp().CurrentItem = 77;
    // Block (6, 4) is (1, 1) within the region, so the paste must turn icon 77 there back into 10
    // + 1 + 7 = 18.
    click(view, 6, 4); // a later change among the copied blocks
    QCOMPARE(int(editor.state.doc.block(6, 4).icon), 77);
    // The undo must return to this state, with the cleared area and icon 77, and not to the
    // original pattern.
    const qx::MapDocument changed = editor.state.doc;
    // The pointer rests well away from the source, so a paste that followed the pointer would land
    // elsewhere.
    move(view, blockCentre(12, 10), Qt::NoButton);
    QVERIFY(clickBlockPalette(editor));

    pressInWindow(editor.main, Qt::Key_V, ControlShift);
    QVERIFY(!view.stampFloating());
    QVERIFY(holdsPattern(editor.state.doc, source));
    // Icon 10 occurs once in a 4 x 3 pattern. A second one would mean that a copy had also been
    // placed somewhere else.
    QCOMPARE(blocksWithIcon(editor.state.doc, patterned(0, 0).icon), 1);
    QVERIFY(viewIsCurrent(editor));

    pressUndo(editor.main);
    QVERIFY(editor.state.doc.blocks == changed.blocks);
    QVERIFY(viewIsCurrent(editor));
    pressRedo(editor.main);
    QVERIFY(holdsPattern(editor.state.doc, source));
}

// Copied from a larger map, the blocks that would lie past this map's edge are left out.
void TestMapSelection::pasteInPlaceLeavesOutWhatFallsOffTheMap() {
    Editor first(40, 30);
    // The copied area covers columns 36 to 39 and rows 26 to 29. This map ends at column 37 and
    // row 27, so 2 x 2 blocks fit.
    Editor second(38, 28);
    first.setUp().ToolMode = qx::tool::Icons;
    second.setUp().ToolMode = qx::tool::Icons;
    const QRect source(36, 26, 4, 4);
    paintPattern(first, source);
    first.scrollTo(first.view().HScroll->maximum(), first.view().VScroll->maximum());
    const QPoint scrolled(first.view().HScroll->value(), first.view().VScroll->value());
    // dragWith counts blocks from the corner of the visible part, so the scroll position is
    // subtracted from the map coordinates. The selection checked next is in map coordinates again.
    dragWith(first.view(), QPoint(36, 26) - scrolled, QPoint(39, 29) - scrolled,
             Qt::ControlModifier);
    QCOMPARE(*first.view().selection(), (qx::BlockRect{36, 26, 40, 30}));
    key(first.view(), Qt::Key_C, Qt::ControlModifier);

    key(second.view(), Qt::Key_V, ControlShift);
    QVERIFY(holdsPattern(second.state.doc, QRect(36, 26, 2, 2)));
    // The view took its keys without a shown window, but the undo shortcut needs an active one.
    QVERIFY(showActive(second.main));
    pressUndo(second.main);
    QVERIFY(!second.main.document().canUndo());
    QVERIFY(viewIsCurrent(second));
}

// Blocks copied by an editor that did not keep their source float under the pointer, as
// with Ctrl+V. With the sprite tool nothing floats.
void TestMapSelection::pasteInPlaceWithoutTheSourceFloatsAsCtrlV() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    editor.setUp().ToolMode = qx::tool::Icons;
    const QRect source(1, 1, 3, 2);
    paintPattern(editor, source);
    // The region is taken from the document directly, without a selection, and only the form
    // without the source goes onto the clipboard.
    putWithoutSource(qx::BlockRegion::copy(editor.state.doc, {1, 1, 4, 3}));

    key(view, Qt::Key_V, ControlShift);
    QVERIFY(view.stampFloating());
    // A floating stamp has not changed the map yet, so there is nothing to undo until the click
    // places it.
    QVERIFY(!editor.main.document().canUndo());
    move(view, blockCentre(9, 6), Qt::NoButton);
    click(view, 9, 6);
    QVERIFY(!view.stampFloating());
    QVERIFY(holdsPattern(editor.state.doc, QRect(9, 6, 3, 2)));

    toolselection::selectItem(editor.main.document(), qx::Tool::Sprites, 1);
    // The clipboard still holds the same blocks, so it is the tool alone that keeps the stamp from
    // appearing.
    key(view, Qt::Key_V, ControlShift);
    QVERIFY(!view.stampFloating());
}

// Copy and paste through the clipboard: a teleport into the copied region and a Create
// sprite of a copied template lead into the pasted copy; a teleport out of it stays. The
// clipboard holds the form without the source, too.
void TestMapSelection::pasteMovesTheReferencesInsideTheRegion() {
    Editor editor(40, 30);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    {
        qx::Qxrked& s = editor.setUp();
        s.ToolMode = qx::tool::Icons;
        s.doc.block(1, 1) = qx::Block{1, 0, 16 + 5, 3, 2};   // absolute teleport to (3, 2)
        s.doc.block(2, 1) = qx::Block{2, 0, 16 + 5, 30, 20}; // absolute teleport outside
        s.doc.block(1, 2) = qx::Block{3, 0, 112, 14, 1};     // create sprite 1, copied
        qx::SpriteRecord outside;
        outside.Kind = 1;
        outside.X = 16 * 20;
        outside.Y = 16 * 20;
        qx::SpriteRecord inside = outside;
        inside.X = 16 * 3;
        inside.Y = 16 * 1;
        // The order gives the numbers: the outside template becomes 0 and the inside one 1, which
        // the Create sprite block above names. The inside one stands at pixel (48, 16), block (3,
        // 1), within the copied columns 1 to 3 and rows 1 to 2.
        s.doc.SpriteTemplates.append(outside);
        s.doc.SpriteTemplates.append(inside);
    }
    view.refresh();
    dragWith(view, {1, 1}, {3, 2}, Qt::ControlModifier);
    key(view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasFormat(QString::fromLatin1(qx::BlockRegion::MimeTypeWithSource)));
    QVERIFY(clipboardHoldsBlocks());
    pasteAt(view, {6, 5});
    // A reference, so the checks after the second paste also see the current document.
    const qx::MapDocument& doc = editor.state.doc;
    // The copied region contained one template, and the paste appends its copy as number 2.
    QCOMPARE(doc.SpriteTemplates.size(), std::size_t{3});
    // The paste moves the region from (1, 1) to (6, 5), by 5 columns and 4 rows, so the target (3,
    // 2) becomes (8, 6).
    QCOMPARE(doc.block(6, 5), (qx::Block{1, 0, 16 + 5, 8, 6}));
    QCOMPARE(doc.block(7, 5), (qx::Block{2, 0, 16 + 5, 30, 20}));
    // The Create sprite block now names template 2, the pasted copy, instead of 1.
    QCOMPARE(doc.block(6, 6), (qx::Block{3, 0, 112, 14, 2}));
    // The source keeps its own target; only the pasted copy is redirected.
    QCOMPARE(doc.block(1, 1), (qx::Block{1, 0, 16 + 5, 3, 2}));

    // An older editor's clipboard holds only the form without the source: it is pasted,
    // and its references stay as they were.
    const std::vector<std::uint8_t> old =
        qx::BlockRegion::copy(doc, qx::BlockRect{1, 1, 4, 3}).serialise();
    auto* older = new QMimeData;
    older->setData(
        QString::fromLatin1(qx::BlockRegion::MimeType),
        QByteArray(reinterpret_cast<const char*>(old.data()), static_cast<qsizetype>(old.size())));
    QGuiApplication::clipboard()->setMimeData(older);
    pasteAt(view, {10, 10});
    // The blocks land at their new places, yet the target is still (3, 2) and the template still
    // 1. Without the source position there is no distance to move them by.
    QCOMPARE(doc.block(10, 10), (qx::Block{1, 0, 16 + 5, 3, 2}));
    QCOMPARE(doc.block(10, 11), (qx::Block{3, 0, 112, 14, 1}));
}

// Supplies main() with an application object and runs the slots. The .moc file is included after
// it because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestMapSelection)
#include "tst_mapselection.moc"
