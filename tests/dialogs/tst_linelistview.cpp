// The list of one-line texts made on demand: its lines come from the owner's function as
// the owner changes them, one line is selected as in a plain list, and it scrolls
// sideways as far as a list that lays out every line does, from the widest line's
// width that the owner measures.

#include "dialogs/linelistview.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QListWidget>
#include <QScrollBar>
#include <QtMath>
#include <QtTest>

namespace {

constexpr QSize ListSize(240, 120);

int sidewaysRange(QAbstractItemView& list) {
    QCoreApplication::processEvents();
    list.doItemsLayout();
    return list.horizontalScrollBar()->maximum();
}

// A view over a list of texts, beside a plain list holding the same texts as items.
struct Pair {
    QListWidget plain;
    LineListView lines;
    QStringList texts;

    Pair() {
        lines.lines().setLineText(
            [this](int row) { return row < texts.size() ? texts[row] : QString(); });
        for (QAbstractItemView* list :
             {static_cast<QAbstractItemView*>(&plain), static_cast<QAbstractItemView*>(&lines)}) {
            list->setFixedSize(ListSize);
            list->show();
        }
    }
    void measure() {
        const std::array<double, 256> advances = lines.advances();
        qreal widest = 0;
        for (const QString& text : texts) {
            qreal width = 0;
            for (const QChar c : text)
                width += advances[c.unicode()];
            widest = qMax(widest, width);
        }
        lines.setWidestText(qCeil(widest));
    }
    // Line `row` removed from both lists.
    void removeLine(int row) {
        texts.removeAt(row);
        delete plain.takeItem(row);
        lines.lines().removeLine(row);
    }
    void compare(const char* when) {
        QCOMPARE(plain.count(), lines.count());
        for (int row = 0; row < lines.count(); ++row)
            QCOMPARE(lines.lineText(row), plain.item(row)->text());
        const int expected = sidewaysRange(plain);
        const int actual = sidewaysRange(lines);
        // Kerning can only make a laid-out line narrower than its letters side by side;
        // a pixel or two more is never a clipped line.
        QVERIFY2(
            actual >= expected && actual <= expected + 2,
            qPrintable(QStringLiteral("%1: %2 against %3").arg(when).arg(actual).arg(expected)));
    }
};

// The rows of a test that runs once for each way of scrolling.
void addScrollModes() {
    QTest::addColumn<QAbstractItemView::ScrollMode>("mode");
    QTest::newRow("per line") << QAbstractItemView::ScrollPerItem;
    QTest::newRow("per pixel") << QAbstractItemView::ScrollPerPixel;
}

// Many lines, one of them wider than the list, in a plain list and in the view, both
// scrolling as `mode` says.
struct ManyLines : Pair {
    explicit ManyLines(int count,
                       QAbstractItemView::ScrollMode mode = QAbstractItemView::ScrollPerItem) {
        for (int row = 0; row < count; ++row)
            texts << QStringLiteral("%1: Blob at %2, %3").arg(row).arg(row % 255).arg(row / 255);
        if (count > 3)
            texts[3] += QStringLiteral(" and a good deal more, as far as the right of the list");
        plain.addItems(texts);
        lines.lines().resetLines(count);
        measure();
        for (QAbstractItemView* list : both()) {
            list->setVerticalScrollMode(mode);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
        }
        deliverPendingEvents();
        // No current line in either, whichever list the window system gave the focus.
        for (QAbstractItemView* list : both())
            list->selectionModel()->clearCurrentIndex();
    }
    std::array<QAbstractItemView*, 2> both() { return {&plain, &lines}; }
    void deliverPendingEvents() {
        QCoreApplication::processEvents();
        for (QAbstractItemView* list : both())
            list->doItemsLayout();
    }
    void scrollBoth(int value) {
        for (QAbstractItemView* list : both())
            list->verticalScrollBar()->setValue(value);
    }
};

// The scroll bars of the view set as the plain list sets its own; sideways within the
// pixel or two that measuring the widest line may add.
void compareBars(ManyLines& twins, const char* when) {
    twins.deliverPendingEvents();
    const QScrollBar* plainV = twins.plain.verticalScrollBar();
    const QScrollBar* linesV = twins.lines.verticalScrollBar();
    QVERIFY2(linesV->maximum() == plainV->maximum(), when);
    QVERIFY2(linesV->value() == plainV->value(), when);
    QVERIFY2(linesV->pageStep() == plainV->pageStep(), when);
    QVERIFY2(linesV->singleStep() == plainV->singleStep(), when);
    const QScrollBar* plainH = twins.plain.horizontalScrollBar();
    const QScrollBar* linesH = twins.lines.horizontalScrollBar();
    QVERIFY2(linesH->maximum() >= plainH->maximum() && linesH->maximum() <= plainH->maximum() + 2,
             when);
    QVERIFY2(linesH->pageStep() == plainH->pageStep(), when);
}

// Each line's place in the viewport and the line under points at and beside the lines'
// edges, as in the plain list.
void comparePlaces(ManyLines& twins, const char* when) {
    twins.deliverPendingEvents();
    const int height = twins.plain.visualItemRect(twins.plain.item(0)).height();
    const int width = twins.plain.viewport()->width();
    for (int row = 0; row < twins.plain.count(); ++row) {
        const QRect expected = twins.plain.visualItemRect(twins.plain.item(row));
        const QRect actual = twins.lines.visualRect(twins.lines.model()->index(row, 0));
        QVERIFY2(actual.topLeft() == expected.topLeft() && actual.height() == expected.height(),
                 qPrintable(QStringLiteral("%1, row %2").arg(when).arg(row)));
    }
    for (const int y : {-1, 0, height - 1, height, 3 * height + 1,
                        twins.plain.viewport()->height() - 1, twins.plain.count() * height})
        for (const int x : {-1, 0, width - 1, width, width + 40}) {
            const QPoint point(x, y);
            QVERIFY2(twins.lines.indexAt(point).row() == twins.plain.indexAt(point).row(),
                     qPrintable(QStringLiteral("%1, at %2, %3").arg(when).arg(x).arg(y)));
        }
}

} // namespace

