#include "document/commands/removetemplatescommand.h"
#include "document/dirtyflags.h"
#include "document/edithistory.h"
#include "editor/editordocument.h"
#include "palettes/frmsprites.h"
#include "palettes/historywindow.h"
#include "palettes/toolselection.h"
#include "support/keyboardfocus.h"
#include "view/mappicture.h"
#include "view/mapviewfixture.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

using namespace viewtest;

namespace {

// A step too large for the history to keep more than two of, as a stroke over a huge map
// would be. It adds a life to the robot.
class HeavyStep : public qx::EditCommand {
public:
    void apply(qx::Qxrked& state) override { ++state.doc.RobotStats[qx::RobotStats::Lives]; }
    void revert(qx::Qxrked& state) override { --state.doc.RobotStats[qx::RobotStats::Lives]; }
    std::string_view name() const override { return "Heavy step"; }
    std::uint16_t dirtyBits() const override { return qx::dirty::RobotStatistics; }
    qx::DocumentChange change() const override {
        qx::DocumentChange c;
        c.robotStats = true;
        return c;
    }
    std::size_t cost() const override { return qx::EditHistory::DefaultCostLimit / 5 * 2; }
};

// A step that changes nothing the file records, so it sets no bit of DirtyFlags: the map
// is clean before and after it.
class StepWithoutBits : public qx::EditCommand {
public:
    void apply(qx::Qxrked&) override {}
    void revert(qx::Qxrked&) override {}
    std::string_view name() const override { return "Step without bits"; }
    std::uint16_t dirtyBits() const override { return 0; }
    qx::DocumentChange change() const override { return {}; }
    std::size_t cost() const override { return sizeof(*this); }
};

// Opens the History window as the user does, with its shortcut in the main window.
HistoryWindow& openHistory(Editor& editor) {
    QTest::keyClick(&editor.main, HistoryWindow::Shortcut.key(),
                    HistoryWindow::Shortcut.keyboardModifiers());
    return editor.main.historyWindow();
}

QStringList lines(const HistoryWindow& history) {
    QStringList texts;
    for (int row = 0; row < history.lstSteps->count(); ++row)
        texts << history.lstSteps->item(row)->text();
    return texts;
}

// The lines in bold, and the grey lines of the steps still to redo.
std::vector<int> boldLines(const HistoryWindow& history) {
    std::vector<int> rows;
    for (int row = 0; row < history.lstSteps->count(); ++row)
        if (history.lstSteps->item(row)->font().bold())
            rows.push_back(row);
    return rows;
}
std::vector<int> greyLines(const HistoryWindow& history) {
    std::vector<int> rows;
    for (int row = 0; row < history.lstSteps->count(); ++row)
        if (history.lstSteps->item(row)->data(Qt::ForegroundRole).isValid())
            rows.push_back(row);
    return rows;
}

void clickLine(HistoryWindow& history, int row) {
    QListWidget* list = history.lstSteps;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
}

// The list shows `position` as the current state: selected, bold, and every line after
// it grey.
void expectPosition(const HistoryWindow& history, int position) {
    QCOMPARE(history.lstSteps->currentRow(), position);
    QCOMPARE(boldLines(history), std::vector<int>{position});
    std::vector<int> undone;
    for (int row = position + 1; row < history.lstSteps->count(); ++row)
        undone.push_back(row);
    QCOMPARE(greyLines(history), undone);
}

void paintIcon(Editor& editor, int icon, int vx, int vy) {
    toolselection::selectItem(editor.main.document(), qx::Tool::Icons,
                              static_cast<std::uint8_t>(icon));
    click(editor.view(), vx, vy);
}

bool editorLocked(frmMain& main) {
    return !main.frameOf(&main.sprites())->isEnabled() && !main.mnuFile->menuAction()->isEnabled();
}

} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT

