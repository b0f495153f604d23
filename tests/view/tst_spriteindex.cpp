/*
 * Compares the pixels a SpriteIndex draws with those BlockRenderer::drawSprites draws from the
 * same template list. Random lists are generated and changed, the index is brought up to date with
 * sync, and its drawing is set against an unclipped drawSprites picture cut down to the same
 * rectangle. Alongside the pixels, the return value of sync and the rebuild count are checked,
 * because they tell an append, a replayed change and a full rebuild apart. The last two tests go
 * through a whole editor, where scrolling, clicking and opening maps drive the index and the
 * expected view is painted without it. An index must be synced after the list changes and before
 * it draws.
 */
#include "editor/editordocument.h"
#include "render/blockrenderer.h"
#include "render/spriteindex.h"
#include "view/mapviewfixture.h"

#include <QtTest>
#include <random>

using namespace viewtest;

namespace {

// The alpha is FF because pixels read back from a Format_RGB32 image are opaque, so a pixel
// nothing was drawn on compares equal to this value.
constexpr QRgb Background = 0xFF203040;

// Many templates of every kind: most paths wander near their start, some jump across the
// map, some lie far outside it, some start or end beyond the buckets' grid.
qx::SpriteList manyTemplates(std::mt19937& random, int count, int mapWidth, int mapHeight) {
    std::uniform_int_distribution<int> kind(0, 14);
    // Starts and jumps reach three blocks past either side: for a map 120 wide the columns run
    // from -3 to 122, while the map's own are 0 to 119.
    std::uniform_int_distribution<int> column(-3, mapWidth + 2);
    std::uniform_int_distribution<int> row(-3, mapHeight + 2);
    std::uniform_int_distribution<int> nodes(0, 12);
    std::uniform_int_distribution<int> step(-3, 3);
    std::uniform_int_distribution<int> percent(0, 99);
    // In blocks, and bounded so that the pixel position fits 16 bits: a far node followed by 11
    // steps of 3 reaches at most block 2033, and 2033 * 16 + 5 = 32533 is below 32767.
    std::uniform_int_distribution<int> far(-2000, 2000);
    qx::SpriteList list;
    for (int t = 0; t < count; ++t) {
        qx::SpriteRecord record;
        record.Kind = static_cast<std::uint8_t>(kind(random));
        QPoint at(column(random), row(random));
        record.X = static_cast<std::int16_t>(at.x() * 16);
        record.Y = static_cast<std::int16_t>(at.y() * 16);
        std::vector<qx::PathNode> path;
        // The count may be 0, so some templates have no path at all and consist of their start
        // alone.
        for (int n = nodes(random); n > 0; --n) {
            // One roll decides the move: 0 to 79 a small step, 80 to 94 a jump in or near the map,
            // 95 to 99 a far one. The same roll picks the nodes moved off the grid below, 15 of
            // the 100 values.
            const int p = percent(random);
            if (p < 80)
                at += QPoint(step(random), step(random));
            else if (p < 95)
                at = QPoint(column(random), row(random));
            else
                at = QPoint(far(random), far(random));
            // Nodes off the block grid as well, as a map file may hold them.
            const int odd = p % 7 == 0 ? 5 : 0;
            // The offset goes into the stored node only. The running position stays in whole
            // blocks, so the next node is on the grid again unless its own roll is a multiple of
            // 7.
            path.push_back({static_cast<std::int16_t>(at.x() * 16 + odd),
                            static_cast<std::int16_t>(at.y() * 16 - odd)});
        }
        list.append(record, path);
    }
    return list;
}

QImage background(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Background);
    return image;
}

// What drawSprites draws into `clip` of a background, and the background elsewhere.
QImage expectedIn(QSize size, QPoint origin, const QRect& clip, const qx::SpriteList& templates) {
    // The whole image is drawn first and the clip cut out afterwards, so the reference does not
    // depend on any clipping in the code under test.
    QImage all = background(size);
    BlockRenderer::drawSprites(all, origin, templates);
    QImage expected = background(size);
    // Intersecting with the image keeps setPixel within range. A clip that is empty or wholly
    // outside leaves nothing to copy, and the plain background is what the index must then
    // produce.
    const QRect inside = clip & expected.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            expected.setPixel(x, y, all.pixel(x, y));
    return expected;
}

