// The flag marks of the function layer, side by side with the way the painter first drew
// them, which this test keeps as its reference: the squares of the blocks in view gathered
// and filled in two painter calls, rims then insides. flagmarks::draw writes the pixels
// itself; on every painter the view may give it (zoom, device pixel ratio, translation,
// clip, the part of the window being painted) the pixels must be the same.

#include "document/mapdocument.h"
#include "support/overlaypixels.h"
#include "view/flagmarks.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using pixeltest::background;
using pixeltest::difference;

// ---- The marks as the painter first drew them -------------------------------------------

void referenceDraw(QPainter& painter, const qx::MapDocument& doc, const QRect& blocks,
                   QPoint firstBlock, int blockPixels) {
    const QRect visited = blocks & QRect(0, 0, doc.MapWidth, doc.MapHeight);
    std::vector<QRect> rims;
    for (int y = visited.top(); y <= visited.bottom(); ++y)
        for (int x = visited.left(); x <= visited.right(); ++x)
            if (flagmarks::differFromDefaults(doc.block(x, y)))
                rims.push_back(
                    flagmarks::markRect((QPoint(x, y) - firstBlock) * blockPixels, blockPixels));
    if (rims.empty())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    if (blockPixels >= 8) {
        painter.setBrush(QColor(40, 20, 0));
        painter.drawRects(rims.data(), static_cast<int>(rims.size()));
        for (QRect& rim : rims)
            rim.adjust(1, 1, -1, -1);
    }
    painter.setBrush(QColor(255, 220, 0));
    painter.drawRects(rims.data(), static_cast<int>(rims.size()));
    painter.restore();
}

using Draw = void (*)(QPainter&, const qx::MapDocument&, const QRect&, QPoint, int);

const Draw Drawn = flagmarks::draw;
const Draw Reference = referenceDraw;
const Draw Nothing = [](QPainter&, const qx::MapDocument&, const QRect&, QPoint, int) {};

// ---- The map ----------------------------------------------------------------------------

// Blocks of every function class (class 0 does nothing and gets no mark), every set of
// trigger options and act on down or not, in an order the same on every run: about half
// of them marked. `everyBlock`: each block marked.
qx::MapDocument mapOf(int width, int height, bool everyBlock = false) {
    qx::MapDocument doc;
    doc.makeNewMap(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height));
    std::mt19937 engine(11);
    for (qx::Block& b : doc.blocks) {
        const auto random = [&engine](unsigned range) {
            return static_cast<std::uint8_t>(engine() % range);
        };
        const std::uint8_t functionClass = everyBlock ? 1 + random(15) : random(16);
        b.FunctionByte = static_cast<std::uint8_t>(
            functionClass << 4 | (random(3) == 0 ? flagmarks::DefaultEventFlags : random(16)));
        b.Param1 = random(20);
        b.Param2 = random(3);
        if (random(4) == 0 || everyBlock)
            b.AttributeByte = qx::attribute::ActOnDown;
    }
    return doc;
}

// ---- The painters -----------------------------------------------------------------------

// The view's drawing area within its window, as MapPicture gives the overlay painter.
const QSize View(200, 150);
const QRect Area(QPoint(6, 4), View);

// The blocks the view asks for when `shown` (painter pixels) is painted.
QRect blocksOf(const QRect& shown, QPoint scroll, int side) {
    return QRect(scroll + QPoint(shown.left() / side, shown.top() / side),
                 scroll + QPoint(shown.right() / side, shown.bottom() / side));
}

enum class Painter {
    Plain,
    TranslatedAndClipped,
    // Clipped to a rectangle whose sides cut through marks at every zoom.
    ClippedThroughMarks,
    // On pixels of three bytes, and clipped to two rectangles: the marks' image is laid
    // over by the painter.
    OtherPixels,
    TwoRectangles,
};

struct Case {
    const qx::MapDocument& doc;
    QSize view;
    int side;
    double ratio;
    Painter painter;
    QPoint scroll;
    QRect shown;
};

QImage drawnOnImage(Draw draw, const Case& c) {
    const QRect area(Area.topLeft(), c.view);
    QImage image = background(area.size() + QSize(12, 8), c.ratio);
    if (c.painter == Painter::OtherPixels)
        image.convertTo(QImage::Format_RGB888);
    QPainter painter(&image);
    if (c.painter == Painter::TranslatedAndClipped || c.painter == Painter::OtherPixels) {
        painter.setClipRect(area);
        painter.translate(area.topLeft());
    }
    if (c.painter == Painter::ClippedThroughMarks) {
        painter.translate(area.topLeft());
        painter.setClipRect(QRect(15, 1, 147, 126));
    }
    if (c.painter == Painter::TwoRectangles)
        painter.setClipRegion(QRegion(5, 8, 90, 60) + QRegion(70, 50, 120, 90));
    draw(painter, c.doc, blocksOf(c.shown, c.scroll, c.side), c.scroll, c.side);
    painter.end();
    return image;
}

QImage drawnInWindow(Draw draw, const qx::MapDocument& doc, int side, QPoint scroll, double ratio,
                     const QRegion& part) {
    const auto paint = [&](QPainter& painter, const QRect& shown) {
        draw(painter, doc, blocksOf(shown, scroll, side), scroll, side);
    };
    return pixeltest::drawnInWindow(Area, Area.size() + QSize(12, 8), paint, ratio, part);
}

