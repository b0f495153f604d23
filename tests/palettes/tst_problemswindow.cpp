#include "document/mapcheck.h"
#include "editor/editordocument.h"
#include "palettes/problemlistmodel.h"
#include "palettes/problemswindow.h"
#include "support/keyboardfocus.h"
#include "view/mappicture.h"
#include "view/mapviewfixture.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QtTest>
#include <random>
#include <vector>

using namespace viewtest;

namespace {

// Opens the Problems window as the user does, with its shortcut in the main window.
ProblemsWindow& toggleProblems(Editor& editor) {
    QTest::keyClick(&editor.main, ProblemsWindow::Shortcut.key(),
                    ProblemsWindow::Shortcut.keyboardModifiers());
    return editor.main.problemsWindow();
}

QString cell(const ProblemsWindow& problems, int row, int column) {
    const QAbstractItemModel* model = problems.lstProblems->model();
    return model->data(model->index(row, column)).toString();
}

// The list's lines as the window shows them: type, block and problem.
QStringList shownLines(const ProblemsWindow& problems) {
    QStringList lines;
    for (int row = 0; row < problems.lstProblems->model()->rowCount(); ++row)
        lines << cell(problems, row, ProblemListModel::SeverityColumn) + " | " +
                     cell(problems, row, ProblemListModel::BlockColumn) + " | " +
                     cell(problems, row, ProblemListModel::ProblemColumn);
    return lines;
}

// The same lines made from the core check's findings, with the words `qxm check` prints.
QStringList checkedLines(const qx::MapDocument& doc) {
    QStringList lines;
    for (const qx::Finding& f : qx::checkMap(doc)) {
        const QString block =
            f.block ? QStringLiteral("%1, %2").arg(f.block->x).arg(f.block->y) : QString();
        lines << QString(f.severity == qx::Severity::Error ? "error" : "warning") + " | " + block +
                     " | " + QString::fromStdString(f.line());
    }
    return lines;
}

// An absolute teleport to (x, y) painted with the function tool at view block (vx, vy).
void paintTeleport(Editor& editor, int vx, int vy, int x, int y) {
    qx::Qxrked& state = editor.setUp();
    state.ToolMode = qx::tool::Functions;
    state.CurrentFunctionCode =
        qx::MakeFunctionCode(16, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    click(editor.view(), vx, vy);
}

void pressEnterOn(ProblemsWindow& problems, int row) {
    QTableView* list = problems.lstProblems;
    list->setFocus();
    list->setCurrentIndex(list->model()->index(row, ProblemListModel::ProblemColumn));
    QTest::keyClick(list, Qt::Key_Return);
}

void doubleClickOn(ProblemsWindow& problems, int row) {
    QTableView* list = problems.lstProblems;
    const QRect line = list->visualRect(list->model()->index(row, ProblemListModel::ProblemColumn));
    // As the window system delivers a double click: the second press comes as the double
    // click itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
}

// A map whose top row holds an icon off the sheet for each letter, in the letter's column:
// "A C" is icon 160 at block (0, 0) and icon 162 at block (2, 0).
qx::MapDocument mapWith(const QString& columns) {
    qx::MapDocument doc;
    doc.makeNewMap(30, 2);
    for (int x = 0; x < columns.size(); ++x)
        if (columns[x] != u' ')
            doc.block(x, 0).icon = static_cast<std::uint8_t>(160 + columns[x].unicode() - 'A');
    return doc;
}

std::vector<qx::Finding> findingsAt(const QString& columns) {
    return qx::checkMap(mapWith(columns));
}

// Where the workspace's frames stand, in the order they were made.
std::vector<QRect> framePlaces(const QMdiArea& workspace) {
    std::vector<QRect> places;
    for (const QMdiSubWindow* frame : workspace.subWindowList(QMdiArea::CreationOrder))
        places.push_back(frame->geometry());
    return places;
}

QPoint scrollValues(Editor& editor) {
    return {editor.view().HScroll->value(), editor.view().VScroll->value()};
}

} // namespace

class TestProblemsWindow : public QObject {
    Q_OBJECT

private slots:
    void shortcutShowsAndHidesTheWindow();
    void listIsTheCoreCheck();
    void followsAnEditAndItsUndo();
    void hiddenWindowChecksNothing();
    void mendedLineGivesWayToTheNext();
    void modelTellsOfTheChangedRowsOnly_data();
    void modelTellsOfTheChangedRowsOnly();
    void jumpToABlock_data();
    void jumpToABlock();
    void flashIsOverThePicture();
    void jumpBringsBackAClosedMapView();
};

void TestProblemsWindow::shortcutShowsAndHidesTheWindow() {
    Editor editor(60, 30);
    QVERIFY(showActive(editor.main));
    // Nothing of the window exists before its key is pressed: the workspace is as it was.
    QVERIFY(!editor.main.findChild<ProblemsWindow*>());
    QMdiArea* workspace = editor.main.workspace();
    const std::vector<QRect> placesBefore = framePlaces(*workspace);
    workspace->setActiveSubWindow(editor.frame());
    editor.view().picMap->setFocus();

    ProblemsWindow& problems = toggleProblems(editor);
    QMdiSubWindow* frame = editor.main.frameOf(&problems);
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->windowTitle(), QStringLiteral("Problems"));
    // On top, at the workspace's bottom right, and the keyboard is still the map view's.
    QCOMPARE(frame->geometry().bottomRight(),
             QPoint(workspace->viewport()->width() - 1, workspace->viewport()->height() - 1));
    QCOMPARE(workspace->subWindowList(QMdiArea::StackingOrder).back(), frame);
    QCOMPARE(workspace->activeSubWindow(), editor.frame());
    QCOMPARE(QApplication::focusWidget(), editor.view().picMap);
    // The others stay where they were; the new frame comes last.
    std::vector<QRect> placesAfter = framePlaces(*workspace);
    QCOMPARE(placesAfter.back(), frame->geometry());
    placesAfter.pop_back();
    QCOMPARE(placesAfter, placesBefore);
    QCOMPARE(problems.lblSummary->text(), QStringLiteral("No problems"));