QImage indexedIn(QSize size, QPoint origin, const QRect& clip, const qx::SpriteList& templates,
                 SpriteIndex& index) {
    // Syncs before drawing, so callers may change the list and come straight here. A caller that
    // needs the return value of sync must call it first, as this call uses up the pending changes.
    QImage image = background(size);
    index.sync(templates);
    index.draw(image, origin, clip, templates);
    return image;
}

// The view's picture as the unindexed drawing makes it: the blocks in view, then every
// template over them.
QImage unindexedView(Editor& editor) {
    frmMapEdit& view = editor.view();
    // The scroll bars count blocks, not pixels: this is the map block shown at the view's top
    // left.
    const QPoint scroll(view.HScroll->value(), view.VScroll->value());
    QImage image = background(view.picMap->image().size());
    BlockRenderer::paintBlocks(
        image, {0, 0}, editor.state.doc,
        QRect(scroll, QSize(editor.state.ViewWidth, editor.state.ViewHeight)), qx::Tool::Sprites,
        editor.state.options.highlightForeground);
    // Map pixel (0, 0) lies to the left of and above the view by the scrolled blocks: scrolled to
    // (3, 2), the origin is (-48, -32).
    BlockRenderer::drawSprites(image, -16 * scroll, editor.state.doc.SpriteTemplates);
    return image;
}

} // namespace

// The tests seed their generators with fixed numbers, so a failing round or step comes up again
// when the same build is run again. Each test makes its own lists and index, and none relies on
// another having run.
class TestSpriteIndex : public QObject {
    Q_OBJECT

private slots:
    void drawsWhatTheListDrawsInAnyRectangle_data();
    void drawsWhatTheListDrawsInAnyRectangle();
    void appendsAreAddedAndOtherChangesDrawAnew_data();
    void appendsAreAddedAndOtherChangesDrawAnew();
    void itemBoundsHoldWhatTheNewItemsDraw();
    void rememberedChangesAreReplayedWithoutARebuild_data();
    void rememberedChangesAreReplayedWithoutARebuild();
    void movedNodesArePutInAnewWithoutARebuild();
    void drawsWhatTheListDrawsAfterAnySequenceOfChanges_data();
    void drawsWhatTheListDrawsAfterAnySequenceOfChanges();
    void viewDrawsWhatTheUnindexedDrawingDraws_data();
    void viewDrawsWhatTheUnindexedDrawingDraws();
    void indexBuiltAfterOpenDrawsWhatTheListDraws();
};

void TestSpriteIndex::drawsWhatTheListDrawsInAnyRectangle_data() {
    QTest::addColumn<int>("budget");
    QTest::newRow("in buckets") << (1 << 22);
    // Small enough that 700 templates must exceed it, which the test confirms through bucketed()
    // before it draws.
    QTest::newRow("over the buckets' budget") << 500;
}

