// The path nodes of the sprite layer, side by side with the way the painter first drew
// them, which this test keeps as its reference: the squares two painter calls a colour,
// the arrowheads one path (filled odd-even at first, which left holes where two overlap;
// now by the winding rule, as they are all turned the same way). pathnodes::draw writes the pixels
// itself; on every painter the view may give it (zoom, device pixel ratio, translation, clip, the
// part of the window being painted) the pixels must be the same.

#include "support/overlaypixels.h"
#include "view/arrowheadfill.h"
#include "view/pathnodes.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using pixeltest::background;
using pixeltest::difference;

// ---- The marks as the painter first drew them -------------------------------------------

QPoint referenceToPainter(int x, int y, QPoint origin, int blockPixels) {
    return {(x + 8 - origin.x()) * blockPixels / 16, (y + 8 - origin.y()) * blockPixels / 16};
}

void referenceArrow(QPainterPath& arrows, QPoint from, QPoint to) {
    const QPointF d = QPointF(to - from);
    const double length = std::hypot(d.x(), d.y());
    if (length < 16)
        return;
    const QPointF along = d / length;
    const QPointF across(-along.y(), along.x());
    const QPointF tip = (QPointF(from) + QPointF(to)) / 2 + along * 3;
    arrows.addPolygon(
        QPolygonF({tip, tip - along * 6 + across * 3.5, tip - along * 6 - across * 3.5, tip}));
}

void referenceDraw(QPainter& painter, const qx::SpriteList& templates, QPoint origin,
                   int blockPixels, const QRect& shown) {
    const auto meets = [&shown](QPoint a, QPoint b) {
        return QRect(a, b).normalized().adjusted(-6, -6, 6, 6).intersects(shown);
    };
    QPainterPath arrows;
    std::vector<QRect> nodes;
    std::vector<QRect> starts;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const auto path = templates.nodes(i);
        if (path.empty())
            continue;
        const QPoint start =
            referenceToPainter(templates[i].X, templates[i].Y, origin, blockPixels);
        QPoint current = start;
        for (const qx::PathNode& node : path) {
            const QPoint next = referenceToPainter(node.X, node.Y, origin, blockPixels);
            if (meets(current, next)) {
                referenceArrow(arrows, current, next);
                if (const QRect square = pathnodes::nodeRect(next, false); square.intersects(shown))
                    nodes.push_back(square);
            }
            current = next;
        }
        if (const QRect square = pathnodes::nodeRect(start, true); square.intersects(shown))
            starts.push_back(square);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The arrowheads are all turned the same way: where they overlap, all show.
    arrows.setFillRule(Qt::WindingFill);
    if (!arrows.isEmpty())
        painter.fillPath(arrows, QColor(255, 140, 0));
    painter.setPen(Qt::NoPen);
    for (const auto& [squares, colour] :
         {std::pair{&nodes, QColor(255, 255, 255)}, std::pair{&starts, QColor(40, 220, 60)}}) {
        if (squares->empty())
            continue;
        painter.setBrush(QColor(20, 20, 20));
        painter.drawRects(squares->data(), static_cast<int>(squares->size()));
        for (QRect& square : *squares)
            square.adjust(1, 1, -1, -1);
        painter.setBrush(colour);
        painter.drawRects(squares->data(), static_cast<int>(squares->size()));
    }
    painter.restore();
}

// ---- The templates --------------------------------------------------------------------

using Draw = void (*)(QPainter&, const qx::SpriteList&, QPoint, int, const QRect&);

const Draw Drawn = pathnodes::draw;
const Draw Reference = referenceDraw;

// The view's top-left map pixel, as a scroll of (2, 1) blocks gives it.
const QPoint Origin(32, 16);
// The painter pixels shown: 160 x 120, as the view's drawing area.
const QSize View(160, 120);

// Random numbers the same on every run.
class Steps {
public:
    int next(int range) { return static_cast<int>(engine_() % static_cast<unsigned>(range)); }

private:
    std::mt19937 engine_{7};
};