const std::pair<const char*, Painter> Painters[] = {
    {"plain", Painter::Plain},
    {"translated and clipped", Painter::TranslatedAndClipped},
    {"clipped through marks", Painter::ClippedThroughMarks},
    {"other pixels", Painter::OtherPixels},
    {"two rectangles", Painter::TwoRectangles}};

// The scroll of the 40 x 30 map that puts its right and bottom ends inside the view, past
// the middle.
QPoint endInView(int side) {
    return {40 - std::max(2, View.width() / 2 / side), 30 - std::max(2, View.height() / 2 / side)};
}

// 25 % to 400 %.
constexpr int Sides[] = {4, 8, 16, 32, 48, 64};

} // namespace

class tst_FlagMarks : public QObject {
    Q_OBJECT

private slots:
    void sameAsThePainter_data();
    void sameAsThePainter();
    void sameAsThePainterWithThousandsOfMarks_data();
    void sameAsThePainterWithThousandsOfMarks();
    void sameAsThePainterInAWindow_data();
    void sameAsThePainterInAWindow();
};

void tst_FlagMarks::sameAsThePainter_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("painter");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QRect>("shown");
    const QRect whole(QPoint(0, 0), View);
    // Through marks, and past the view's top left.
    const QRect cut(21, 13, 93, 71);
    const QRect beyond(-7, -5, 130, 70);
    for (const int side : Sides)
        for (const double ratio : {1.0, 2.0})
            for (const auto& [painterName, painter] : Painters)
                for (const auto& [scrollName, scroll] :
                     {std::pair{"scrolled", QPoint(3, 2)},
                      std::pair{"at the map's end", endInView(side)}})
                    for (const auto& [shownName, shown] :
                         {std::pair{"whole view", whole}, std::pair{"part", cut},
                          std::pair{"past the corner", beyond}})
                        QTest::addRow("%d %%, ratio %g, %s, %s, %s", side * 100 / 16, ratio,
                                      painterName, scrollName, shownName)
                            << side << ratio << int(painter) << scroll << shown;
    // The painter draws at a ratio of 1.5 itself.
    QTest::newRow("100 %, ratio 1.5")
        << 16 << 1.5 << int(Painter::TranslatedAndClipped) << QPoint(3, 2) << cut;
    QTest::newRow("25 %, ratio 1.5")
        << 4 << 1.5 << int(Painter::TranslatedAndClipped) << QPoint(3, 2) << whole;
}

void tst_FlagMarks::sameAsThePainter() {
    QFETCH(int, side);
    QFETCH(double, ratio);
    QFETCH(int, painter);
    QFETCH(QPoint, scroll);
    QFETCH(QRect, shown);
    const qx::MapDocument doc = mapOf(40, 30);
    const Case c{doc, View, side, ratio, static_cast<Painter>(painter), scroll, shown};
    const QImage reference = drawnOnImage(Reference, c);
    QCOMPARE(difference(drawnOnImage(Drawn, c), reference), QString());
    // The table draws something in each case.
    QVERIFY(reference != drawnOnImage(Nothing, c));
}

void tst_FlagMarks::sameAsThePainterWithThousandsOfMarks_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("painter");
    for (const double ratio : {1.0, 2.0})
        for (const auto& [painterName, painter] : Painters)
            QTest::addRow("25 %%, ratio %g, %s", ratio, painterName) << ratio << int(painter);
}

// A map of 128 x 128 blocks, each marked, in view at 25 %: enough marks that they are
// drawn in bands of rows at once.
void tst_FlagMarks::sameAsThePainterWithThousandsOfMarks() {
    QFETCH(double, ratio);
    QFETCH(int, painter);
    const qx::MapDocument doc = mapOf(128, 128, true);
    const QSize view(520, 516);
    const Case c{doc,
                 view,
                 4,
                 ratio,
                 static_cast<Painter>(painter),
                 QPoint(0, 0),
                 QRect(QPoint(0, 0), view)};
    QCOMPARE(difference(drawnOnImage(Drawn, c), drawnOnImage(Reference, c)), QString());
}

void tst_FlagMarks::sameAsThePainterInAWindow_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRegion>("part");
    const std::pair<const char*, QRegion> parts[] = {
        {"whole", QRegion(QRect(QPoint(0, 0), Area.size() + QSize(12, 8)))},
        {"one part", QRegion(41, 27, 45, 35)},
        {"two parts", QRegion(30, 20, 50, 30) + QRegion(110, 70, 60, 50)}};
    for (const int side : {4, 16, 32})
        for (const double ratio : {1.0, 2.0})
            for (const auto& [name, part] : parts)
                QTest::addRow("%d %%, ratio %g, %s", side * 100 / 16, ratio, name)
                    << side << ratio << part;
}

void tst_FlagMarks::sameAsThePainterInAWindow() {
    QFETCH(int, side);
    QFETCH(double, ratio);
    QFETCH(QRegion, part);
    const qx::MapDocument doc = mapOf(40, 30);
    const QImage reference = drawnInWindow(Reference, doc, side, QPoint(3, 2), ratio, part);
    QCOMPARE(difference(drawnInWindow(Drawn, doc, side, QPoint(3, 2), ratio, part), reference),
             QString());
    QVERIFY(reference != drawnInWindow(Nothing, doc, side, QPoint(3, 2), ratio, part));
}

QTEST_MAIN(tst_FlagMarks)
#include "tst_flagmarks.moc"
