// The map's picture at whole scales: enlarged, it is the 16-pixels-a-block picture with
// every pixel a square; reduced, each block is its cell reduced. Links the renderer alone,
// without the widgets.

#include "render/blockrenderer.h"
#include "render/scaledrender.h"
#include "support/mapbuilder.h"

#include <QtTest>
#include <cmath>
#include <vector>

Q_DECLARE_METATYPE(std::vector<qx::PathNode>)

namespace {

constexpr int Block = BlockRenderer::BlockSize;

// A map with every layer's pictures, foreground blocks, an icon without a cell and
// templates whose pictures and paths lie across blocks and off the map.
qx::MapDocument variedMap() {
    qx::MapDocument doc = qx::test::sampleDocument(23, 21);
    doc.IconMap(5, 4) = 200;
    doc.block(6, 4).AttributeByte |= qx::attribute::Foreground;
    doc.SpriteTemplates.append({4, 40, 72, true, 0},
                               std::vector<qx::PathNode>{{200, 90}, {-40, 300}});
    doc.SpriteTemplates.append({9, 360, 328, false, 0});
    return doc;
}

QImage nearestNeighbour(const QImage& image, int scale) {
    return image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// The full picture's blocks `blocks`, black off the map.
QImage fullPart(const qx::MapDocument& doc, QRect blocks, std::uint8_t layer, bool highlight) {
    const QImage full = BlockRenderer::renderMap(doc, qx::Tool(layer), highlight);
    QImage part(blocks.size() * Block, QImage::Format_RGB32);
    part.fill(Qt::black);
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (const QPoint at = blocks.topLeft() * Block + QPoint(x, y); full.rect().contains(at))
                part.setPixel(x, y, full.pixel(at));
    return part;
}

// Block (x, y) alone on black in `layer`, without the foreground outline: its cell.
QImage cellOf(const qx::MapDocument& doc, int x, int y, std::uint8_t layer) {
    QImage cell(Block, Block, QImage::Format_RGB32);
    cell.fill(Qt::black);
    BlockRenderer::paintBlock(cell, {0, 0}, doc, x, y, qx::Tool(layer), false);
    return cell;
}

// Each `factor` square of `image` made one pixel: the square's pixel at (factor / 2,
// factor / 2).
QImage sampled(const QImage& image, int factor) {
    QImage out(image.size() / factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, image.pixel(x * factor + factor / 2, y * factor + factor / 2));
    return out;
}

void xorOutline(QImage& image, QRect square) {
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            if (y == square.top() || y == square.bottom() || x == square.left() ||
                x == square.right())
                image.setPixel(x, y, image.pixel(x, y) ^ BlockRenderer::ForegroundXor);
}

} // namespace

class TestScaledRender : public QObject {
    Q_OBJECT

private slots:
    void enlargedIsTheFullPictureWithSquarePixels_data();
    void enlargedIsTheFullPictureWithSquarePixels();
    void enlargeClipsToBothImages();
    void paintedMapIsTheRenderClipped_data();
    void paintedMapIsTheRenderClipped();
    void reducedBlocksAreTheirCellsReduced_data();
    void reducedBlocksAreTheirCellsReduced();
    void reducedSpritesAreTheFullPictureReduced();
    void pathsShowAlongTheirLengthAtEveryZoom_data();
    void pathsShowAlongTheirLengthAtEveryZoom();
    void reductionsMustDivideTheBlock();
};

void TestScaledRender::enlargedIsTheFullPictureWithSquarePixels_data() {
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<QRect>("blocks");
    QTest::addColumn<int>("scale");
    const QRect whole(0, 0, 23, 21), inside(3, 2, 9, 7), across(18, -2, 8, 6);
    for (const int scale : {1, 2, 3, 8}) {
        QTest::addRow("icons x%d", scale) << 0 << true << whole << scale;
        QTest::addRow("shapes x%d", scale) << 1 << false << inside << scale;
        QTest::addRow("functions x%d", scale) << 2 << true << across << scale;
        QTest::addRow("sprites x%d", scale) << 3 << true << inside << scale;
        QTest::addRow("sprites off the map x%d", scale) << 3 << false << across << scale;
    }
}

void TestScaledRender::enlargedIsTheFullPictureWithSquarePixels() {
    QFETCH(int, layer);
    QFETCH(bool, highlight);
    QFETCH(QRect, blocks);
    QFETCH(int, scale);
    const qx::MapDocument doc = variedMap();
    const auto mode = static_cast<std::uint8_t>(layer);
    const QImage image = ScaledRender::renderMap(doc, blocks, qx::Tool(mode), highlight, scale);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image, nearestNeighbour(fullPart(doc, blocks, mode, highlight), scale));
}

