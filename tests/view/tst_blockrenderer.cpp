#include "render/artwork.h"
#include "render/blockrenderer.h"
#include "render/linewalk.h"
#include "support/spritewithpath.h"
#include "view/mapviewfixture.h"

#include <QtTest>
#include <algorithm>
#include <random>

using namespace viewtest;
using qx::test::spriteList;

namespace {

constexpr QRgb Background = 0xFF102030;

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Background);
    return image;
}

qx::MapDocument oneBlock(qx::Block block) {
    qx::MapDocument doc;
    doc.resizeLayers(1, 1);
    doc.block(0, 0) = block;
    return doc;
}

QImage paintOne(const qx::Block& block, std::uint8_t toolMode, bool highlight) {
    QImage image = canvas(16, 16);
    BlockRenderer::paintBlock(image, {0, 0}, oneBlock(block), 0, 0, qx::Tool(toolMode), highlight);
    return image;
}

// Every pixel the line should have, by its definition: one per step along the longer
// axis, the shorter axis rounded half up, both ends included.
void plotNaively(QImage& image, QPoint from, QPoint to) {
    const LineWalk line(from, to);
    for (int i = 0; i <= line.steps(); ++i)
        if (image.rect().contains(line.point(i)))
            image.setPixel(line.point(i), BlockRenderer::PathColour);
}

void copyInto(QImage& image, QPoint at, const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (image.rect().contains(at + QPoint(x, y)))
                image.setPixel(at + QPoint(x, y), picture.pixel(x, y));
}

void whiteRun(QImage& image, QPoint from, QPoint to) {
    for (int y = std::min(from.y(), to.y()); y <= std::max(from.y(), to.y()); ++y)
        for (int x = std::min(from.x(), to.x()); x <= std::max(from.x(), to.x()); ++x)
            image.setPixel(x, y, 0xFFFFFFFF);
}

qx::SpriteList platformWithTwoNodes() {
    return spriteList({{{2, 48, 112, false, 0}, {{96, 112}, {96, 32}}}});
}

} // namespace

class TestBlockRenderer : public QObject {
    Q_OBJECT

private slots:
    void shapeLayer_data();
    void shapeLayer();
    void functionLayer_data();
    void functionLayer();
    void iconLayer_data();
    void iconLayer();
    void markTwiceRestores();
    void templateWithPath_data();
    void templateWithPath();
    void laterTemplatesLieOver();
    void unknownKindShowsMarkerAndPath_data();
    void unknownKindShowsMarkerAndPath();
    void clippedLinesMatchUnclipped();
    void farAwayLinesAreClipped();
    void renderMapDrawsEveryBlock_data();
    void renderMapDrawsEveryBlock();
    void otherTargetFormatsAreDrawnOpaque();
    void paintBlocksMatchesPaintBlock_data();
    void paintBlocksMatchesPaintBlock();
};

void TestBlockRenderer::shapeLayer_data() {
    QTest::addColumn<int>("attribute");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("marked");
    QTest::newRow("18, highlight") << 18 << true << 1 << true;
    QTest::newRow("18, no highlight") << 18 << false << 1 << false;
    QTest::newRow("255, highlight") << 255 << true << 7 << true;
    QTest::newRow("255, no highlight") << 255 << false << 7 << false;
    QTest::newRow("bits 1, 32, 64, 128 alone") << 1 + 32 + 64 + 128 + 4 << true << 2 << false;
}

void TestBlockRenderer::shapeLayer() {
    QFETCH(int, attribute);
    QFETCH(bool, highlight);
    QFETCH(int, shape);
    QFETCH(bool, marked);
    const qx::Block block{3, static_cast<std::uint8_t>(attribute), 0, 0, 0};

    const QImage drawn = paintOne(block, 1, highlight);

    QCOMPARE(drawn, marked ? withMark(shapeCell(shape)) : shapeCell(shape));
}

void TestBlockRenderer::functionLayer_data() {
    QTest::addColumn<int>("b1");
    QTest::addColumn<int>("b2");
    QTest::addColumn<int>("b3");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QImage>("expected");
    QTest::newRow("(0,12,7): class 0, the icon") << 0 << 12 << 7 << 45 << iconCell(45);
    QTest::newRow("(121,3,9): function 13") << 121 << 3 << 9 << 45 << functionCell(13);
    QTest::newRow("(112,3,9): flags do not matter") << 112 << 3 << 9 << 45 << functionCell(13);
    QTest::newRow("class 11: unknown function")
        << 0xB0 << 0 << 0 << 45 << opaque(Artwork::instance().unknownFunction);
    QTest::newRow("do nothing on icon 200")
        << 0 << 0 << 0 << 200 << opaque(Artwork::instance().unknownIcon);
}