private slots:
    void shortcutShowsAndHidesTheWindow();
    void listFollowsEditsUndosAndASave();
    void aSaveOfACleanMapMovesTheSavedMark();
    void oldestStepsDroppedForTheBound();
    void clickGoesBackAndForthStepByStep();
    void clickEndsAStroke();
    void clicksThroughAPathKeepItTheLastTemplate();
};

// A step that sets no bit leaves the map clean; a save after it saves that state, and the
// mark goes to its line at once.
void TestHistoryWindow::aSaveOfACleanMapMovesTheSavedMark() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    HistoryWindow& history = openHistory(editor);
    editor.main.document().push(std::make_unique<StepWithoutBits>());
    editor.main.document().endStep();
    QCOMPARE(lines(history), QStringList({"(start) (saved)", "Step without bits"}));
    QCOMPARE(editor.state.doc.DirtyFlags, 0);

    QTemporaryDir dir;
    editor.prompter.files.push_back(dir.filePath(QStringLiteral("saved.qxm")));
    editor.main.Save();
    QCOMPARE(lines(history), QStringList({"(start)", "Step without bits (saved)"}));
}

void TestHistoryWindow::shortcutShowsAndHidesTheWindow() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    QMdiArea* workspace = editor.main.workspace();
    const auto framesBefore = workspace->subWindowList();
    std::vector<QRect> placesBefore;
    for (QMdiSubWindow* frame : framesBefore)
        placesBefore.push_back(frame->geometry());
    workspace->setActiveSubWindow(editor.frame());
    editor.view().picMap->setFocus();

    HistoryWindow& history = openHistory(editor);
    QMdiSubWindow* frame = editor.main.frameOf(&history);
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->windowTitle(), QStringLiteral("History"));
    // On top, at the workspace's top right, and the keyboard is still the map view's.
    QCOMPARE(frame->geometry().topRight(), QPoint(workspace->viewport()->width() - 1, 0));
    QCOMPARE(workspace->subWindowList(QMdiArea::StackingOrder).back(), frame);
    QCOMPARE(workspace->activeSubWindow(), editor.frame());
    QCOMPARE(QApplication::focusWidget(), editor.view().picMap);
    // The other windows stay where they were.
    for (qsizetype k = 0; k < framesBefore.size(); ++k)
        QCOMPARE(framesBefore[k]->geometry(), placesBefore[static_cast<std::size_t>(k)]);

    openHistory(editor);
    QVERIFY(frame->isHidden());
    // The close button hides it too, and the shortcut brings it back.
    openHistory(editor);
    QVERIFY(frame->isVisible());
    frame->close();
    QVERIFY(frame->isHidden());
    openHistory(editor);
    QVERIFY(frame->isVisible());
    QCOMPARE(editor.main.frameOf(&editor.main.historyWindow()), frame);
}

void TestHistoryWindow::listFollowsEditsUndosAndASave() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    HistoryWindow& history = openHistory(editor);
    QCOMPARE(lines(history), QStringList({"(start) (saved)"}));
    expectPosition(history, 0);

    paintIcon(editor, 24, 1, 1);
    toolselection::selectItem(editor.main.document(), qx::Tool::Shapes, 3);
    click(editor.view(), 2, 1);
    toolselection::selectItem(editor.main.document(), qx::Tool::Sprites, 0); // a Blob
    editor.prompter.answers = {MessageAnswer::Ok};
    click(editor.view(), 3, 1);
    QCOMPARE(lines(history),
             QStringList({"(start) (saved)", "Paint icons", "Paint shapes", "Place template"}));
    expectPosition(history, 3);

    QTest::keyClick(&editor.main, Qt::Key_Z, Qt::ControlModifier);
    expectPosition(history, 2);

    // The save marks the state it saved, and that mark stays where it is.
    QTemporaryDir dir;
    editor.prompter.files.push_back(dir.filePath(QStringLiteral("saved.qxm")));
    editor.main.Save();
    QCOMPARE(lines(history),
             QStringList({"(start)", "Paint icons", "Paint shapes (saved)", "Place template"}));
    QTest::keyClick(&editor.main, Qt::Key_Z, Qt::ControlModifier);
    expectPosition(history, 1);
    QCOMPARE(lines(history).at(2), QStringLiteral("Paint shapes (saved)"));

    // A new step drops the undone ones, the saved state with them.
    paintIcon(editor, 25, 4, 1);
    QCOMPARE(lines(history), QStringList({"(start)", "Paint icons", "Paint icons"}));
    expectPosition(history, 2);

    // Hidden, the window keeps up all the same.
    openHistory(editor);
    QTest::keyClick(&editor.main, Qt::Key_Z, Qt::ControlModifier);
    openHistory(editor);
    expectPosition(history, 1);

    // A map made anew starts the history again.
    editor.setUp().doc.makeNewMap(20, 20);
    reopenMap(editor.main.document());
    QCOMPARE(lines(history), QStringList({"(start) (saved)"}));
    expectPosition(history, 0);
}