void TestSpriteIndex::drawsWhatTheListDrawsInAnyRectangle() {
    QFETCH(int, budget);
    std::mt19937 random(17);
    const qx::SpriteList templates = manyTemplates(random, 700, 120, 90);
    SpriteIndex index(static_cast<std::size_t>(budget));
    index.sync(templates);
    // Makes sure each row takes the path it is named after. Without this both rows could pass
    // while testing the same one.
    QCOMPARE(index.bucketed(), budget > 500);
    const QSize size(500, 400);
    // The map is 1920 x 1440 pixels. An origin of -2100 or -1600 puts the target wholly past its
    // right or bottom edge, and a positive one shows the space left of or above it.
    std::uniform_int_distribution<int> originX(-2100, 300);
    std::uniform_int_distribution<int> originY(-1600, 300);
    std::uniform_int_distribution<int> corner(-40, 520);
    // An extent of 0 is allowed, so empty clips, which must leave the target untouched, can come
    // up as well.
    std::uniform_int_distribution<int> extent(0, 300);
    for (int round = 0; round < 30; ++round) {
        const QPoint origin(originX(random), originY(random));
        // The whole target, a one-block strip, and any rectangle, partly outside too.
        const QRect clip =
            round == 0   ? QRect(QPoint(0, 0), size)
            : round == 1 ? QRect(0, 0, 16, size.height())
                         : QRect(corner(random), corner(random), extent(random), extent(random));
        QVERIFY2(indexedIn(size, origin, clip, templates, index) ==
                     expectedIn(size, origin, clip, templates),
                 qPrintable(QStringLiteral("round %1").arg(round)));
    }
    // Map pixel (0, 0) far inside the target: most of it lies outside the buckets' grid.
    const QPoint origin(2100, 2100);
    // With the origin at 2100 the target covers map pixels -2100 to 2299 both ways, while the map
    // takes up only 0 to 1919 across and 0 to 1439 down.
    const QSize wide(4400, 4400);
    const QRect clip(0, 0, 4400, 4400);
    QVERIFY(indexedIn(wide, origin, clip, templates, index) ==
            expectedIn(wide, origin, clip, templates));
}

void TestSpriteIndex::appendsAreAddedAndOtherChangesDrawAnew_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("appended");
    QTest::newRow("template appended") << 0 << true;
    // A node at the end of the last template counts as an append just like a new template; the
    // same node on another template, in the next row, does not.
    QTest::newRow("node appended to the last template") << 1 << true;
    QTest::newRow("node added to another template") << 2 << false;
    QTest::newRow("templates swapped") << 3 << false;
    QTest::newRow("template removed") << 4 << false;
    QTest::newRow("template moved in place") << 5 << false;
    QTest::newRow("list replaced by a copy") << 6 << false;
    QTest::newRow("list cleared and refilled alike") << 7 << false;
}

// The return value of sync is the number of the first new item: the old item count after an
// append, 0 when everything has to be drawn again. The drawing is checked for both outcomes, and
// after an append also the shortcut of drawing just the new items.
void TestSpriteIndex::appendsAreAddedAndOtherChangesDrawAnew() {
    QFETCH(int, change);
    QFETCH(bool, appended);
    std::mt19937 random(23);
    qx::SpriteList templates = manyTemplates(random, 200, 60, 40);
    const qx::SpriteList other = manyTemplates(random, 200, 60, 40);
    SpriteIndex index;
    index.sync(templates);
    const std::uint32_t before = index.itemCount();
    // With nothing changed, the first new item would be the one after the last, so the item count
    // itself comes back.
    QCOMPARE(index.sync(templates), before);

    // Kept as a separate copy: it is the list to draw under the appended items, and the source for
    // the refill after clear() has emptied the original.
    const qx::SpriteList unchanged = templates;
    switch (change) {
    case 0:
        templates.append({2, 160, 160, true, 0}, std::vector<qx::PathNode>{{320, 160}, {320, 480}});
        break;
    case 1:
        templates.appendNode(templates.size() - 1, {400, 96});
        break;
    case 2:
        templates.appendNode(0, {400, 96});
        break;
    case 3:
        templates.swap(3, 150);
        break;
    case 4:
        templates.remove(10);
        break;
    case 5:
        templates[40].X = static_cast<std::int16_t>(templates[40].X + 64);
        break;
    case 6:
        // The other list also holds 200 templates, so an index that compared sizes alone would
        // take it for the same list.
        templates = other;
        break;
    case 7:
        // The list ends up with the same templates it began with, yet 0 is expected: sync goes by
        // what was done to the list and need not discover that the contents are equal.
        templates.clear();
        for (std::size_t i = 0; i < unchanged.size(); ++i)
            templates.append(unchanged[i], unchanged.nodes(i));
        break;
    default:
        QFAIL("no such change");
    }

    const std::uint32_t firstNew = index.sync(templates);
    QCOMPARE(firstNew, appended ? before : 0u);
    const QSize size(1100, 800);
    // The 60 x 40 map is 960 x 640 pixels, so from (16, 16) it fits into the target with a margin
    // on each side, and templates starting just outside it show too.
    const QPoint origin(16, 16);
    const QRect all(QPoint(0, 0), size);
    if (appended) {
        // Guards the check below, which would say little about an append that added no items.
        QVERIFY(index.itemCount() > firstNew);
        // Only what was added, drawn over the drawing of the list as it was, gives the
        // drawing of the list as it is.
        QImage image = background(size);
        BlockRenderer::drawSprites(image, origin, unchanged);
        // The last argument leaves out the items before firstNew; those are already in the image
        // from drawSprites.
        index.draw(image, origin, all, templates, firstNew);
        QCOMPARE(image, expectedIn(size, origin, all, templates));
    }
    // A full drawing as well, since an append that looks right on its own could still have been
    // filed wrongly among the older items.
    QCOMPARE(indexedIn(size, origin, all, templates, index),
             expectedIn(size, origin, all, templates));
}

