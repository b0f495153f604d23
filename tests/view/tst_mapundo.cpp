/*
 * Drives the map editor with simulated mouse and key input and checks that undo and redo bring
 * back the map, the dirty flags, the picture in the view and the state of a sprite path that is
 * being placed. A test builds an Editor, paints or places something, moves through the document's
 * history and compares the outcome with a copy, a count or a full repaint. Some tests undo by key
 * through the main window, others call the document directly. Prompter answers and file names are
 * queued before the click or command that asks for them.
 */
#include "document/dirtyflags.h"
#include "editor/editordocument.h"
#include "palettes/frmblocks.h"
#include "palettes/frmfunctions.h"
#include "palettes/frmshapes.h"
#include "palettes/frmsprites.h"
#include "palettes/toolselection.h"
#include "support/keyboardfocus.h"
#include "support/spritewithpath.h"
#include "view/mapviewfixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace viewtest;

namespace {

// Not the plain opposite of editorLocked: here the frames of four palettes and three menus have to
// be enabled, while editorLocked looks at the frame of the block palette and the same menus. With
// that frame disabled and the File menu still enabled both return false, so a test has to ask for
// the state it expects and not negate the other one.
bool editorUnlocked(frmMain& main) {
    const QWidget* palettes[] = {&main.blocks(), &main.shapes(), &main.functions(),
                                 &main.sprites()};
    const bool palettes_ =
        std::all_of(std::begin(palettes), std::end(palettes),
                    [&](const QWidget* p) { return main.frameOf(p)->isEnabled(); });
    return palettes_ && main.mnuFile->menuAction()->isEnabled() &&
           main.mnuView->menuAction()->isEnabled() && main.mnuOptions->menuAction()->isEnabled();
}

bool editorLocked(frmMain& main) {
    return !main.frameOf(&main.blocks())->isEnabled() && !main.mnuFile->menuAction()->isEnabled() &&
           !main.mnuView->menuAction()->isEnabled() && !main.mnuOptions->menuAction()->isEnabled();
}

// The key goes to the main window and not to a document method, so the shortcut itself is tested
// too. Qt matches shortcuts against the active window, which is why callers run showActive first.
void pressUndo(frmMain& main) {
    QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);
}
void pressRedo(frmMain& main) {
    QTest::keyClick(&main, Qt::Key_Y, Qt::ControlModifier);
}

// The view's picture is what a full repaint draws: the view showed every change.
bool viewIsCurrent(Editor& editor) {
    // Read before the full repaint, so that nothing the repaint draws can get into the picture it
    // is compared with.
    const QImage shown = editor.image();
    return shown == editor.fullRepaint();
}

// Counts over the whole map and not just the part in view, so a block painted in a wrong place
// counts too.
int blocksWithIcon(const qx::MapDocument& doc, int icon) {
    return static_cast<int>(std::count_if(doc.blocks.begin(), doc.blocks.end(),
                                          [icon](const qx::Block& b) { return b.icon == icon; }));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. They share no fields and each
// makes its own Editor, so a slot can be moved or run alone.
class TestMapUndo : public QObject {
    Q_OBJECT

private slots:
    void dragOf40BlocksIsOneStep();
    void undoDuringADragEndsTheStroke();
    void pathIsTakenBackNodeByNodeThenTheTemplate();
    void redoOfAPathTakesUpTheSpriteToolAndTheView();
    void aStalePathEndsAndUnlocks();
    void undoToTheSavePointLeavesNothingToAsk();
    void failedSaveLeavesTheHistoryAlone();
    void textFieldKeepsItsOwnUndo();
    void strokeUndoneInTheSpriteLayerShowsTheTemplatesOverIt();
};

// The mouse visits nine blocks of row 3, columns 0, 4, 9 and so on up to 39, yet 40 blocks must
// carry the icon: a stroke also fills the blocks between two mouse positions. From press to
// release it is one history step, so a single undo takes back all 40.
void TestMapUndo::dragOf40BlocksIsOneStep() {
    Editor editor(100, 100, QSize(800, 300));
    // The drag runs to column 39, so with 41 columns in view it never has to leave the picture.
    QVERIFY(editor.state.ViewWidth >= 41);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    editor.setUp().CurrentItem = 24;
    const qx::MapDocument before = editor.state.doc;

    press(view, blockCentre(0, 3), Qt::LeftButton);
    for (int x = 4; x <= 39; x += 5)
        move(view, blockCentre(x, 3), Qt::LeftButton);
    move(view, blockCentre(39, 3), Qt::LeftButton);
    release(view, blockCentre(39, 3), Qt::LeftButton);
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 40);
    const qx::MapDocument painted = editor.state.doc;
    QCOMPARE(editor.main.document().history().stepCount(), std::size_t{1});
    // Compared for equality and not as a bit test: painting icons must set this flag and no other.
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::IconMap);

    pressUndo(editor.main);
    QVERIFY(editor.state.doc.blocks == before.blocks);
    // The untouched new map is the clean point, so going back to it clears the flag that the
    // stroke set.
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
    QVERIFY(viewIsCurrent(editor));

    pressRedo(editor.main);
    QVERIFY(editor.state.doc.blocks == painted.blocks);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::IconMap);
    QVERIFY(viewIsCurrent(editor));
    // Ctrl+Shift+Z redoes too.
    pressUndo(editor.main);
    QTest::keyClick(&editor.main, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(editor.state.doc.blocks == painted.blocks);
}