class tst_linelistview : public QObject {
    Q_OBJECT

private slots:
    void followsItsLinesAndScrollsAsFarAsTheWidest();
    void selectsOneLineAsAPlainList();
    void placesLinesAsAPlainList_data();
    void placesLinesAsAPlainList();
    void keysMoveAsInAPlainList_data();
    void keysMoveAsInAPlainList();
    void scrollsToALineAsAPlainList_data();
    void scrollsToALineAsAPlainList();
    void mouseAndWheelAsInAPlainList();
    void drawsAsAPlainList();
    void emptyListHasNoPlaces();
    void screenReaderSeesAListOfItsLines();
};

void tst_linelistview::followsItsLinesAndScrollsAsFarAsTheWidest() {
    Pair pair;
    pair.texts = {"0: Unknown sprite (kind 200) at -2048, -2048", "1: Blob at 5, 3",
                  "2: Speed Deamon R at 254, 254", "3: Plasma at 2, 9"};
    pair.plain.addItems(pair.texts);
    pair.lines.lines().resetLines(4);
    pair.measure();
    pair.compare("set");

    const QString widest =
        "4: Unknown sprite (kind 200) at -2048, -2048, and yet more to the right";
    pair.texts << widest;
    pair.plain.addItem(widest);
    pair.lines.lines().appendLine();
    pair.measure();
    pair.compare("appended the widest");

    pair.texts[1] = widest + widest;
    pair.plain.item(1)->setText(widest + widest);
    pair.lines.lines().changeLines(1, 1);
    pair.measure();
    pair.compare("a middle line made wider still");

    for (const int row : {1, 3, 0}) {
        pair.removeLine(row);
        pair.measure();
        pair.compare(qPrintable(QStringLiteral("removed line %1").arg(row)));
    }
    QCOMPARE(pair.lines.lineText(0), QStringLiteral("2: Speed Deamon R at 254, 254"));

    // Short lines only: no sideways scrolling at all, as in the plain list.
    pair.texts = {"a", "b"};
    pair.plain.item(0)->setText("a");
    pair.plain.item(1)->setText("b");
    pair.lines.lines().changeLines(0, 1);
    pair.measure();
    pair.compare("short lines");
    QCOMPARE(pair.lines.horizontalScrollBar()->maximum(), 0);

    // Every line at the same height as in the plain list.
    QCOMPARE(pair.lines.visualRect(pair.lines.model()->index(1, 0)).height(),
             pair.plain.visualItemRect(pair.plain.item(1)).height());
}