// Drawn into a target that cuts blocks on every side, the pixels are those of the whole
// render at the same place, and the target's other pixels stay as they were.
void TestScaledRender::paintedMapIsTheRenderClipped_data() {
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("target");
    for (const int scale : {2, 3, 5, 8}) {
        QTest::addRow("icons x%d cut on all sides", scale)
            << 0 << scale << QPoint(-7 * scale - 3, -5 * scale - 1) << QSize(301, 203);
        QTest::addRow("functions x%d inside", scale)
            << 2 << scale << QPoint(13, 9) << QSize(2000, 1500);
        QTest::addRow("sprites x%d cut", scale) << 3 << scale << QPoint(-11, -37) << QSize(97, 71);
        QTest::addRow("icons x%d one cut block", scale)
            << 0 << scale << QPoint(-5, -5) << QSize(16 * scale - 11, 3);
    }
}

void TestScaledRender::paintedMapIsTheRenderClipped() {
    QFETCH(int, layer);
    QFETCH(int, scale);
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, target);
    const qx::MapDocument doc = variedMap();
    const auto mode = static_cast<std::uint8_t>(layer);
    const QRect blocks(2, 1, 20, 18);
    const QImage whole = ScaledRender::renderMap(doc, blocks, qx::Tool(mode), true, scale);
    constexpr QRgb Untouched = 0xFF123456;
    QImage painted(target, QImage::Format_RGB32);
    painted.fill(Untouched);
    ScaledRender::paintMap(painted, topLeft, doc, blocks, qx::Tool(mode), true, scale);
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const QPoint inWhole = QPoint(x, y) - topLeft;
            const QRgb expected = whole.rect().contains(inWhole) ? whole.pixel(inWhole) : Untouched;
            if (painted.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
}

void TestScaledRender::enlargeClipsToBothImages() {
    QImage source(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 30, y * 50, 9));
    struct Case {
        QPoint topLeft;
        QRect sourceRect;
    };
    const Case cases[] = {
        {{0, 0}, source.rect()},  {{-5, -4}, source.rect()}, {{10, 3}, {2, 1, 4, 3}},
        {{4, 2}, {-2, -1, 5, 9}}, {{30, 20}, source.rect()},
    };
    constexpr int Scale = 3;
    constexpr QRgb Background = 0xFF123456;
    for (const Case& c : cases) {
        QImage target(24, 17, QImage::Format_RGB32);
        target.fill(Background);
        ScaledRender::enlarge(target, c.topLeft, source, c.sourceRect, Scale);
        QImage expected(target.size(), QImage::Format_RGB32);
        expected.fill(Background);
        for (int y = 0; y < c.sourceRect.height() * Scale; ++y)
            for (int x = 0; x < c.sourceRect.width() * Scale; ++x) {
                const QPoint from = c.sourceRect.topLeft() + QPoint(x / Scale, y / Scale);
                const QPoint to = c.topLeft + QPoint(x, y);
                if (source.rect().contains(from) && expected.rect().contains(to))
                    expected.setPixel(to, source.pixel(from));
            }
        QCOMPARE(target, expected);
    }
}