// The undo arrives while the button is still down. It has to end the stroke and take back what was
// painted so far, and the events that still follow from the same drag must neither paint nor add a
// step.
void TestMapUndo::undoDuringADragEndsTheStroke() {
    Editor editor(30, 20);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    editor.setUp().CurrentItem = 24;

    press(view, blockCentre(1, 1), Qt::LeftButton);
    move(view, blockCentre(5, 1), Qt::LeftButton);
    QVERIFY(view.strokeInProgress());
    pressUndo(editor.main);
    QVERIFY(!view.strokeInProgress());
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 0);
    // The rest of the drag paints nothing until the next press.
    move(view, blockCentre(8, 1), Qt::LeftButton);
    release(view, blockCentre(8, 1), Qt::LeftButton);
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 0);
    // Had the late move or release stored the ended stroke as a step, there would be something to
    // undo here.
    QVERIFY(!editor.main.document().canUndo());
    QVERIFY(viewIsCurrent(editor));
}

// The placement makes four history steps, the template and its three nodes. Undo lowers the node
// count from 3 to 2, 1 and 0 while EditingTemplate stays 0 and the editor stays locked; the fourth
// undo removes the template, sets EditingTemplate to -1 and unlocks. Four redos lead back to the
// finished path.
void TestMapUndo::pathIsTakenBackNodeByNodeThenTheTemplate() {
    Editor editor(30, 20);
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    toolselection::selectItem(editor.main.document(), qx::Tool::Sprites, 1); // a Platform
    // One answer for each click: Ok for the new template, No after the first and second node to
    // keep the path open, Yes after the third to complete it.
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::No,
                               MessageAnswer::Yes};
    click(view, 3, 7);
    click(view, 10, 7);
    click(view, 10, 2);
    click(view, 5, 2);
    QCOMPARE(editor.state.EditingTemplate, -1);
    const qx::test::SpriteWithPath placed = qx::test::spriteAt(editor.state.doc.SpriteTemplates, 0);
    QCOMPARE(placed.path.size(), std::size_t{3});
    const std::size_t asked = editor.prompter.messages.size();

    // The node that completed the path: the path is open again, and the editor locked.
    pressUndo(editor.main);
    QCOMPARE(editor.state.EditingTemplate, 0);
    QCOMPARE(editor.state.doc.SpriteTemplates.nodes(0).size(), std::size_t{2});
    QVERIFY(editorLocked(editor.main));
    QCOMPARE(editor.main.lblFuncDesc->text(), QStringLiteral("Click on next node for this sprite"));
    QVERIFY(viewIsCurrent(editor));
    // The menus are locked, but the keys still work.
    pressUndo(editor.main);
    QCOMPARE(editor.state.doc.SpriteTemplates.nodes(0).size(), std::size_t{1});
    pressUndo(editor.main);
    // A template without nodes still counts as being placed, so it stays in the list and keeps the
    // editor locked until one more undo removes it.
    QVERIFY(editor.state.doc.SpriteTemplates.nodes(0).empty());
    QCOMPARE(editor.state.EditingTemplate, 0);
    QVERIFY(editorLocked(editor.main));
    // The template itself: the placement ends as completing it does.
    pressUndo(editor.main);
    QVERIFY(editor.state.doc.SpriteTemplates.empty());
    QCOMPARE(editor.state.EditingTemplate, -1);
    QVERIFY(editorUnlocked(editor.main));
    QCOMPARE(editor.main.lblFuncDesc->text(),
             QStringLiteral("Click to create new sprite template"));
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
    QVERIFY(viewIsCurrent(editor));

    pressRedo(editor.main);
    QCOMPARE(editor.state.EditingTemplate, 0);
    QVERIFY(editorLocked(editor.main));
    // The first redo brought back the template alone; these three add its nodes, and the last of
    // them completes the path and unlocks the editor.
    for (int i = 0; i < 3; ++i)
        pressRedo(editor.main);
    QCOMPARE(editor.state.EditingTemplate, -1);
    QVERIFY(editorUnlocked(editor.main));
    const qx::test::SpriteWithPath redone = qx::test::spriteAt(editor.state.doc.SpriteTemplates, 0);
    QVERIFY(redone.path == placed.path);
    QCOMPARE(redone.record.Kind, placed.record.Kind);
    QVERIFY(viewIsCurrent(editor));
    // Undo and redo ask nothing.
    QCOMPARE(editor.prompter.messages.size(), asked);
}