// The check runs one way: each changed pixel must lie within the bounds, which may be larger than
// what is drawn. A caller that repaints just these rectangles then misses nothing.
void TestSpriteIndex::itemBoundsHoldWhatTheNewItemsDraw() {
    std::mt19937 random(31);
    qx::SpriteList templates = manyTemplates(random, 50, 60, 40);
    SpriteIndex index;
    index.sync(templates);
    templates.appendNode(templates.size() - 1, {5, 700});
    templates.append({7, 300, 20, false, 0});
    const std::uint32_t firstNew = index.sync(templates);
    const std::vector<QRect> bounds = index.itemBounds(templates, firstNew);
    // One item for the segment to the added node and one for the new template, which has no path.
    QCOMPARE(bounds.size(), std::size_t{2});
    QImage drawn = background({1200, 1200});
    index.draw(drawn, {40, 40}, drawn.rect(), templates, firstNew);
    // The bounds are in map pixels, so they are moved by the same (40, 40) that the drawing uses
    // as its origin.
    QRegion covered;
    for (const QRect& r : bounds)
        covered |= r.translated(40, 40);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != Background && !covered.contains(QPoint(x, y)))
                QFAIL(qPrintable(QStringLiteral("(%1, %2) drawn outside").arg(x).arg(y)));
}

void TestSpriteIndex::rememberedChangesAreReplayedWithoutARebuild_data() {
    QTest::addColumn<int>("change");
    QTest::newRow("template removed") << 0;
    QTest::newRow("last template removed") << 1;
    QTest::newRow("template inserted") << 2;
    QTest::newRow("templates swapped") << 3;
    QTest::newRow("neighbours swapped") << 4;
    QTest::newRow("last node of a path removed") << 5;
    QTest::newRow("last templates dropped by a resize") << 6;
    QTest::newRow("template moved in place") << 7;
    QTest::newRow("a few of each") << 8;
}

