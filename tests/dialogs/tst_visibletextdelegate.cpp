// The delegate that draws only the part of a long list line in view: the list must look
// as it does when the style draws every line whole, wherever it is scrolled.

#include "dialogs/visibletextdelegate.h"

#include <QListWidget>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QtTest>

namespace {

QString longLine(int index) {
    const QString words = QStringLiteral("Find the key behind door %1 now ").arg(index);
    QString text = QString::number(index) + QStringLiteral(": ");
    while (text.size() < 203)
        text.append(words[text.size() % words.size()]);
    return text + QChar(0x2026);
}

// Two lists alike but for their delegates, the one drawing each line whole.
struct Pair {
    QListWidget whole;
    QListWidget visible;

    Pair() {
        visible.setItemDelegate(new VisibleTextDelegate(&visible));
        for (QListWidget* list : {&whole, &visible}) {
            list->setUniformItemSizes(true);
            list->resize(385, 200);
            for (int i = 0; i < 12; ++i)
                list->addItem(i == 4 ? QStringLiteral("4: short") : longLine(i));
            list->setCurrentRow(2);
            list->show();
        }
    }

    void scrollTo(double share) {
        for (QListWidget* list : {&whole, &visible}) {
            QScrollBar* bar = list->horizontalScrollBar();
            bar->setValue(bar->minimum() + qRound((bar->maximum() - bar->minimum()) * share));
        }
    }

    // The pixels of `b` that no pixel of `a` within `slack` columns of the same row
    // matches: a glyph drawn a pixel or two aside counts as the same, a missing or
    // wrongly coloured one does not.
    static int differing(const QImage& a, const QImage& b, int slack) {
        auto near = [](QRgb p, QRgb q) {
            return std::abs(qRed(p) - qRed(q)) < 40 && std::abs(qGreen(p) - qGreen(q)) < 40 &&
                   std::abs(qBlue(p) - qBlue(q)) < 40;
        };
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                bool matched = false;
                for (int dx = -slack; dx <= slack && !matched; ++dx) {
                    const int ax = x + dx;
                    matched = ax >= 0 && ax < a.width() && near(a.pixel(ax, y), b.pixel(x, y));
                }
                count += !matched;
            }
        }
        return count;
    }
};

} // namespace

class VisibleTextDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void looksAsTheStyleDrawsIt_data();
    void looksAsTheStyleDrawsIt();
};

void VisibleTextDelegateTest::looksAsTheStyleDrawsIt_data() {
    QTest::addColumn<double>("scrolled");
    QTest::addColumn<bool>("exact");
    QTest::newRow("at the start") << 0.0 << true;
    QTest::newRow("a third across") << 0.33 << false;
    QTest::newRow("at the lines' ends") << 1.0 << false;
}

void VisibleTextDelegateTest::looksAsTheStyleDrawsIt() {
    QFETCH(double, scrolled);
    QFETCH(bool, exact);
    Pair lists;
    QVERIFY(QTest::qWaitForWindowExposed(&lists.visible));
    QVERIFY(lists.whole.horizontalScrollBar()->maximum() > 0);
    lists.scrollTo(scrolled);
    QCOMPARE(lists.visible.horizontalScrollBar()->value(),
             lists.whole.horizontalScrollBar()->value());

    const QImage whole = lists.whole.viewport()->grab().toImage();
    const QImage visible = lists.visible.viewport()->grab().toImage();
    QCOMPARE(visible.size(), whole.size());
    const int differing = Pair::differing(whole, visible, exact ? 0 : 2);
    // Scrolled, a glyph may be drawn a fraction of a pixel from where the whole line's
    // layout puts it, and antialiased a little differently.
    const int allowed = exact ? 0 : whole.width() * whole.height() / 50;
    QVERIFY2(differing <= allowed, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));

    // The selected line's text in the colour of selected text, as much of it as the style
    // draws.
    const QRect selected = lists.visible.visualItemRect(lists.visible.item(2));
    const QRgb light = lists.visible.palette().color(QPalette::HighlightedText).rgb();
    auto lightPixels = [&](const QImage& image) {
        int count = 0;
        for (int y = selected.top(); y <= selected.bottom(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += std::abs(qGray(image.pixel(x, y)) - qGray(light)) < 40;
        return count;
    };
    const int wholeLight = lightPixels(whole);
    QVERIFY(wholeLight > 50);
    QVERIFY(std::abs(lightPixels(visible) - wholeLight) <= wholeLight / 5);
}

QTEST_MAIN(VisibleTextDelegateTest)
#include "tst_visibletextdelegate.moc"