// Undo removes the template, then the tool is changed and the map window closed. A redo that only
// restored the data would leave the editor locked with no way to finish the path, so it must also
// select the sprite tool and show the window.
void TestMapUndo::redoOfAPathTakesUpTheSpriteToolAndTheView() {
    Editor editor(30, 20);
    frmMapEdit& view = editor.view();
    toolselection::selectItem(editor.main.document(), qx::Tool::Sprites, 1);
    editor.prompter.answers = {MessageAnswer::Ok};
    click(view, 3, 7);
    editor.main.document().undo();
    // If this tool stayed current after the redo, the click at (6, 7) would paint icon 24; the
    // count of 0 at the end rules that out.
    toolselection::selectItem(editor.main.document(), qx::Tool::Icons, 24);
    editor.frame()->close();
    QVERIFY(editor.frame()->isHidden());

    // Only the sprite tool in the map view can finish the path that the redo opens again.
    editor.main.document().redo();
    QCOMPARE(editor.state.ToolMode, qx::tool::Sprites);
    QCOMPARE(editor.state.EditingTemplate, 0);
    QVERIFY(editorLocked(editor.main));
    QVERIFY(!editor.frame()->isHidden());
    QVERIFY(!view.isHidden());
    editor.prompter.answers = {MessageAnswer::Yes};
    click(view, 6, 7);
    QCOMPARE(editor.state.EditingTemplate, -1);
    QVERIFY(editorUnlocked(editor.main));
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 0);
}

// The path number names no template (the list was replaced under it): the click starts a
// new template, and the editor, locked for the old path, is unlocked.
void TestMapUndo::aStalePathEndsAndUnlocks() {
    Editor editor(30, 20);
    // Item 0 is complete after one click, so EditingTemplate ends at -1, whereas item 1 in the
    // tests above leaves a path open.
    toolselection::selectItem(editor.main.document(), qx::Tool::Sprites, 0);
    // The list of the new map is empty, so index 4 lies past its end.
    editor.setUp().EditingTemplate = 4;
    editor.main.EnableStuff(false);
    click(editor.view(), 3, 7);
    QCOMPARE(editor.state.doc.SpriteTemplates.size(), std::size_t{1});
    QCOMPARE(editor.state.EditingTemplate, -1);
    QVERIFY(editorUnlocked(editor.main));
}

// The save falls between two painted blocks, which puts the clean point at position 1 of the
// history. Position 2 and position 0 both differ from the file, and position 1 is clean whether it
// is reached by undo or by redo.
void TestMapUndo::undoToTheSavePointLeavesNothingToAsk() {
    Editor editor(30, 20);
    int quits = 0;
    editor.main.setQuitHandler([&quits] { ++quits; });
    frmMapEdit& view = editor.view();
    editor.setUp().ToolMode = qx::tool::Icons;
    editor.setUp().CurrentItem = 24;
    QTemporaryDir dir;
    click(view, 1, 1);
    editor.prompter.files.push_back(dir.filePath(QStringLiteral("saved.qxm")));
    editor.main.Save();
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
    click(view, 2, 1);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::IconMap);

    editor.main.document().undo();
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
    editor.main.Exit();
    QCOMPARE(quits, 1);
    QVERIFY(editor.prompter.messages.empty());

    // Past the save point the map differs from the file again.
    editor.main.document().undo();
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::IconMap);
    // Cancel stops the exit, so the number of quits stays at 1.
    editor.prompter.answers = {MessageAnswer::Cancel};
    editor.main.Exit();
    QCOMPARE(quits, 1);
    QCOMPARE(editor.prompter.messages.size(), std::size_t{1});
    editor.main.document().redo();
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