// Each change is followed by the index without building it anew, and the drawing after it
// is drawSprites' own.
void TestSpriteIndex::rememberedChangesAreReplayedWithoutARebuild() {
    QFETCH(int, change);
    std::mt19937 random(29);
    qx::SpriteList templates = manyTemplates(random, 200, 60, 40);
    // The last node is off the block grid and left of the map, so the replayed changes also move
    // an item that starts or ends outside it.
    const std::vector<qx::PathNode> path{{320, 160}, {320, 480}, {-20, 33}};
    SpriteIndex index;
    index.sync(templates);
    // The first sync is itself counted as a build. From here on the number must stay at 1.
    QCOMPARE(index.rebuilds(), std::uint64_t{1});
    // Finds the first template that has a path, as removeLastNode needs a node to remove. The loop
    // relies on the list holding such a template, and the swap of neighbours on its not being the
    // last.
    const auto withPath = [&templates] {
        std::size_t t = 0;
        while (templates.nodes(t).empty())
            ++t;
        return t;
    };
    switch (change) {
    case 0:
        templates.remove(10);
        break;
    case 1:
        templates.remove(templates.size() - 1);
        break;
    case 2:
        templates.insert(37, {4, 48, 96, true, 0}, path);
        break;
    case 3:
        templates.swap(150, 3);
        break;
    case 4:
        templates.swap(withPath(), withPath() + 1);
        break;
    case 5:
        templates.removeLastNode(withPath());
        break;
    case 6:
        templates.resize(templates.size() - 3);
        break;
    case 7:
        templates[40].X = static_cast<std::int16_t>(templates[40].X + 64);
        break;
    case 8:
        // The inserted template goes to 0 and is swapped to 199, where it loses its last node;
        // remove(5) then shifts it to 198. The appended template ends up behind the one inserted
        // before it and is dropped by the resize, so 201 templates remain after eight changes in a
        // single sync.
        templates.insert(0, {4, 48, 96, true, 0}, path);
        templates.swap(0, 199);
        templates.removeLastNode(199);
        templates.remove(5);
        templates.append({2, 160, 160, true, 0}, path);
        templates.removeLastNode(templates.size() - 1);
        templates.insert(templates.size() - 1, {9, 0, 0, false, 0}, path);
        templates.resize(templates.size() - 1);
        break;
    default:
        QFAIL("no such change");
    }
    // Returning 0 does not mean the index was rebuilt: the caller must draw everything again,
    // while the count below shows the index itself was only adjusted.
    QCOMPARE(index.sync(templates), 0u);
    QCOMPARE(index.rebuilds(), std::uint64_t{1});
    const QSize size(1100, 800);
    const QPoint origin(16, 16);
    const QRect all(QPoint(0, 0), size);
    QCOMPARE(indexedIn(size, origin, all, templates, index),
             expectedIn(size, origin, all, templates));
    // Nothing more changed: nothing new.
    QCOMPARE(index.sync(templates), index.itemCount());
    QCOMPARE(index.rebuilds(), std::uint64_t{1});
}

// A node moved in place, the first, one between and the last of a path: its segments go
// in anew, nothing counts as added, and the drawing is drawSprites' own. A node moved
// among other changes builds the index anew.
void TestSpriteIndex::movedNodesArePutInAnewWithoutARebuild() {
    std::mt19937 random(31);
    qx::SpriteList templates = manyTemplates(random, 200, 60, 40);
    const std::vector<qx::PathNode> path{{320, 160}, {320, 480}, {-20, 33}, {96, 96}};
    // Inserted before the index exists, so it is part of the first build and the moves below are
    // the first changes to be replayed.
    templates.insert(50, {2, 48, 96, true, 0}, path);
    SpriteIndex index;
    index.sync(templates);
    const QSize size(1100, 800);
    const QPoint origin(16, 16);
    const QRect all(QPoint(0, 0), size);
    for (const std::size_t k : {std::size_t{0}, std::size_t{2}, std::size_t{3}}) {
        // The nodes go to (64, 700), (264, 700) and (364, 700), each in a sync of its own.
        templates.setNode(50, k, {static_cast<std::int16_t>(64 + 100 * k), 700});
        // Here the item count means that no item was added, not that the picture stayed the same.
        // The full drawing in the next check shows the moved segments.
        QCOMPARE(index.sync(templates), index.itemCount());
        QCOMPARE(indexedIn(size, origin, all, templates, index),
                 expectedIn(size, origin, all, templates));
    }
    // Two neighbouring nodes moved before one sync, so the segment between them changes at both
    // ends. Moves alone still need no rebuild.
    templates.setNode(50, 1, {0, 0});
    templates.setNode(50, 2, {16, 16});
    QCOMPARE(indexedIn(size, origin, all, templates, index),
             expectedIn(size, origin, all, templates));
    QCOMPARE(index.rebuilds(), std::uint64_t{1});
    templates.remove(3);
    // The removal of template 3 has shifted the one with the known path from 50 to 49.
    templates.setNode(49, 1, {32, 32});
    QCOMPARE(indexedIn(size, origin, all, templates, index),
             expectedIn(size, origin, all, templates));
    QCOMPARE(index.rebuilds(), std::uint64_t{2});
}