// setCurrentRow, currentRow and selectedRow as QListWidget's: a current line is not a
// selected one unless it was selected, and -1 or a row past the end leaves none.
void tst_linelistview::selectsOneLineAsAPlainList() {
    Pair pair;
    pair.texts = {"a", "b", "c"};
    pair.plain.addItems(pair.texts);
    pair.lines.lines().resetLines(3);
    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(&pair.plain),
                                    static_cast<QAbstractItemView*>(&pair.lines)})
        list->setSelectionMode(QAbstractItemView::SingleSelection);

    struct Step {
        int row;
        QItemSelectionModel::SelectionFlags command;
        int current;
        std::optional<int> selected;
    };
    const Step steps[] = {{1, QItemSelectionModel::ClearAndSelect, 1, 1},
                          {2, QItemSelectionModel::ClearAndSelect, 2, 2},
                          {0, QItemSelectionModel::NoUpdate, 0, 2},
                          {-1, QItemSelectionModel::ClearAndSelect, -1, std::nullopt},
                          {3, QItemSelectionModel::ClearAndSelect, -1, std::nullopt},
                          {1, QItemSelectionModel::NoUpdate, 1, std::nullopt}};
    for (const Step& step : steps) {
        pair.plain.setCurrentRow(step.row, step.command);
        pair.lines.setCurrentRow(step.row, step.command);
        QCOMPARE(pair.lines.currentRow(), step.current);
        QCOMPARE(pair.plain.currentRow(), step.current);
        QCOMPARE(pair.lines.selectedRow(), step.selected);
        const QList<QListWidgetItem*> plainSelected = pair.plain.selectedItems();
        QCOMPARE(plainSelected.isEmpty() ? std::nullopt
                                         : std::optional<int>(pair.plain.row(plainSelected[0])),
                 step.selected);
    }

    // Down moves the selection as in the plain list.
    pair.lines.setCurrentRow(0);
    pair.lines.setFocus();
    QTest::keyClick(&pair.lines, Qt::Key_Down);
    QCOMPARE(pair.lines.selectedRow(), std::optional<int>(1));
}

void tst_linelistview::placesLinesAsAPlainList_data() {
    addScrollModes();
}

// Scrolled to the top, the middle and the end, after a removed line while scrolled and
// with fewer lines than the list holds.
void tst_linelistview::placesLinesAsAPlainList() {
    QFETCH(QAbstractItemView::ScrollMode, mode);
    ManyLines twins(60, mode);
    compareBars(twins, "top");
    comparePlaces(twins, "top");
    const int end = twins.plain.verticalScrollBar()->maximum();
    for (const int value : {end / 2, end}) {
        twins.scrollBoth(value);
        compareBars(twins, "scrolled");
        comparePlaces(twins, "scrolled");
    }
    twins.scrollBoth(end / 2);
    for (const int row : {0, 59 - 1}) {
        twins.removeLine(row);
        compareBars(twins, "removed a line");
        comparePlaces(twins, "removed a line");
    }
    twins.scrollBoth(end);
    twins.removeLine(twins.lines.count() - 1);
    compareBars(twins, "removed the last line while at the end");
    comparePlaces(twins, "removed the last line while at the end");

    ManyLines few(3, mode);
    compareBars(few, "three lines");
    comparePlaces(few, "three lines");
}