void TestScaledRender::reducedBlocksAreTheirCellsReduced_data() {
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<int>("factor");
    for (const int factor : {2, 4}) {
        QTest::addRow("icons /%d", factor) << 0 << false << factor;
        QTest::addRow("icons marked /%d", factor) << 0 << true << factor;
        QTest::addRow("shapes marked /%d", factor) << 1 << true << factor;
        QTest::addRow("functions /%d", factor) << 2 << false << factor;
    }
}

void TestScaledRender::reducedBlocksAreTheirCellsReduced() {
    QFETCH(int, layer);
    QFETCH(bool, highlight);
    QFETCH(int, factor);
    const qx::MapDocument doc = variedMap();
    const auto mode = static_cast<std::uint8_t>(layer);
    const QRect blocks(-1, 3, 26, 19); // past the map's left, right and bottom edges
    const QImage image =
        ScaledRender::renderReduced(doc, blocks, qx::Tool(mode), highlight, factor);
    const int side = Block / factor;
    QCOMPARE(image.size(), blocks.size() * side);
    for (int y = blocks.top(); y <= blocks.bottom(); ++y)
        for (int x = blocks.left(); x <= blocks.right(); ++x) {
            const QRect square((QPoint(x, y) - blocks.topLeft()) * side, QSize(side, side));
            QImage expected(side, side, QImage::Format_RGB32);
            expected.fill(Qt::black);
            if (doc.contains(x, y)) {
                expected = sampled(cellOf(doc, x, y, mode), factor);
                if (highlight && doc.block(x, y).foreground())
                    xorOutline(expected, expected.rect());
            }
            QVERIFY2(image.copy(square) == expected,
                     qPrintable(QStringLiteral("block %1, %2").arg(x).arg(y)));
        }
}

// The templates' pictures reduce as the full picture does; their paths are drawn at the
// reduced size instead (pathsShowAlongTheirLengthAtEveryZoom), so they are left out here.
void TestScaledRender::reducedSpritesAreTheFullPictureReduced() {
    qx::MapDocument doc = variedMap();
    qx::SpriteList pictures;
    for (std::size_t i = 0; i < doc.SpriteTemplates.size(); ++i)
        pictures.append(doc.SpriteTemplates[i]);
    doc.SpriteTemplates = pictures;
    const QRect blocks(0, 0, 23, 21);
    for (const int factor : {2, 4}) {
        const QImage image =
            ScaledRender::renderReduced(doc, blocks, qx::Tool::Sprites, false, factor);
        QCOMPARE(image, sampled(BlockRenderer::renderMap(doc, qx::Tool::Sprites, false), factor));
    }
}

void TestScaledRender::pathsShowAlongTheirLengthAtEveryZoom_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<std::vector<qx::PathNode>>("nodes");
    QTest::addColumn<QRect>("blocks");
    const QRect whole(0, 0, 40, 30);
    const QRect part(7, 5, 21, 17); // the path runs past its edges
    const std::vector<qx::PathNode> square{{320, 64}, {320, 288}, {64, 288}, {64, 64}};
    const std::vector<qx::PathNode> slopes{{400, 96}, {112, 432}, {600, 400}, {48, 460}};
    // As a map file may hold them: starts and nodes off the blocks' grid.
    const std::vector<qx::PathNode> offGrid{{301, 77}, {303, 333}, {27, 331}, {555, 3}};
    for (const auto& [name, blocks] : {std::pair("whole", whole), std::pair("part", part)}) {
        QTest::addRow("horizontal and vertical, %s", name) << QPoint(64, 64) << square << blocks;
        QTest::addRow("diagonal and steep, %s", name) << QPoint(16, 16) << slopes << blocks;
        QTest::addRow("off the block grid, %s", name) << QPoint(13, 75) << offGrid << blocks;
    }
}