void add(qx::SpriteList& list, QPoint start, const std::vector<QPoint>& path) {
    qx::SpriteRecord record;
    record.Kind = 5;
    record.X = static_cast<std::int16_t>(start.x());
    record.Y = static_cast<std::int16_t>(start.y());
    record.hasNodeStorage = true;
    std::vector<qx::PathNode> nodes;
    for (const QPoint p : path)
        nodes.push_back({static_cast<std::int16_t>(p.x()), static_cast<std::int16_t>(p.y())});
    list.append(record, nodes);
}

// Map pixel of painter pixel `p` (before the block centre is added) at `blockPixels`.
QPoint mapPixel(QPoint painter, int blockPixels) {
    return Origin + painter * 16 / blockPixels - QPoint(8, 8);
}

// Segments of every length around the shortest with an arrowhead, each way; nodes at the
// view's edges and beyond them; two templates on one path (their arrowheads cover each
// other); long segments across the view; and `randomPaths` random short paths.
qx::SpriteList templatesFor(int blockPixels, int randomPaths = 300) {
    qx::SpriteList list;
    const QPoint directions[] = {{1, 0},  {0, 1}, {-1, 0}, {0, -1}, {1, 1},
                                 {-1, 1}, {3, 4}, {-4, 3}, {5, -2}, {-2, -7}};
    int row = 0;
    for (const int mapLength : {3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65}) {
        const QPoint start = Origin + QPoint(20, 12 + 9 * row++ * 16 / blockPixels);
        std::vector<QPoint> path;
        QPoint at = start;
        for (const QPoint d : directions) {
            const double norm = std::hypot(d.x(), d.y());
            at += QPoint(static_cast<int>(std::lround(d.x() * mapLength / norm)),
                         static_cast<int>(std::lround(d.y() * mapLength / norm)));
            path.push_back(at);
        }
        add(list, start, path);
    }
    // At the edges of the view, and past them.
    const int w = View.width() * 16 / blockPixels;
    const int h = View.height() * 16 / blockPixels;
    const QPoint o = Origin - QPoint(8, 8);
    add(list, o, {o + QPoint(w - 1, 0), o + QPoint(w - 1, h - 1), o + QPoint(0, h - 1), o});
    add(list, o + QPoint(-30, 40),
        {o + QPoint(50, -30), o + QPoint(w + 20, h / 2), o + QPoint(w / 2, h + 25),
         o + QPoint(-3, h / 3)});
    add(list, o + QPoint(2, 2), {o + QPoint(2, -60), o + QPoint(w - 2, -1), o + QPoint(w, h)});
    // One path twice, and a path across it.
    const std::vector<QPoint> twice = {mapPixel({90, 40}, blockPixels),
                                       mapPixel({120, 70}, blockPixels)};
    add(list, mapPixel({60, 40}, blockPixels), twice);
    add(list, mapPixel({60, 40}, blockPixels), twice);
    add(list, mapPixel({75, 30}, blockPixels),
        {mapPixel({75, 52}, blockPixels), mapPixel({108, 52}, blockPixels)});
    // Long segments.
    add(list, o + QPoint(-400, -300), {o + QPoint(w + 400, h + 350), o + QPoint(w / 3, -500)});
    // From one end of the map's coordinates to the other, its arrowhead in view.
    add(list, QPoint(-32000, -31000), {QPoint(32000 + 2 * o.x() + w, 31000 + 2 * o.y() + h)});
    Steps steps;
    for (int t = 0; t < randomPaths; ++t) {
        QPoint at = o + QPoint(steps.next(w + 60) - 30, steps.next(h + 60) - 30);
        const QPoint start = at;
        std::vector<QPoint> path;
        for (int k = steps.next(6); k >= 0; --k) {
            const int reach = 24 * 16 / blockPixels + 8;
            at += QPoint(steps.next(2 * reach + 1) - reach, steps.next(2 * reach + 1) - reach);
            path.push_back(at);
        }
        add(list, start, path);
    }
    // Templates without a path draw nothing.
    add(list, o + QPoint(40, 40), {});
    return list;
}