void tst_linelistview::keysMoveAsInAPlainList_data() {
    QTest::addColumn<QAbstractItemView::ScrollMode>("mode");
    QTest::addColumn<int>("height");
    QTest::newRow("per line") << QAbstractItemView::ScrollPerItem << ListSize.height();
    QTest::newRow("per pixel") << QAbstractItemView::ScrollPerPixel << ListSize.height();
    QTest::newRow("a list of one line's height") << QAbstractItemView::ScrollPerItem << 0;
}

// From lines at the top, in the middle and at the end, each key gives the same current
// line and the same scroll position as in the plain list.
void tst_linelistview::keysMoveAsInAPlainList() {
    QFETCH(QAbstractItemView::ScrollMode, mode);
    QFETCH(int, height);
    ManyLines twins(50, mode);
    if (height == 0) {
        const int line = twins.plain.visualItemRect(twins.plain.item(0)).height();
        const int frame = twins.plain.height() - twins.plain.viewport()->height();
        for (QAbstractItemView* list : twins.both())
            list->setFixedSize(ListSize.width(), line + frame);
    }
    const Qt::Key keys[] = {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Down,   Qt::Key_PageUp,
                            Qt::Key_Up,       Qt::Key_End,      Qt::Key_PageUp, Qt::Key_PageDown,
                            Qt::Key_Right,    Qt::Key_Left,     Qt::Key_Home,   Qt::Key_PageUp,
                            Qt::Key_Up,       Qt::Key_End,      Qt::Key_Down,   Qt::Key_PageDown};
    for (const int start : {0, 1, 24, 48}) {
        for (QAbstractItemView* list : twins.both()) {
            list->setCurrentIndex(list->model()->index(start, 0));
            list->setFocus();
        }
        for (const Qt::Key key : keys) {
            for (QAbstractItemView* list : twins.both())
                QTest::keyClick(list, key);
            const QString when = QStringLiteral("from %1, key %2").arg(start).arg(key, 0, 16);
            QVERIFY2(twins.lines.currentRow() == twins.plain.currentRow(), qPrintable(when));
            QVERIFY2(twins.lines.selectedRow() == std::optional<int>(twins.plain.currentRow()),
                     qPrintable(when));
            compareBars(twins, qPrintable(when));
        }
    }
}

void tst_linelistview::scrollsToALineAsAPlainList_data() {
    addScrollModes();
}

// Every hint, to lines above, in and below the view, first and last included, and after
// a removal.
void tst_linelistview::scrollsToALineAsAPlainList() {
    QFETCH(QAbstractItemView::ScrollMode, mode);
    ManyLines twins(80, mode);
    using Hint = QAbstractItemView::ScrollHint;
    for (const Hint hint :
         {QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtTop,
          QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtCenter})
        for (const int row : {40, 41, 79, 0, 2, 60, 59, 3}) {
            for (QAbstractItemView* list : twins.both())
                list->scrollTo(list->model()->index(row, 0), hint);
            compareBars(twins, qPrintable(QStringLiteral("hint %1, row %2").arg(hint).arg(row)));
        }
    twins.scrollBoth(30);
    twins.removeLine(10);
    for (QAbstractItemView* list : twins.both())
        list->scrollTo(list->model()->index(78, 0));
    compareBars(twins, "scrolled to the last line after a removal");
}