// A path segment shows a line of lit pixels wherever it crosses the picture, at every
// zoom: a reduction that only sampled the full picture would miss the lines between
// its samples.
void TestScaledRender::pathsShowAlongTheirLengthAtEveryZoom() {
    QFETCH(QPoint, start);
    QFETCH(std::vector<qx::PathNode>, nodes);
    QFETCH(QRect, blocks);
    // Blocks of an icon without a white pixel, so that every white pixel is the path's.
    int plainIcon = 0;
    const auto hasWhite = [](const QImage& cell) {
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y) == BlockRenderer::PathColour)
                    return true;
        return false;
    };
    qx::MapDocument doc;
    doc.resizeLayers(40, 30);
    while (hasWhite(cellOf(doc, 0, 0, 3)))
        for (qx::Block& block : doc.blocks)
            block.icon = static_cast<std::uint8_t>(++plainIcon);
    doc.SpriteTemplates.append(
        {2, static_cast<std::int16_t>(start.x()), static_cast<std::int16_t>(start.y()), true, 0},
        nodes);
    const QPoint centre(Block / 2, Block / 2);
    std::vector<QPoint> points{start + centre};
    for (const qx::PathNode& node : nodes)
        points.push_back(QPoint(node.X, node.Y) + centre);
    for (const int percent : {25, 50, 100, 200, 400}) {
        const int scale = std::max(percent / 100, 1);
        const int factor = std::max(100 / percent, 1);
        const QImage image =
            percent < 100
                ? ScaledRender::renderReduced(doc, blocks, qx::Tool::Sprites, true, factor)
                : ScaledRender::renderMap(doc, blocks, qx::Tool::Sprites, true, scale);
        // From 100 % up the paths are the full picture's, enlarged: as they were drawn
        // before the reduced views drew their own.
        if (percent >= 100)
            QCOMPARE(image, nearestNeighbour(fullPart(doc, blocks, 3, true), scale));
        // Map pixel p lies in picture pixel (p - origin) * scale / factor.
        const QPoint origin = blocks.topLeft() * Block;
        const auto pictureOf = [&](QPoint p) {
            const QPoint offset = p - origin;
            return QPoint(static_cast<int>(std::floor(offset.x() * scale / double(factor))),
                          static_cast<int>(std::floor(offset.y() * scale / double(factor))));
        };
        const auto litNear = [&](QPoint at) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (const QPoint p = at + QPoint(dx, dy);
                        image.rect().contains(p) && image.pixel(p) == BlockRenderer::PathColour)
                        return true;
            return false;
        };
        for (std::size_t i = 1; i < points.size(); ++i) {
            const QPoint from = points[i - 1];
            const QPoint to = points[i];
            const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
            for (int step = 0; step <= steps; ++step) {
                const QPointF exact = QPointF(from) + QPointF(to - from) * step / double(steps);
                const QPoint at = pictureOf(exact.toPoint());
                // Points at the picture's edge may have their lit neighbour outside it.
                if (!image.rect().adjusted(1, 1, -1, -1).contains(at))
                    continue;
                if (!litNear(at))
                    QFAIL(qPrintable(QStringLiteral("%1 %: segment %2, map pixel (%3, %4) unlit")
                                         .arg(percent)
                                         .arg(i)
                                         .arg(exact.toPoint().x())
                                         .arg(exact.toPoint().y())));
            }
        }
    }
}

void TestScaledRender::reductionsMustDivideTheBlock() {
    const qx::MapDocument doc = variedMap();
    for (const int factor : {0, 3, 5, 32})
        QVERIFY(ScaledRender::renderReduced(doc, QRect(0, 0, 4, 4), qx::Tool::Icons, true, factor)
                    .isNull());
    QCOMPARE(ScaledRender::renderReduced(doc, QRect(0, 0, 4, 4), qx::Tool::Icons, true, 1),
             BlockRenderer::renderMap(doc, qx::Tool::Icons, true).copy(0, 0, 64, 64));
}

QTEST_MAIN(TestScaledRender)
#include "tst_scaledrender.moc"