    toggleProblems(editor);
    QVERIFY(frame->isHidden());
    toggleProblems(editor);
    QVERIFY(frame->isVisible());
    // The close button hides it too, and the key brings the same window back.
    frame->close();
    QVERIFY(frame->isHidden());
    toggleProblems(editor);
    QVERIFY(frame->isVisible());
    QCOMPARE(editor.main.frameOf(&editor.main.problemsWindow()), frame);
}

// Every kind of block, sprite and path a map can hold, listed as the core check finds it.
void TestProblemsWindow::listIsTheCoreCheck() {
    Editor editor(40, 30);
    std::mt19937 random(30);
    fillRandomly(editor.setUp().doc, random);
    editor.setUp().doc.MessageTable.set(3, "Hello");
    reopenMap(editor.main.document());
    QVERIFY(showActive(editor.main));
    ProblemsWindow& problems = toggleProblems(editor);

    const QStringList expected = checkedLines(editor.state.doc);
    QVERIFY(expected.size() > 100);
    QCOMPARE(shownLines(problems), expected);
    // Both kinds are there, each with its own icon.
    const QAbstractItemModel* model = problems.lstProblems->model();
    const auto found = qx::checkMap(editor.state.doc);
    const auto errorRow = std::find_if(found.begin(), found.end(), [](const qx::Finding& f) {
        return f.severity == qx::Severity::Error;
    });
    const auto warningRow = std::find_if(found.begin(), found.end(), [](const qx::Finding& f) {
        return f.severity == qx::Severity::Warning;
    });
    QVERIFY(errorRow != found.end() && warningRow != found.end());
    const auto icon = [&](auto row) {
        const QModelIndex at = model->index(static_cast<int>(row - found.begin()), 0);
        return model->data(at, Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    };
    QVERIFY(!icon(errorRow).isNull());
    QVERIFY(icon(errorRow) != icon(warningRow));
    const auto errors = std::count_if(found.begin(), found.end(), [](const qx::Finding& f) {
        return f.severity == qx::Severity::Error;
    });
    QCOMPARE(problems.lblSummary->text(),
             QStringLiteral("%1 errors, %2 warnings").arg(errors).arg(found.size() - errors));
}

// The teleport that the issue found accepted without a word, on a 60 x 30 map.
void TestProblemsWindow::followsAnEditAndItsUndo() {
    Editor editor(60, 30);
    QVERIFY(showActive(editor.main));
    ProblemsWindow& problems = toggleProblems(editor);
    QCOMPARE(shownLines(problems), QStringList());

    paintTeleport(editor, 3, 2, 200, 5);
    const QStringList outside{"error | 3, 2 | block 3,2: Absolute teleport to 200, 5: the "
                              "destination 200, 5 lies outside the map (0..59, 0..29)"};
    QTRY_COMPARE(shownLines(problems), outside);
    QCOMPARE(shownLines(problems), checkedLines(editor.state.doc));
    QCOMPARE(problems.lblSummary->text(), QStringLiteral("1 error"));

    QTest::keyClick(&editor.main, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(shownLines(problems), QStringList());
    QCOMPARE(problems.lblSummary->text(), QStringLiteral("No problems"));
    QTest::keyClick(&editor.main, Qt::Key_Y, Qt::ControlModifier);
    QTRY_COMPARE(shownLines(problems), outside);

    // A map opened is followed as well; here a teleport lands inside a wall.
    paintTeleport(editor, 4, 2, 10, 5);
    editor.setUp().doc.block(10, 5).AttributeByte = 2; // shape 1, solid
    reopenMap(editor.main.document());
    QTRY_COMPARE(shownLines(problems).size(), 2);
    QCOMPARE(shownLines(problems), checkedLines(editor.state.doc));
    QCOMPARE(cell(problems, 1, ProblemListModel::SeverityColumn), QStringLiteral("warning"));
    QCOMPARE(problems.lblSummary->text(), QStringLiteral("1 error, 1 warning"));
    paintTeleport(editor, 3, 2, 20, 5); // mended
    QTRY_COMPARE(problems.lblSummary->text(), QStringLiteral("1 warning"));
}

// Hidden, the window follows nothing; shown again, it lists the map as it is at once.
void TestProblemsWindow::hiddenWindowChecksNothing() {
    Editor editor(60, 30);
    QVERIFY(showActive(editor.main));
    ProblemsWindow& problems = toggleProblems(editor);
    toggleProblems(editor);
    paintTeleport(editor, 3, 2, 200, 5);
    QTest::qWait(3 * ProblemsWindow::CheckDelayMs);
    QVERIFY(problems.findings().empty());

    toggleProblems(editor);
    QCOMPARE(problems.findings(), qx::checkMap(editor.state.doc));
    QCOMPARE(problems.findings().size(), 1u);
}

// The user mends the problem they stand on: the line that takes its place is the current
// one, and one that stays keeps its place as the lines above it come and go.
void TestProblemsWindow::mendedLineGivesWayToTheNext() {
    Editor editor(60, 30);
    QVERIFY(showActive(editor.main));
    paintTeleport(editor, 1, 1, 200, 5);
    paintTeleport(editor, 2, 1, 201, 5);
    paintTeleport(editor, 3, 1, 202, 5);
    ProblemsWindow& problems = toggleProblems(editor);
    QCOMPARE(problems.findings().size(), 3u);
    QTableView* list = problems.lstProblems;
    list->setCurrentIndex(list->model()->index(1, 0));

    paintTeleport(editor, 2, 1, 20, 5); // mended
    QTRY_COMPARE(problems.findings().size(), 2u);
    QCOMPARE(list->currentIndex().row(), 1);
    QCOMPARE(cell(problems, 1, ProblemListModel::BlockColumn), QStringLiteral("3, 1"));

    paintTeleport(editor, 1, 1, 20, 5); // mended above the current line
    QTRY_COMPARE(problems.findings().size(), 1u);
    QCOMPARE(list->currentIndex().row(), 0);
    QCOMPARE(cell(problems, 0, ProblemListModel::BlockColumn), QStringLiteral("3, 1"));
}

// A new check's findings change only the rows that differ, so that the view keeps its
// place: what stays alike at either end is not touched.
void TestProblemsWindow::modelTellsOfTheChangedRowsOnly_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("the same") << "ABC"
                              << "ABC" << QStringList();
    QTest::newRow("one mended") << "ABC"
                                << "A C" << QStringList{"removed 1..1"};
    QTest::newRow("one made") << "A C"
                              << "ABC" << QStringList{"inserted 1..1"};
    QTest::newRow("one changed") << "ABC"
                                 << "AXC" << QStringList{"changed 1..1"};
    QTest::newRow("changed and more") << "AB"
                                      << "XYZ" << QStringList{"inserted 2..2", "changed 0..1"};
    QTest::newRow("changed and fewer") << "ABCD"
                                       << "AX D" << QStringList{"removed 2..2", "changed 1..1"};
    QTest::newRow("alike at both ends") << "ABA"
                                        << "A A" << QStringList{"removed 1..1"};
    QTest::newRow("from none") << ""
                               << "AB" << QStringList{"inserted 0..1"};
    QTest::newRow("to none") << "AB"
                             << "" << QStringList{"removed 0..1"};
}

void TestProblemsWindow::modelTellsOfTheChangedRowsOnly() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, told);
    ProblemListModel model;
    model.check(mapWith(before));
    QStringList signalled;
    const auto range = [&](const char* what, int first, int last) {
        signalled << QStringLiteral("%1 %2..%3").arg(QLatin1String(what)).arg(first).arg(last);
    };
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex&, int first, int last) { range("removed", first, last); });
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex&, int first, int last) { range("inserted", first, last); });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& from, const QModelIndex& to) {
                QCOMPARE(from.column(), 0);
                QCOMPARE(to.column(), ProblemListModel::ColumnCount - 1);
                range("changed", from.row(), to.row());
            });
    connect(&model, &QAbstractItemModel::modelReset, this, [&] { signalled << "reset"; });

    model.noteEverything();
    QCOMPARE(model.check(mapWith(after)), before != after);
    QCOMPARE(signalled, told);
    QVERIFY(model.findings() == findingsAt(after));
    disconnect(&model, nullptr, this, nullptr);
}