// ---- Triangles ------------------------------------------------------------------------

// Triangles over a device of `size`, some past its sides, some thin, some with corners on
// the painter's 1/64 pixel steps and half steps, where its rounding decides.
std::vector<std::array<QPointF, 3>> randomTriangles(QSize size, int count, Steps& steps) {
    const auto coordinate = [&steps](int range) {
        const int kind = steps.next(3);
        const double whole = steps.next(range + 40) - 20;
        if (kind == 0)
            return whole + steps.next(64) / 64.0;
        if (kind == 1)
            return whole + (2 * steps.next(64) + 1) / 128.0;
        return whole + steps.next(1000000) / 1000000.0;
    };
    std::vector<std::array<QPointF, 3>> triangles;
    for (int t = 0; t < count; ++t) {
        const QPointF a(coordinate(size.width()), coordinate(size.height()));
        const double reach = steps.next(4) == 0 ? 60 : 8;
        const auto near = [&](double v) { return v + (steps.next(2001) - 1000) * reach / 1000; };
        triangles.push_back(
            {a, QPointF(near(a.x()), near(a.y())),
             steps.next(5) == 0 ? QPointF(a.x(), near(a.y())) : QPointF(near(a.x()), near(a.y()))});
    }
    return triangles;
}

// ---- The painters ---------------------------------------------------------------------

// The view's drawing area within its window, as MapPicture gives the overlay painter.
const QRect Area(QPoint(7, 5), View);

enum class Painter {
    Plain,
    TranslatedAndClipped,
    // On pixels of three bytes, and clipped to two rectangles: the marks' image is laid
    // over by the painter.
    OtherPixels,
    TwoRectangles,
};

QImage drawnOnImage(const Draw& draw, const qx::SpriteList& templates, int blockPixels,
                    double ratio, Painter kind, const QRect& shown) {
    QImage image = background(Area.size() + QSize(14, 10), ratio);
    if (kind == Painter::OtherPixels)
        image.convertTo(QImage::Format_RGB888);
    QPainter painter(&image);
    if (kind == Painter::TranslatedAndClipped || kind == Painter::OtherPixels) {
        painter.setClipRect(Area);
        painter.translate(Area.topLeft());
    }
    if (kind == Painter::TwoRectangles)
        painter.setClipRegion(QRegion(5, 8, 70, 50) + QRegion(60, 40, 90, 70));
    draw(painter, templates, Origin, blockPixels, shown);
    painter.end();
    return image;
}

QImage drawnInWindow(const Draw& draw, const qx::SpriteList& templates, int blockPixels,
                     double ratio, const QRegion& part) {
    const auto paint = [&](QPainter& painter, const QRect& shown) {
        draw(painter, templates, Origin, blockPixels, shown);
    };
    return pixeltest::drawnInWindow(Area, Area.size() + QSize(14, 10), paint, ratio, part);
}

} // namespace

class tst_PathNodes : public QObject {
    Q_OBJECT

private slots:
    void fillsAsThePainter_data();
    void fillsAsThePainter();
    void sameAsThePainter_data();
    void sameAsThePainter();
    void sameAsThePainterWithThousandsOfTemplates_data();
    void sameAsThePainterWithThousandsOfTemplates();
    void sameAsThePainterInAWindow_data();
    void sameAsThePainterInAWindow();
    void arrowheadsThatOverlapStayWhole();
};

void tst_PathNodes::fillsAsThePainter_data() {
    QTest::addColumn<QRect>("clip");
    QTest::newRow("whole device") << QRect();
    QTest::newRow("clipped") << QRect(13, 9, 61, 47);
    QTest::newRow("one column") << QRect(40, 0, 1, 80);
}