// A click picks the line under it and a double click's first press too; the wheel
// scrolls as far as in the plain list.
void tst_linelistview::mouseAndWheelAsInAPlainList() {
    ManyLines twins(40);
    twins.scrollBoth(5);
    const int height = twins.plain.visualItemRect(twins.plain.item(0)).height();
    for (const QPoint point :
         {QPoint(3, 2), QPoint(200, 3 * height + 1), QPoint(10, 5 * height - 1)}) {
        for (QAbstractItemView* list : twins.both())
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(twins.lines.currentRow(), twins.plain.currentRow());
        QCOMPARE(twins.lines.selectedRow(), std::optional<int>(twins.plain.currentRow()));
        compareBars(twins, "clicked");
    }
    for (const int delta : {-120, -240, 120, 360}) {
        for (QAbstractItemView* list : twins.both()) {
            const QPoint at = list->viewport()->rect().center();
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list->viewport(), &wheel);
        }
        compareBars(twins, qPrintable(QStringLiteral("wheel %1").arg(delta)));
        comparePlaces(twins, "wheel");
    }
}

// The lines in view, a selected and current one with the focus among them, look as in
// the plain list, scrolled down and after a removal too.
void tst_linelistview::drawsAsAPlainList() {
    ManyLines twins(30);
    twins.scrollBoth(4);
    for (QAbstractItemView* list : twins.both()) {
        list->setCurrentIndex(list->model()->index(6, 0));
        list->setFocus();
    }
    // Each list in turn in the active window, with the focus.
    const auto picture = [](QAbstractItemView& list) {
        QApplication::setActiveWindow(&list);
        list.setFocus();
        QCoreApplication::processEvents();
        list.doItemsLayout();
        return list.viewport()->grab().toImage();
    };
    const auto look = [&](const char* when) {
        const QImage expected = picture(twins.plain);
        QVERIFY2(picture(twins.lines) == expected, when);
    };
    look("scrolled, a line selected");
    twins.removeLine(5);
    look("a line above the selected one removed");
}

void tst_linelistview::emptyListHasNoPlaces() {
    Pair pair;
    pair.lines.lines().resetLines(0);
    pair.lines.setFocus();
    QTest::keyClick(&pair.lines, Qt::Key_PageDown);
    QTest::mouseClick(pair.lines.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    pair.lines.viewport()->grab();
    QCOMPARE(pair.lines.currentRow(), -1);
    QCOMPARE(pair.lines.selectedRow(), std::nullopt);
    QVERIFY(!pair.lines.indexAt(QPoint(0, 0)).isValid());
    QCOMPARE(pair.lines.verticalScrollBar()->maximum(), 0);
    QCOMPARE(pair.lines.horizontalScrollBar()->maximum(), 0);
    pair.lines.lines().appendLine();
    pair.texts << "the first line";
    QCoreApplication::processEvents();
    QVERIFY(pair.lines.visualRect(pair.lines.model()->index(0, 0)).height() > 0);
}

// Each line an item with its text and its place on the screen, scrolled down too.
void tst_linelistview::screenReaderSeesAListOfItsLines() {
    ManyLines twins(40);
    twins.scrollBoth(7);
    twins.deliverPendingEvents();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&twins.lines);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 40);
    for (const int row : {0, 8, 39}) {
        QAccessibleInterface* line = list->child(row);
        QVERIFY(line);
        QCOMPARE(line->text(QAccessible::Name), twins.texts[row]);
        const QRect place = twins.lines.visualRect(twins.lines.model()->index(row, 0));
        if (twins.lines.viewport()->rect().contains(place))
            QCOMPARE(line->rect().topLeft(), twins.lines.viewport()->mapToGlobal(place.topLeft()));
    }
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&twins.plain);
    const QPoint inView = twins.lines.viewport()->mapToGlobal(QPoint(5, 30));
    const QPoint inPlainView = twins.plain.viewport()->mapToGlobal(QPoint(5, 30));
    QCOMPARE(list->indexOfChild(list->childAt(inView.x(), inView.y())),
             plain->indexOfChild(plain->childAt(inPlainView.x(), inPlainView.y())));
}

QTEST_MAIN(tst_linelistview)
#include "tst_linelistview.moc"
