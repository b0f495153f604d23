// The list of one-line texts that lays every line out alike: it must scroll sideways as
// far as a list that measures every line does, whichever line is the widest.

#include "dialogs/linelistwidget.h"

#include <QScrollBar>
#include <QtTest>

namespace {

constexpr QSize ListSize(240, 120);

// How far each list scrolls sideways, once laid out.
int sidewaysRange(QListWidget& list) {
    QCoreApplication::processEvents();
    list.doItemsLayout();
    return list.horizontalScrollBar()->maximum();
}

struct Pair {
    QListWidget plain;
    LineListWidget lines;

    Pair() {
        for (QListWidget* list : {&plain, static_cast<QListWidget*>(&lines)}) {
            list->setFixedSize(ListSize);
            list->show();
        }
    }
    void compare(const char* when) {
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

class tst_linelistwidget : public QObject {
    Q_OBJECT

private slots:
    void scrollsAsFarAsItsWidestLine();
};

void tst_linelistwidget::scrollsAsFarAsItsWidestLine() {
    Pair pair;
    const QStringList start{"0: Unknown sprite (kind 200) at -2048, -2048", "1: Blob at 5, 3",
                            "2: Speed Deamon R at 254, 254", "3: Plasma at 2, 9"};
    pair.plain.addItems(start);
    pair.lines.setLines(start);
    pair.compare("set");

    const QString widest =
        "4: Unknown sprite (kind 200) at -2048, -2048, and yet more to the right";
    pair.plain.addItem(widest);
    pair.lines.appendLine(widest);
    pair.compare("appended the widest");

    pair.plain.item(1)->setText(widest + widest);
    pair.lines.setLine(1, widest + widest);
    pair.compare("a middle line made wider still");

    for (const int row : {1, 3, 0}) {
        delete pair.plain.takeItem(row);
        pair.lines.removeLine(row);
        pair.compare(qPrintable(QStringLiteral("removed line %1").arg(row)));
    }
    QCOMPARE(pair.lines.count(), 2);
    QCOMPARE(pair.lines.item(0)->text(), QStringLiteral("2: Speed Deamon R at 254, 254"));

    // Short lines only: no sideways scrolling at all, as in the plain list.
    pair.plain.item(0)->setText("a");
    pair.plain.item(1)->setText("b");
    pair.lines.setLine(0, "a");
    pair.lines.setLine(1, "b");
    pair.compare("short lines");
    QCOMPARE(pair.lines.horizontalScrollBar()->maximum(), 0);

    // Every line at the same height as in the plain list.
    QCOMPARE(pair.lines.visualItemRect(pair.lines.item(1)).height(),
             pair.plain.visualItemRect(pair.plain.item(1)).height());
}

QTEST_MAIN(tst_linelistwidget)
#include "tst_linelistwidget.moc"