void TestBlockRenderer::functionLayer() {
    QFETCH(int, b1);
    QFETCH(int, b2);
    QFETCH(int, b3);
    QFETCH(int, icon);
    QFETCH(QImage, expected);
    const qx::Block block{static_cast<std::uint8_t>(icon), 0, static_cast<std::uint8_t>(b1),
                          static_cast<std::uint8_t>(b2), static_cast<std::uint8_t>(b3)};

    QCOMPARE(paintOne(block, 2, true), expected);
}

void TestBlockRenderer::iconLayer_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<QImage>("expected");
    const QImage unknown = opaque(Artwork::instance().unknownIcon);
    QTest::newRow("icon 0") << 0 << 0 << iconCell(0);
    QTest::newRow("icon 159") << 159 << 0 << iconCell(159);
    QTest::newRow("icon 160") << 160 << 0 << unknown;
    QTest::newRow("icon 255") << 255 << 0 << unknown;
    QTest::newRow("sprite layer: icon 24") << 24 << 3 << iconCell(24);
    QTest::newRow("no such layer: nothing") << 24 << 9 << canvas(16, 16);
}

void TestBlockRenderer::iconLayer() {
    QFETCH(int, icon);
    QFETCH(int, toolMode);
    QFETCH(QImage, expected);
    // The foreground bit is set: a layer that draws nothing draws no mark either.
    const qx::Block block{static_cast<std::uint8_t>(icon), 16, 0, 0, 0};

    QCOMPARE(paintOne(block, static_cast<std::uint8_t>(toolMode), false), expected);
}

void TestBlockRenderer::markTwiceRestores() {
    QImage image = paintOne({24, 0, 0, 0, 0}, 0, false);
    const QImage before = image.copy();

    BlockRenderer::drawForegroundMark(image, {0, 0});
    QCOMPARE(image, withMark(before));
    BlockRenderer::drawForegroundMark(image, {0, 0});
    QCOMPARE(image, before);
}

void TestBlockRenderer::templateWithPath_data() {
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("scroll (0, 0)") << QPoint(0, 0);
    QTest::newRow("scroll (2, 1)") << QPoint(2, 1);
}

void TestBlockRenderer::templateWithPath() {
    QFETCH(QPoint, scroll);
    const QPoint shift = -16 * scroll;
    QImage image = canvas(200, 160);

    BlockRenderer::drawSprites(image, shift, platformWithTwoNodes());

    QImage expected = canvas(200, 160);
    copyInto(expected, QPoint(48, 112) + shift, spriteCell(2));
    whiteRun(expected, QPoint(56, 120) + shift, QPoint(104, 120) + shift);
    whiteRun(expected, QPoint(104, 120) + shift, QPoint(104, 40) + shift);
    QCOMPARE(image, expected);
}

void TestBlockRenderer::laterTemplatesLieOver() {
    const qx::SpriteList both =
        spriteList({{{1, 16, 16, false, 0}, {}}, {{4, 16, 16, false, 0}, {}}});
    QImage image = canvas(48, 48);

    BlockRenderer::drawSprites(image, {0, 0}, both);

    QCOMPARE(image.copy(16, 16, 16, 16), spriteCell(4));
}

void TestBlockRenderer::unknownKindShowsMarkerAndPath_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("kind 0") << 0;
    QTest::newRow("kind 13") << 13;
    QTest::newRow("kind 255") << 255;
}

void TestBlockRenderer::unknownKindShowsMarkerAndPath() {
    QFETCH(int, kind);
    const qx::SpriteList odd =
        spriteList({{{static_cast<std::uint8_t>(kind), 0, 0, true, 0}, {{32, 0}}}});
    QImage image = canvas(64, 32);

    BlockRenderer::drawSprites(image, {0, 0}, odd);

    QImage expected = canvas(64, 32);
    copyInto(expected, {0, 0}, opaque(Artwork::instance().unknownSprite));
    whiteRun(expected, {8, 8}, {40, 8});
    QCOMPARE(image, expected);
}

void TestBlockRenderer::clippedLinesMatchUnclipped() {
    // Drawn into a small target, a line has exactly the pixels it has there when drawn
    // whole into a target large enough for all of it.
    constexpr int Margin = 400;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-Margin, 64 + Margin);
    for (int i = 0; i < 400; ++i) {
        const QPoint from(coordinate(random), coordinate(random));
        const QPoint to(coordinate(random), coordinate(random));
        QImage small = canvas(64, 48);
        QImage whole = canvas(64 + 2 * Margin, 48 + 2 * Margin);

        BlockRenderer::drawLine(small, from, to, BlockRenderer::PathColour);
        BlockRenderer::drawLine(whole, from + QPoint(Margin, Margin), to + QPoint(Margin, Margin),
                                BlockRenderer::PathColour);

        QVERIFY2(small == whole.copy(Margin, Margin, 64, 48),
                 qPrintable(QStringLiteral("line (%1,%2)-(%3,%4)")
                                .arg(from.x())
                                .arg(from.y())
                                .arg(to.x())
                                .arg(to.y())));
    }
}

