#include "document/blockregion.h"
#include "support/spritewithpath.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace qx;
using qx::test::spriteRecord;

namespace {

// A 10 x 8 map, blocks numbered, with a template on each side of the region
// (2, 3)-(4, 4) and two inside it, one with a path.
MapDocument sampleMap() {
    MapDocument d;
    d.makeNewMap(10, 8);
    for (std::size_t i = 0; i < d.blocks.size(); ++i)
        d.blocks[i] = Block{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 1),
                            static_cast<std::uint8_t>(i + 2), static_cast<std::uint8_t>(i + 3),
                            static_cast<std::uint8_t>(i + 4)};
    d.SpriteTemplates.append(spriteRecord(1, 16 * 1 + 15, 16 * 3)); // column 1: outside
    const PathNode path[] = {{16 * 2, 16 * 3 + 8}, {0, -16}};
    SpriteRecord platform = spriteRecord(2, 16 * 3 + 4, 16 * 4 + 15, true);
    platform.nodeLowerBound = 1;
    d.SpriteTemplates.append(platform, path);
    d.SpriteTemplates.append(spriteRecord(5, 16 * 5, 16 * 4)); // column 5: outside
    d.SpriteTemplates.append(spriteRecord(7, 16 * 2, 16 * 3));
    return d;
}

std::vector<std::uint8_t> sampleBytes() {
    return {
        'Q', 'X', 'B', 'R', 1, 0,                                   // version 1
        3, 2,                                                       // 3 x 2 blocks
        32, 33, 34, 35, 36, 33, 34, 35, 36, 37, 34, 35, 36, 37, 38, // row 3, columns 2..4
        42, 43, 44, 45, 46, 43, 44, 45, 46, 47, 44, 45, 46, 47, 48, // row 4
        2, 0,                                                       // two templates
        2, 20, 0, 31, 0, 1, 1, 0, 0, 0, 2, 0,                       // kind 2 at (20, 31), storage,
                                                                    // lower bound 1, 2 nodes
        0, 0, 8, 0, 0xE0, 0xFF, 0xC0, 0xFF,                         // (0, 8), (-32, -64)
        7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         // kind 7 at (0, 0), no path
    };
}

} // namespace

TEST(BlockRegion, CopiesWholeBlocksAndTheTemplatesStartingInside) {
    const BlockRegion region = BlockRegion::copy(sampleMap(), BlockRect{2, 3, 5, 5});
    ASSERT_EQ(region.width(), 3);
    ASSERT_EQ(region.height(), 2);
    EXPECT_EQ(region.block(0, 0), (Block{32, 33, 34, 35, 36}));
    EXPECT_EQ(region.block(2, 1), (Block{44, 45, 46, 47, 48}));
    const SpriteList& t = region.templates();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], (SpriteRecord{2, 20, 31, true, 1}));
    EXPECT_EQ(t.nodes(0)[0], (PathNode{0, 8}));
    EXPECT_EQ(t.nodes(0)[1], (PathNode{-32, -64}));
    EXPECT_EQ(t[1], (SpriteRecord{7, 0, 0, false, 0}));
    EXPECT_EQ(region.serialise(), sampleBytes());
}

TEST(BlockRegion, CopyIsClippedToTheMap) {
    const BlockRegion region = BlockRegion::copy(sampleMap(), BlockRect{8, -3, 20, 2});
    EXPECT_EQ(region.width(), 2);
    EXPECT_EQ(region.height(), 2);
    EXPECT_EQ(region.block(0, 0), sampleMap().block(8, 0));
    EXPECT_TRUE(BlockRegion::copy(sampleMap(), BlockRect{10, 0, 12, 2}).empty());
}

TEST(BlockRegion, SerialisedFormReadsBackAsTheSameRegion) {
    const BlockRegion region = BlockRegion::copy(sampleMap(), BlockRect{0, 0, 10, 8});
    const auto read = BlockRegion::deserialise(region.serialise());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, region);
    EXPECT_EQ(region.templates().size(), 4u);
}

TEST(BlockRegion, RefusesEveryShortenedForm) {
    const auto bytes = sampleBytes();
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(BlockRegion::deserialise(std::span(bytes).first(size)).ok()) << size;
}