void TestHistoryWindow::oldestStepsDroppedForTheBound() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    HistoryWindow& history = openHistory(editor);
    EditorDocument& document = editor.main.document();
    const std::int16_t lives = editor.state.doc.RobotStats[qx::RobotStats::Lives];
    for (int k = 0; k < 2; ++k) {
        document.push(std::make_unique<HeavyStep>());
        document.endStep();
    }
    QCOMPARE(lines(history), QStringList({"(start) (saved)", "Heavy step", "Heavy step"}));

    document.push(std::make_unique<HeavyStep>());
    document.endStep();
    QCOMPARE(document.history().stepCount(), std::size_t{2});
    // The way back to the saved map is gone with the oldest step.
    QCOMPARE(lines(history), QStringList({"(older steps dropped)", "Heavy step", "Heavy step"}));
    expectPosition(history, 2);

    // The first line is the oldest state still reachable.
    clickLine(history, 0);
    expectPosition(history, 0);
    QCOMPARE(editor.state.doc.RobotStats[qx::RobotStats::Lives] - lives, 1);
    QCOMPARE(editor.state.doc.DirtyFlags, qx::dirty::RobotStatistics);
    clickLine(history, 2);
    expectPosition(history, 2);
    QCOMPARE(editor.state.doc.RobotStats[qx::RobotStats::Lives] - lives, 3);
}

void TestHistoryWindow::clickGoesBackAndForthStepByStep() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    HistoryWindow& history = openHistory(editor);
    std::vector<qx::MapDocument> states{editor.state.doc};
    for (int k = 1; k <= 5; ++k) {
        paintIcon(editor, 20 + k, k, 2);
        states.push_back(editor.state.doc);
    }
    // Which block each undo or redo changed, in the order they came.
    std::vector<int> stepsDone;
    connect(&editor.main.document(), &EditorDocument::blocksChanged, this,
            [&](const QRect& blocks) { stepsDone.push_back(blocks.x()); });

    clickLine(history, 2);
    QCOMPARE(stepsDone, std::vector<int>({5, 4, 3}));
    QVERIFY(editor.state.doc.blocks == states[2].blocks);
    expectPosition(history, 2);
    QVERIFY(editor.image() == editor.fullRepaint());

    stepsDone.clear();
    clickLine(history, 4);
    QCOMPARE(stepsDone, std::vector<int>({3, 4}));
    QVERIFY(editor.state.doc.blocks == states[4].blocks);
    expectPosition(history, 4);

    clickLine(history, 0);
    QVERIFY(editor.state.doc.blocks == states[0].blocks);
    QCOMPARE(editor.state.doc.DirtyFlags, 0);
    QCOMPARE(lines(history).at(0), QStringLiteral("(start) (saved)"));
    clickLine(history, 5);
    QVERIFY(editor.state.doc.blocks == states[5].blocks);
    expectPosition(history, 5);
    QCOMPARE(editor.main.document().history().stepCount(), std::size_t{5});
}