void TestSpriteIndex::drawsWhatTheListDrawsAfterAnySequenceOfChanges_data() {
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("seed");
    QTest::newRow("in buckets") << (1 << 22) << 51;
    QTest::newRow("in buckets, other changes") << (1 << 22) << 52;
    QTest::newRow("over the buckets' budget") << 300 << 53;
}

// Every operation of the list, in random runs between two drawings: a run of a few is
// replayed, a longer one than the list remembers rebuilds, and either way the index draws
// what drawSprites draws.
void TestSpriteIndex::drawsWhatTheListDrawsAfterAnySequenceOfChanges() {
    QFETCH(int, budget);
    QFETCH(int, seed);
    std::mt19937 random(static_cast<unsigned>(seed));
    qx::SpriteList templates = manyTemplates(random, 60, 60, 40);
    SpriteIndex index(static_cast<std::size_t>(budget));
    index.sync(templates);
    std::uniform_int_distribution<int> operation(0, 11);
    std::uniform_int_distribution<int> runLength(0, 99);
    std::uniform_int_distribution<int> nodeAt(-100, 1100);
    // The count must not be 0, because count - 1 would wrap around to a huge number. The refill in
    // the loop below keeps the list from becoming empty.
    const auto anyRecord = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const QSize size(1100, 800);
    const QPoint origin(32, 16);
    const QRect all(QPoint(0, 0), size);
    QCOMPARE(index.bucketed(), budget > 300);
    std::uint64_t rebuildsExpected = index.rebuilds();
    for (int round = 0; round < 150; ++round) {
        const int p = runLength(random);
        // Below 85 a run has 1 to 5 steps, otherwise 17 to 19: a roll of 84 gives 5, a roll of 85
        // gives 18.
        const int run = p < 85 ? 1 + p % 5 : 17 + p % 3;
        bool unrecorded = false; // a change that makes the list forget the others
        for (int step = 0; step < run; ++step) {
            // Four is enough for the largest cut, a resize by two, to leave two templates. Steps
            // below that size only append until there are four again.
            if (templates.size() < 4) {
                templates.append(manyTemplates(random, 1, 60, 40)[0],
                                 manyTemplates(random, 1, 60, 40).nodes(0));
                continue;
            }
            const qx::SpriteList one = manyTemplates(random, 1, 60, 40);
            const std::size_t t = anyRecord(templates.size());
            switch (operation(random)) {
            case 0:
                templates.append(one[0], one.nodes(0));
                break;
            case 1:
                templates.appendNode(templates.size() - 1,
                                     {static_cast<std::int16_t>(nodeAt(random)),
                                      static_cast<std::int16_t>(nodeAt(random))});
                break;
            case 2:
                templates.insert(t, one[0], one.nodes(0));
                break;
            case 3:
                templates.remove(t);
                break;
            case 4:
                templates.remove(templates.size() - 1);
                break;
            case 5:
                templates.swap(t, anyRecord(templates.size()));
                break;
            case 6:
                templates.swap(t, templates.size() - 1);
                break;
            case 7:
                // removeLastNode is called just for paths that have a node. With an empty path the
                // step changes nothing, so a run can hold fewer changes than steps.
                if (!templates.nodes(t).empty())
                    templates.removeLastNode(t);
                break;
            case 8:
                if (!templates.nodes(templates.size() - 1).empty())
                    templates.removeLastNode(templates.size() - 1);
                break;
            case 9:
                // Drops one template when t is even and two when it is odd.
                templates.resize(templates.size() - 1 - t % 2);
                break;
            case 10:
                templates[t].Y = static_cast<std::int16_t>(templates[t].Y - 48);
                break;
            default:
                // Limited to templates before the last, since a node added to the last one is an
                // ordinary append that the list remembers, as in case 1.
                if (t + 1 < templates.size()) {
                    templates.appendNode(t, {100, 100});
                    unrecorded = true;
                }
                break;
            }
        }
        // Synced here rather than in indexedIn, so that the rebuild count can be compared before
        // anything is drawn.
        index.sync(templates);
        // In these rounds a rebuild is allowed but not demanded, as steps that did nothing may
        // leave a long run within the limit. The current count is taken over as it is; in the
        // other rounds it must not have moved.
        if (unrecorded || run > static_cast<int>(qx::SpriteList::ChangeLogSize))
            rebuildsExpected = index.rebuilds();
        QCOMPARE(index.rebuilds(), rebuildsExpected);
        if (budget > 300)
            QVERIFY(index.bucketed());
        QVERIFY2(indexedIn(size, origin, all, templates, index) ==
                     expectedIn(size, origin, all, templates),
                 qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void TestSpriteIndex::viewDrawsWhatTheUnindexedDrawingDraws_data() {
    QTest::addColumn<bool>("highlight");
    QTest::newRow("foreground marks") << true;
    QTest::newRow("no foreground marks") << false;
}

// Full repaints, scrolls of every kind and templates placed with the sprite tool: after
// each, the view shows what drawing every template over the blocks shows, but for the
// foreground mark of the block just edited, which lies over the templates there.
void TestSpriteIndex::viewDrawsWhatTheUnindexedDrawingDraws() {
    QFETCH(bool, highlight);
    Editor editor(120, 90, {600, 420});
    // Different seeds, so the two rows differ in map, templates and actions and not just in the
    // marks.
    std::mt19937 random(highlight ? 41 : 43);
    fillRandomly(editor.setUp().doc, random);
    editor.setUp().doc.SpriteTemplates = manyTemplates(random, 900, 120, 90);
    editor.setUp().ToolMode = qx::tool::Sprites;
    editor.setUp().options.highlightForeground = highlight;
    frmMapEdit& view = editor.view();
    view.refresh();
    QCOMPARE(editor.image(), unindexedView(editor));

    const int hMax = view.HScroll->maximum();
    const int vMax = view.VScroll->maximum();
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_int_distribution<int> small(-2, 2);
    std::uniform_int_distribution<int> vx(0, editor.state.ViewWidth - 1);
    std::uniform_int_distribution<int> vy(0, editor.state.ViewHeight - 1);
    std::uniform_int_distribution<int> item(0, 11);
    std::optional<QPoint> edited; // view block
    for (int step = 0; step < 120; ++step) {
        // Of the ten values, 0 to 2 scroll by up to two blocks each way, 3 jumps anywhere, and 4
        // to 9 click a block, with 9 answering Yes.
        const int a = action(random);
        if (a < 4) {
            // One line or a few, any direction, or anywhere at once.
            QPoint to(view.HScroll->value(), view.VScroll->value());
            // For a jump the current position is subtracted and added back, so the sum is the
            // random position itself.
            to += a == 3 ? QPoint(std::uniform_int_distribution<int>(0, hMax)(random),
                                  std::uniform_int_distribution<int>(0, vMax)(random)) -
                               to
                         : QPoint(small(random), small(random));
            view.HScroll->setValue(std::clamp(to.x(), 0, hMax));
            view.VScroll->setValue(std::clamp(to.y(), 0, vMax));
            edited.reset();
        } else {
            // The item is changed only while no template is being edited, so a path under way is
            // continued with the item it was begun with.
            if (editor.state.EditingTemplate == -1)
                editor.setUp().CurrentItem = static_cast<std::uint8_t>(item(random));
            // The answer has to be waiting before the click, since a question would be asked while
            // the click is still being handled.
            editor.prompter.answers.push_back(a == 9 ? MessageAnswer::Yes : MessageAnswer::No);
            const QPoint block(vx(random), vy(random));
            click(view, block.x(), block.y());
            edited = block;
        }
        QImage expected = unindexedView(editor);
        if (edited) {
            const QPoint at = 16 * *edited;
            // The edited block is kept in view coordinates and needs the scroll added to find it
            // in the map: view block (3, 2) with the view scrolled to (10, 5) is map block (13,
            // 7).
            const QPoint map = *edited + QPoint(view.HScroll->value(), view.VScroll->value());
            // The edited block: its picture, the templates, and its mark over them.
            editor.setUp().options.highlightForeground = false;
            // unindexedView paints the marks beneath the templates. With the option off for a
            // moment, this block comes out with its templates and no mark, and withMark can then
            // put the mark on top. The option is restored before the next step paints.
            QImage mark = blockAt(unindexedView(editor), edited->x(), edited->y());
            editor.setUp().options.highlightForeground = highlight;
            if (highlight && editor.state.doc.block(map.x(), map.y()).foreground())
                mark = withMark(mark);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    expected.setPixel(at + QPoint(x, y), mark.pixel(x, y));
        }
        QVERIFY2(editor.image() == expected, qPrintable(QStringLiteral("step %1").arg(step)));
    }
    // A full repaint puts the last edited block's mark back under the templates, so no exception
    // is made for it here.
    QCOMPARE(editor.fullRepaint(), unindexedView(editor));
}

// After an Open outside the sprite layer the index is built in the background from a copy
// of the templates. The first switch to the layer takes it over: what the list changed
// in the meantime is replayed, and an index of a map opened before the last is not used.
void TestSpriteIndex::indexBuiltAfterOpenDrawsWhatTheListDraws() {
    Editor editor(120, 90, {600, 420});
    std::mt19937 random(47);
    // The generator is shared by reference, so each call gives a different map, and an index left
    // over from an earlier one would show in the picture.
    const auto mapWithTemplates = [&] {
        qx::MapDocument map = editor.state.doc;
        fillRandomly(map, random);
        map.SpriteTemplates = manyTemplates(random, 900, 120, 90);
        return map;
    };
    // Set before the map is replaced, since the background build happens for an Open outside the
    // sprite layer.
    editor.setUp().ToolMode = qx::tool::Icons;
    EditorDocument& document = editor.main.document();

    document.replaceMap(mapWithTemplates(), QString());
    document.setTool(qx::Tool::Sprites);
    QCOMPARE(editor.fullRepaint(), unindexedView(editor));

    // Changes after the copy was taken: a removal, a swap, an insertion, an append.
    document.setTool(qx::Tool::Icons);
    document.replaceMap(mapWithTemplates(), QString());
    // Taken after replaceMap, so that the changes go to the new map's list, while the index is
    // being built from the copy made at the Open.
    qx::SpriteList& templates = editor.setUp().doc.SpriteTemplates;
    templates.remove(3);
    templates.swap(0, 10);
    templates.insert(5, {4, 400, 300, true, 0}, std::vector<qx::PathNode>{{450, 350}});
    templates.append({2, 200, 100, true, 0});
    document.setTool(qx::Tool::Sprites);
    QCOMPARE(editor.fullRepaint(), unindexedView(editor));

    // Two Opens in a row: the second map is drawn, not the first.
    document.setTool(qx::Tool::Icons);
    document.replaceMap(mapWithTemplates(), QString());
    document.replaceMap(mapWithTemplates(), QString());
    document.setTool(qx::Tool::Sprites);
    // Compares what the switch of layers painted by itself, before the full repaint on the next
    // line could cover up a stale picture.
    QCOMPARE(editor.image(), unindexedView(editor));
    QCOMPARE(editor.fullRepaint(), unindexedView(editor));
}

// The tests with an Editor use widgets, which need the application object that this macro creates.
QTEST_MAIN(TestSpriteIndex)
#include "tst_spriteindex.moc"