// A 60 x 30 map in the view's designed size shows 17 x 9 blocks: the block goes to view
// block (8, 4) as far as the scroll ranges, 0..43 and 0..21, allow.
void TestProblemsWindow::jumpToABlock_data() {
    QTest::addColumn<QPoint>("block");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("middle, Enter") << QPoint(30, 15) << true << QPoint(22, 11);
    QTest::newRow("middle, double click") << QPoint(30, 15) << false << QPoint(22, 11);
    QTest::newRow("right edge") << QPoint(59, 5) << true << QPoint(43, 1);
    QTest::newRow("bottom left corner") << QPoint(0, 29) << false << QPoint(0, 21);
    QTest::newRow("top left corner") << QPoint(0, 0) << true << QPoint(0, 0);
}

void TestProblemsWindow::jumpToABlock() {
    QFETCH(QPoint, block);
    QFETCH(bool, byEnter);
    QFETCH(QPoint, scroll);
    Editor editor(60, 30);
    QVERIFY(showActive(editor.main));
    // A teleport out of the map at the block, and one at the other end of the map to start
    // the view from.
    editor.setUp().doc.block(block.x(), block.y()) = {0, 0, 16, 200, 5};
    editor.setUp().doc.block(block.x() < 30 ? 59 : 0, 29) = {0, 0, 16, 200, 5};
    reopenMap(editor.main.document());
    editor.scrollTo(block.x() < 30 ? 43 : 0, 21);
    ProblemsWindow& problems = toggleProblems(editor);
    const int row = 0; // the other block comes later in the map's reading order
    QCOMPARE(cell(problems, row, ProblemListModel::BlockColumn),
             QStringLiteral("%1, %2").arg(block.x()).arg(block.y()));

    if (byEnter)
        pressEnterOn(problems, row);
    else
        doubleClickOn(problems, row);
    QCOMPARE(scrollValues(editor), scroll);
    // The view shows the block where the scroll values put it, and it flashes there.
    const QPoint viewBlock = block - scroll;
    QCOMPARE(editor.view().picMap->flashArea(), QRect(viewBlock * 16, QSize(16, 16)));
    QTRY_VERIFY(!editor.view().picMap->flashArea());
}