void TestBlockRenderer::farAwayLinesAreClipped() {
    // Nodes read from a file may lie anywhere in the 16-bit range.
    const QPoint lines[][2] = {{{-32760, 20}, {32760, 21}},
                               {{30, -32768}, {33, 32767}},
                               {{-32768, -32768}, {32767, 32767}},
                               {{5, 5}, {5, 5}},
                               {{-40000, 10}, {-20000, 10}},
                               {{0, 0}, {63, 0}},
                               {{-10, 0}, {0, 0}},
                               {{63, 47}, {100, 80}}};
    for (const auto& line : lines) {
        QImage drawn = canvas(64, 48);
        QImage expected = canvas(64, 48);

        BlockRenderer::drawLine(drawn, line[0], line[1], BlockRenderer::PathColour);
        plotNaively(expected, line[0], line[1]);

        QCOMPARE(drawn, expected);
    }
}

void TestBlockRenderer::renderMapDrawsEveryBlock_data() {
    QTest::addColumn<int>("toolMode");
    for (int mode = 0; mode <= 3; ++mode)
        QTest::addRow("layer %d", mode) << mode;
}

void TestBlockRenderer::renderMapDrawsEveryBlock() {
    QFETCH(int, toolMode);
    std::mt19937 random(toolMode);
    qx::MapDocument doc;
    doc.resizeLayers(7, 5);
    fillRandomly(doc, random);
    const auto mode = static_cast<std::uint8_t>(toolMode);

    const QImage map = BlockRenderer::renderMap(doc, qx::Tool(mode), true);

    QImage expected(7 * 16, 5 * 16, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            BlockRenderer::paintBlock(expected, {16 * x, 16 * y}, doc, x, y, qx::Tool(mode), true);
    if (mode == 3)
        BlockRenderer::drawSprites(expected, {0, 0}, doc.SpriteTemplates);
    QCOMPARE(map, expected);
    QVERIFY(BlockRenderer::renderMap(qx::MapDocument{}, qx::Tool(mode), true).isNull());
}

void TestBlockRenderer::otherTargetFormatsAreDrawnOpaque() {
    QImage target(16, 16, QImage::Format_RGB888);
    target.fill(Qt::black);
    BlockRenderer::paintBlock(target, {0, 0}, oneBlock({24, 16, 0, 0, 0}), 0, 0, qx::Tool::Icons,
                              true);

    QCOMPARE(target.convertToFormat(QImage::Format_RGB32), withMark(iconCell(24)));
}

void TestBlockRenderer::paintBlocksMatchesPaintBlock_data() {
    QTest::addColumn<int>("toolMode");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<QSize>("mapSize");
    const QSize small(12, 9);
    // Large enough to be drawn in bands on several cores.
    const QSize large(200, 150);
    for (int mode = 0; mode <= 3; ++mode) {
        QTest::addRow("layer %d", mode) << mode << false << small;
        QTest::addRow("layer %d highlighted", mode) << mode << true << small;
        QTest::addRow("layer %d, a large map", mode) << mode << true << large;
    }
}

// Random blocks, including icons and codes without pictures, drawn as a range that runs
// off the map and partly off the target.
void TestBlockRenderer::paintBlocksMatchesPaintBlock() {
    QFETCH(int, toolMode);
    QFETCH(bool, highlight);
    QFETCH(QSize, mapSize);
    const auto mode = static_cast<std::uint8_t>(toolMode);
    qx::MapDocument doc;
    doc.resizeLayers(mapSize.width(), mapSize.height());
    std::mt19937 random(7);
    for (qx::Block& block : doc.blocks) {
        block.icon = static_cast<std::uint8_t>(random());
        block.AttributeByte = static_cast<std::uint8_t>(random());
        block.FunctionByte = static_cast<std::uint8_t>(random() % 16);
        block.Param1 = static_cast<std::uint8_t>(random() % 20);
        block.Param2 = static_cast<std::uint8_t>(random() % 4);
    }
    const QRect blocks(-2, 1, mapSize.width() + 4, mapSize.height() + 1);
    const QPoint topLeft(-24, 5);
    const QSize target = (mapSize - QSize(3, 2)) * 16;
    QImage expected = canvas(target.width(), target.height());
    for (int y = blocks.top(); y <= blocks.bottom(); ++y)
        for (int x = blocks.left(); x <= blocks.right(); ++x)
            BlockRenderer::paintBlock(expected, topLeft + (QPoint(x, y) - blocks.topLeft()) * 16,
                                      doc, x, y, qx::Tool(mode), highlight);
    QImage actual = canvas(target.width(), target.height());
    BlockRenderer::paintBlocks(actual, topLeft, doc, blocks, qx::Tool(mode), highlight);
    QCOMPARE(actual, expected);
}

QTEST_MAIN(TestBlockRenderer)
#include "tst_blockrenderer.moc"
