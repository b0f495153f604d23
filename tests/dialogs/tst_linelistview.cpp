// The list of one-line texts made on demand: its lines come from the owner's function as
// the owner changes them, one line is selected as in a plain list, and it scrolls
// sideways as far as a list that lays out every line does, from the widest line's
// width that the owner measures.

#include "dialogs/linelistview.h"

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

} // namespace

class tst_linelistview : public QObject {
    Q_OBJECT

private slots:
    void followsItsLinesAndScrollsAsFarAsTheWidest();
    void selectsOneLineAsAPlainList();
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
        pair.texts.removeAt(row);
        delete pair.plain.takeItem(row);
        pair.lines.lines().removeLine(row);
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

QTEST_MAIN(tst_linelistview)
#include "tst_linelistview.moc"