TEST(BlockRegion, RefusesHostileFields) {
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    const std::size_t templates = 8 + 30;
    const std::size_t firstTemplate = templates + 2;
    const Case cases[] = {
        {"magic", 0, {'Q', 'X', 'R', 'K'}},
        {"newer version", 4, {2, 0}},
        {"no columns", 6, {0}},
        {"no rows", 7, {0}},
        {"more rows than bytes", 7, {3}},
        {"more templates than bytes", templates, {3, 0}},
        {"more templates than a map holds", templates, {0x00, 0x80}},
        {"node storage mark", firstTemplate + 5, {2}},
        {"more nodes than bytes", firstTemplate + 10, {3, 0}},
        {"more nodes than a path holds", firstTemplate + 10, {0x00, 0x80}},
        {"nodes without storage", templates + 2 + 20 + 10, {1, 0}},
    };
    for (const Case& c : cases) {
        auto bytes = sampleBytes();
        std::copy(c.bytes.begin(), c.bytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
        EXPECT_FALSE(BlockRegion::deserialise(bytes).ok()) << c.what;
    }
    auto longer = sampleBytes();
    longer.push_back(0);
    EXPECT_FALSE(BlockRegion::deserialise(longer).ok());
}

// Random damage is read or refused, never read past the bytes (the sanitizer build
// watches that); what is read serialises to the same bytes again.
TEST(BlockRegion, DamagedFormsAreReadOrRefused) {
    std::mt19937 random(19);
    const auto good = sampleBytes();
    for (int round = 0; round < 5000; ++round) {
        auto bytes = good;
        for (int flips = 1 + round % 4; flips > 0; --flips)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        const auto read = BlockRegion::deserialise(bytes);
        if (read.ok())
            EXPECT_EQ(read->serialise(), bytes);
    }
}

TEST(BlockRegion, MovedPositionsStayInTheFilesRange) {
    EXPECT_EQ(movedPosition(100, -36), 64);
    EXPECT_EQ(movedPosition(-32000, -4064), -32768);
    EXPECT_EQ(movedPosition(32000, 4064), 32767);
}

TEST(BlockRegion, IsAMapOfItsOwnAsADocument) {
    const BlockRegion region = BlockRegion::copy(sampleMap(), BlockRect{2, 3, 5, 5});
    const MapDocument doc = region.asDocument();
    EXPECT_EQ(doc.MapWidth, 3);
    EXPECT_EQ(doc.MapHeight, 2);
    EXPECT_EQ(doc.block(2, 1), region.block(2, 1));
    EXPECT_EQ(BlockRegion::copy(doc, BlockRect{0, 0, 3, 2}), region);
}

namespace {

// sampleBytes as version 2: the region copied from (2, 3), its templates numbered 1 and 3
// on the map.
std::vector<std::uint8_t> sampleBytesWithSource() {
    auto bytes = sampleBytes();
    bytes[4] = 2;
    const std::uint8_t source[] = {2, 3, 1, 0, 3, 0};
    bytes.insert(bytes.end(), std::begin(source), std::end(source));
    return bytes;
}

} // namespace

TEST(BlockRegion, RemembersWhereItWasCopiedFrom) {
    const BlockRegion region = BlockRegion::copy(sampleMap(), BlockRect{2, 3, 5, 5});
    ASSERT_TRUE(region.source());
    EXPECT_EQ(region.source()->origin, (BlockPosition{2, 3}));
    EXPECT_EQ(region.source()->templateNumbers, (std::vector<std::uint16_t>{1, 3}));
    EXPECT_EQ(region.serialiseWithSource(), sampleBytesWithSource());
    // Clipped to the map, the origin is the first block copied.
    EXPECT_EQ(BlockRegion::copy(sampleMap(), BlockRect{8, -3, 20, 2}).source()->origin,
              (BlockPosition{8, 0}));
}

TEST(BlockRegion, BothFormsReadBackWithOrWithoutTheSource) {
    const BlockRegion region = BlockRegion::copy(sampleMap(), BlockRect{0, 0, 10, 8});
    const auto withSource = BlockRegion::deserialise(region.serialiseWithSource());
    ASSERT_TRUE(withSource.ok()) << withSource.error();
    EXPECT_EQ(*withSource, region);
    EXPECT_EQ(withSource->source(), region.source());
    const auto old = BlockRegion::deserialise(region.serialise());
    ASSERT_TRUE(old.ok()) << old.error();
    EXPECT_EQ(*old, region);
    EXPECT_FALSE(old->source());
    // Without a source the form with it is the old one.
    EXPECT_EQ(old->serialiseWithSource(), region.serialise());
}

TEST(BlockRegion, RefusesADamagedSource) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> source;
    };
    const Case cases[] = {
        {"no source", {}},
        {"one number short", {2, 3, 1, 0}},
        {"a number too many", {2, 3, 1, 0, 3, 0, 4, 0}},
        {"numbers out of order", {2, 3, 3, 0, 1, 0}},
        {"the same number twice", {2, 3, 3, 0, 3, 0}},
        {"a number past the map's limit", {2, 3, 1, 0, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        auto bytes = sampleBytes();
        bytes[4] = 2;
        bytes.insert(bytes.end(), c.source.begin(), c.source.end());
        EXPECT_FALSE(BlockRegion::deserialise(bytes).ok()) << c.what;
    }
    EXPECT_FALSE(
        BlockRegion::deserialise(std::vector<std::uint8_t>{'Q', 'X', 'B', 'R', 3, 0, 1, 1}).ok());
}

TEST(BlockRegion, DamagedFormsWithTheSourceAreReadOrRefused) {
    std::mt19937 random(23);
    const auto good = sampleBytesWithSource();
    for (int round = 0; round < 5000; ++round) {
        auto bytes = good;
        for (int flips = 1 + round % 4; flips > 0; --flips)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        const auto read = BlockRegion::deserialise(bytes);
        if (read.ok()) {
            EXPECT_EQ(read->serialiseWithSource(), bytes);
        }
    }
}