// The triangles filled by the painter one by one, against the same filled into an image and
// laid over: also where they overlap and where the painter's clip cuts them.
void tst_PathNodes::fillsAsThePainter() {
    QFETCH(QRect, clip);
    const QSize size(100, 80);
    Steps steps;
    for (int round = 0; round < 40; ++round) {
        const auto triangles = randomTriangles(size, 1 + round * 5, steps);
        QImage reference(size, QImage::Format_RGB32);
        reference.fill(Qt::black);
        QImage drawn = reference;
        {
            // Turned either way, each filled where it lies.
            QPainter painter(&reference);
            if (!clip.isNull())
                painter.setClipRect(clip);
            for (const auto& t : triangles) {
                QPainterPath path;
                path.addPolygon(QPolygonF({t[0], t[1], t[2], t[0]}));
                painter.fillPath(path, QColor(255, 140, 0));
            }
        }
        QImage filled(size, QImage::Format_ARGB32_Premultiplied);
        filled.fill(Qt::transparent);
        ArrowheadFill fill(reinterpret_cast<QRgb*>(filled.bits()), filled.bytesPerLine() / 4,
                           filled.rect());
        for (const auto& t : triangles)
            fill.fill(t, qRgb(255, 140, 0));
        {
            QPainter painter(&drawn);
            if (!clip.isNull())
                painter.setClipRect(clip);
            painter.drawImage(0, 0, filled);
        }
        QCOMPARE(difference(drawn, reference), QString());
    }
}

void tst_PathNodes::sameAsThePainter_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("painter");
    QTest::addColumn<QRect>("shown");
    const QRect whole(QPoint(0, 0), View);
    // Through squares and arrowheads, and past the view's top left.
    const QRect cut(23, 17, 61, 45);
    const QRect beyond(-7, -5, 120, 60);
    for (const int percent : {25, 50, 100, 200, 400})
        for (const double ratio : {1.0, 2.0})
            for (const auto& [painterName, painter] :
                 {std::pair{"plain", Painter::Plain},
                  std::pair{"translated and clipped", Painter::TranslatedAndClipped},
                  std::pair{"other pixels", Painter::OtherPixels},
                  std::pair{"two rectangles", Painter::TwoRectangles}})
                for (const auto& [shownName, shown] :
                     {std::pair{"whole view", whole}, std::pair{"part", cut},
                      std::pair{"past the corner", beyond}})
                    QTest::addRow("%d %%, ratio %g, %s, %s", percent, ratio, painterName, shownName)
                        << percent << ratio << int(painter) << shown;
    // The painter draws at a ratio of 1.5 itself.
    QTest::newRow("100 %, ratio 1.5") << 100 << 1.5 << int(Painter::TranslatedAndClipped) << cut;
    // Rectangles QRect::intersects still meets.
    QTest::newRow("shown of no width") << 100 << 1.0 << int(Painter::Plain) << QRect(60, 20, 0, 50);
    QTest::newRow("shown upside down")
        << 100 << 1.0 << int(Painter::Plain) << QRect(QPoint(90, 70), QPoint(40, 30));
    QTest::newRow("nothing shown") << 100 << 1.0 << int(Painter::Plain) << QRect();
}

void tst_PathNodes::sameAsThePainter() {
    QFETCH(int, percent);
    QFETCH(double, ratio);
    QFETCH(int, painter);
    QFETCH(QRect, shown);
    const int blockPixels = 16 * percent / 100;
    const qx::SpriteList templates = templatesFor(blockPixels);
    const auto kind = static_cast<Painter>(painter);
    const QImage reference = drawnOnImage(Reference, templates, blockPixels, ratio, kind, shown);
    const QImage drawn = drawnOnImage(Drawn, templates, blockPixels, ratio, kind, shown);
    QCOMPARE(difference(drawn, reference), QString());
    // The table draws something in each case it means to.
    if (!shown.isNull())
        QVERIFY(reference !=
                drawnOnImage([](QPainter&, const qx::SpriteList&, QPoint, int, const QRect&) {},
                             templates, blockPixels, ratio, kind, shown));
}