void TestMapUndo::failedSaveLeavesTheHistoryAlone() {
    Editor editor(30, 20);
    frmMapEdit& view = editor.view();
    editor.setUp().ToolMode = qx::tool::Icons;
    editor.setUp().CurrentItem = 24;
    click(view, 1, 1);
    click(view, 2, 1);
    QTemporaryDir dir;
    // The new temporary directory has no subdirectory of this name, so the file cannot be created.
    editor.prompter.files.push_back(dir.filePath(QStringLiteral("missing/x.qxm")));
    editor.main.Save();
    QVERIFY(editor.prompter.lastMessage().contains(QStringLiteral("missing")));
    const EditorDocument& document = editor.main.document();
    QCOMPARE(document.history().stepCount(), std::size_t{2});
    QCOMPARE(document.history().position(), std::size_t{2});
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::IconMap);

    // The clean point is still the new map.
    editor.main.document().undo();
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::IconMap);
    // Had the failed save moved the clean point to position 2, the map would count as changed
    // here.
    editor.main.document().undo();
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
}

void TestMapUndo::textFieldKeepsItsOwnUndo() {
    Editor editor(30, 20);
    frmMapEdit& view = editor.view();
    auto* field = new QLineEdit;
    // The workspace takes ownership of the subwindow and with it the field, so the test deletes
    // neither.
    editor.main.workspace()->addSubWindow(field)->show();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    editor.setUp().CurrentItem = 24;
    click(view, 1, 1);

    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("abc"));
    // Makes sure the field really has the focus; otherwise the next key would not show who handles
    // it.
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // The line edit undoes letters typed in a row as one step, so one key press empties it while
    // the painted block stays.
    QCOMPARE(field->text(), QString());
    QCOMPARE(editor.state.doc.block(1, 1).icon, 24);
    QVERIFY(editor.main.document().canUndo());

    // Outside the text field the same keys undo the map.
    view.picMap->setFocus();
    QTest::keyClick(view.picMap, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.state.doc.block(1, 1).icon, 0);
}

// A stroke undone while the sprite tool is current redraws its blocks, and the templates
// lying over them are drawn again on top, as a full repaint draws them.
void TestMapUndo::strokeUndoneInTheSpriteLayerShowsTheTemplatesOverIt() {
    Editor editor(40, 30, QSize(800, 400));
    frmMapEdit& view = editor.view();
    QVERIFY(showActive(editor.main));
    editor.setUp().ToolMode = qx::tool::Icons;
    editor.setUp().CurrentItem = 24;
    press(view, blockCentre(1, 2), Qt::LeftButton);
    move(view, blockCentre(12, 2), Qt::LeftButton);
    release(view, blockCentre(12, 2), Qt::LeftButton);

    // A platform whose path runs along the painted row.
    qx::SpriteRecord platform{2, 16, 32, true, 0};
    // Pixel coordinates, 16 to a block: from (16, 32), block (1, 2), the path goes along row 2 to
    // block (12, 2) and then down to row 6. It crosses all twelve painted blocks.
    const qx::PathNode path[] = {{192, 32}, {192, 96}};
    // Appended straight to the map and not through the history, so the stroke remains the step
    // that the next undo takes back.
    editor.setUp().doc.SpriteTemplates.append(platform, path);
    editor.setUp().ToolMode = qx::tool::Sprites;
    view.refresh();
    QVERIFY(viewIsCurrent(editor));

    pressUndo(editor.main);
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 0);
    QVERIFY(viewIsCurrent(editor));
    pressRedo(editor.main);
    QCOMPARE(blocksWithIcon(editor.state.doc, 24), 12);
    QVERIFY(viewIsCurrent(editor));
}

QTEST_MAIN(TestMapUndo)
#include "tst_mapundo.moc"