void TestHistoryWindow::clickEndsAStroke() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    HistoryWindow& history = openHistory(editor);
    paintIcon(editor, 24, 1, 1);
    frmMapEdit& view = editor.view();
    press(view, blockCentre(3, 3), Qt::LeftButton);
    move(view, blockCentre(6, 3), Qt::LeftButton);
    QVERIFY(view.strokeInProgress());
    clickLine(history, 1);
    QVERIFY(!view.strokeInProgress());
    // The stroke was a step of its own, and the click undid it.
    QCOMPARE(lines(history), QStringList({"(start) (saved)", "Paint icons", "Paint icons"}));
    expectPosition(history, 1);
    QCOMPARE(editor.state.doc.block(4, 3).icon, 0);
    move(view, blockCentre(8, 3), Qt::LeftButton);
    release(view, blockCentre(8, 3), Qt::LeftButton);
    QCOMPARE(editor.state.doc.block(8, 3).icon, 0);
}

// A jump goes through each state between, so a sprite path is opened and closed on the
// way as the undo keys would: whenever a path is open it is the last template, and the
// editor is locked for it.
void TestHistoryWindow::clicksThroughAPathKeepItTheLastTemplate() {
    Editor editor(30, 20);
    QVERIFY(showActive(editor.main));
    HistoryWindow& history = openHistory(editor);
    EditorDocument& document = editor.main.document();
    toolselection::selectItem(document, qx::Tool::Sprites, 0); // a Blob
    editor.prompter.answers = {MessageAnswer::Ok};
    click(editor.view(), 1, 1);
    toolselection::selectItem(document, qx::Tool::Sprites, 1); // a Platform
    editor.prompter.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Yes};
    click(editor.view(), 3, 7);
    click(editor.view(), 10, 7);
    click(editor.view(), 10, 2);
    document.push(std::make_unique<qx::RemoveTemplatesCommand>(std::vector<std::size_t>{0}));
    document.endStep();
    QCOMPARE(lines(history), QStringList({"(start) (saved)", "Place template", "Place template",
                                          "Place node", "Place last node", "Remove templates"}));
    const qx::SpriteList placed = editor.state.doc.SpriteTemplates;
    const std::size_t asked = editor.prompter.messages.size();

    int openStates = 0;
    auto checkOpenPath = [&] {
        if (!editor.state.placingPath())
            return;
        ++openStates;
        const qx::SpriteList& templates = editor.state.doc.SpriteTemplates;
        QCOMPARE(static_cast<std::size_t>(editor.state.EditingTemplate), templates.size() - 1);
        QCOMPARE(int{templates.at(templates.size() - 1).Kind}, 2);
    };
    connect(&document, &EditorDocument::templatesChanged, this, checkOpenPath);
    connect(&document, &EditorDocument::pathPlacementChanged, this, checkOpenPath);

    // Back into the open path: the Blob is back before it, the last place undone.
    clickLine(history, 3);
    QCOMPARE(editor.state.EditingTemplate, 1);
    QCOMPARE(editor.state.doc.SpriteTemplates.size(), std::size_t{2});
    QCOMPARE(editor.state.doc.SpriteTemplates.nodes(1).size(), std::size_t{1});
    QVERIFY(editorLocked(editor.main));
    QCOMPARE(editor.state.ToolMode, qx::tool::Sprites);
    // The window still works while the editor is locked for the path.
    QVERIFY(editor.main.frameOf(&history)->isEnabled());
    clickLine(history, 1);
    QCOMPARE(editor.state.EditingTemplate, -1);
    QCOMPARE(editor.state.doc.SpriteTemplates.size(), std::size_t{1});
    QVERIFY(!editorLocked(editor.main));
    clickLine(history, 5);
    QCOMPARE(editor.state.EditingTemplate, -1);
    QVERIFY(!editorLocked(editor.main));
    QVERIFY(editor.state.doc.SpriteTemplates == placed);
    QVERIFY(openStates > 0);
    // Moving through the history asks nothing.
    QCOMPARE(editor.prompter.messages.size(), asked);
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