// The flash is drawn over the view's picture, never into it, and not into the map.
void TestProblemsWindow::flashIsOverThePicture() {
    Editor editor(60, 30);
    QVERIFY(showActive(editor.main));
    paintTeleport(editor, 3, 2, 200, 5);
    // The pointer leaves the view, and the teleport's arrow with it: only the flash is drawn.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(editor.view().picMap, &leave);
    editor.scrollTo(20, 10);
    const qx::MapDocument docBefore = editor.state.doc;
    ProblemsWindow& problems = toggleProblems(editor);
    pressEnterOn(problems, 0);
    QCOMPARE(scrollValues(editor), QPoint(0, 0));
    QVERIFY(editor.view().picMap->flashArea());

    // On screen: a frame just around block (3, 2); the block itself and the rest as drawn.
    MapPicture& picture = *editor.view().picMap;
    const QImage drawn = picture.viewImage();
    const QImage screen = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = screen.devicePixelRatio();
    const QPoint border(MapPicture::BorderWidth, MapPicture::BorderWidth);
    const QRect blockRect(QPoint(3, 2) * 16, QSize(16, 16));
    const QRect framed = blockRect.adjusted(-4, -4, 4, 4);
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QPoint onScreen = ((QPointF(x, y) + border) * ratio).toPoint();
            if (screen.pixel(onScreen) == drawn.pixel(x, y))
                continue;
            QVERIFY2(framed.contains(x, y) && !blockRect.contains(x, y),
                     qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            ++changed;
        }
    QCOMPARE(changed, framed.width() * framed.height() - 16 * 16);
    // The view's picture holds the blocks alone, as a full repaint draws them.
    QCOMPARE(editor.fullRepaint(), drawn);
    QVERIFY(editor.state.doc == docBefore);
}

void TestProblemsWindow::jumpBringsBackAClosedMapView() {
    Editor editor(60, 30);
    QVERIFY(showActive(editor.main));
    paintTeleport(editor, 3, 2, 200, 5);
    ProblemsWindow& problems = toggleProblems(editor);
    editor.frame()->close();
    QVERIFY(editor.frame()->isHidden());
    pressEnterOn(problems, 0);
    QVERIFY(editor.frame()->isVisible());
    QVERIFY(editor.view().picMap->flashArea());
}

QTEST_MAIN(TestProblemsWindow)
#include "tst_problemswindow.moc"