void tst_PathNodes::sameAsThePainterWithThousandsOfTemplates_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("painter");
    QTest::newRow("100 %, ratio 2, translated and clipped")
        << 100 << 2.0 << int(Painter::TranslatedAndClipped);
    QTest::newRow("400 %, ratio 2, plain") << 400 << 2.0 << int(Painter::Plain);
    QTest::newRow("25 %, ratio 2, two rectangles") << 25 << 2.0 << int(Painter::TwoRectangles);
    QTest::newRow("50 %, ratio 2, other pixels") << 50 << 2.0 << int(Painter::OtherPixels);
}

// Enough templates and marks that they are gathered in runs and drawn in bands of rows at
// once.
void tst_PathNodes::sameAsThePainterWithThousandsOfTemplates() {
    QFETCH(int, percent);
    QFETCH(double, ratio);
    QFETCH(int, painter);
    const int blockPixels = 16 * percent / 100;
    const qx::SpriteList templates = templatesFor(blockPixels, 9000);
    const auto kind = static_cast<Painter>(painter);
    const QRect shown(QPoint(0, 0), View);
    const QImage reference = drawnOnImage(Reference, templates, blockPixels, ratio, kind, shown);
    const QImage drawn = drawnOnImage(Drawn, templates, blockPixels, ratio, kind, shown);
    QCOMPARE(difference(drawn, reference), QString());
}

void tst_PathNodes::sameAsThePainterInAWindow_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRegion>("part");
    const QRegion two = QRegion(30, 20, 50, 30) + QRegion(100, 60, 40, 50);
    for (const int percent : {50, 100, 200})
        for (const double ratio : {1.0, 2.0}) {
            QTest::addRow("%d %%, ratio %g, whole", percent, ratio)
                << percent << ratio << QRegion(QRect(QPoint(0, 0), Area.size() + QSize(14, 10)));
            QTest::addRow("%d %%, ratio %g, one part", percent, ratio)
                << percent << ratio << QRegion(40, 30, 45, 35);
            QTest::addRow("%d %%, ratio %g, two parts", percent, ratio) << percent << ratio << two;
        }
}

void tst_PathNodes::sameAsThePainterInAWindow() {
    QFETCH(int, percent);
    QFETCH(double, ratio);
    QFETCH(QRegion, part);
    const int blockPixels = 16 * percent / 100;
    const qx::SpriteList templates = templatesFor(blockPixels);
    const QImage reference = drawnInWindow(Reference, templates, blockPixels, ratio, part);
    const QImage drawn = drawnInWindow(Drawn, templates, blockPixels, ratio, part);
    QCOMPARE(difference(drawn, reference), QString());
}

QTEST_MAIN(tst_PathNodes)
// A platform that goes there and back has two arrowheads at each segment's middle, one
// over the other, and two templates on one path have the same arrowhead twice: each shows
// whole, as it does alone.
void tst_PathNodes::arrowheadsThatOverlapStayWhole() {
    const QPoint a = Origin + QPoint(16, 32);
    const QPoint b = a + QPoint(96, 0);
    const auto orange = [](const QImage& image) {
        QSet<QPair<int, int>> pixels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 140, 0))
                    pixels.insert({x, y});
        return pixels;
    };
    const auto drawn = [](const qx::SpriteList& list) {
        return drawnOnImage(Drawn, list, 16, 1.0, Painter::Plain, QRect(QPoint(0, 0), View));
    };
    qx::SpriteList there;
    add(there, a, {b});
    qx::SpriteList back;
    add(back, b, {a});
    qx::SpriteList both = there;
    add(both, b, {a});
    qx::SpriteList twice = there;
    add(twice, a, {b});
    const auto alone = orange(drawn(there));
    QVERIFY(!alone.isEmpty());
    QCOMPARE(orange(drawn(both)), alone + orange(drawn(back)));
    QCOMPARE(orange(drawn(twice)), alone);
}

#include "tst_pathnodes.moc"
