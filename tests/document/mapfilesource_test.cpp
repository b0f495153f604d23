// Save hands the map file's bytes to the disk in pieces as they are made. Whatever the
// document, the pieces put together are the bytes writeMapFile gives, as many as the
// source says, and a document Save refuses gives no source at all.

#include "document/mapfile.h"
#include "support/mapbuilder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qx;
using namespace qx::test;

namespace {

// `count` templates with paths of `nodes` nodes each, every node different.
void addTemplates(MapDocument& doc, int count, int nodes) {
    for (int t = 0; t < count; ++t) {
        auto path = doc.SpriteTemplates.appendWithNodes(
            spriteRecord(t % 250, t % 4000, t / 7, true), static_cast<std::size_t>(nodes));
        for (int n = 0; n < nodes; ++n)
            path[static_cast<std::size_t>(n)] = {static_cast<std::int16_t>(n - t),
                                                 static_cast<std::int16_t>(3 * n + t)};
    }
}

struct Case {
    std::string name;
    std::function<MapDocument()> make;
};

// Documents whose bytes fall across the writer's staging buffer and its list of pieces in
// different ways: nothing much, one large layer, many small records (more pieces than one
// hand-over takes), long paths that fill the staging buffer many times.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"a small map", [] { return sampleDocument(); }},
        {"the largest layer and long messages",
         [] {
             MapDocument d = sampleDocument(255, 255);
             for (int i = 0; i < MessageCount; i += 3)
                 d.MessageTable.set(i, std::string(static_cast<std::size_t>(i * 128), 'm'));
             return d;
         }},
        {"32767 records of one node",
         [] {
             MapDocument d = sampleDocument();
             d.SpriteTemplates.clear();
             addTemplates(d, 32767, 1);
             return d;
         }},
        {"records without paths between long ones",
         [] {
             MapDocument d = sampleDocument();
             for (int t = 0; t < 40; ++t) {
                 addTemplates(d, 1, t % 2 == 0 ? 32767 : 0);
                 d.ActiveSprites.append(spriteRecord(t, t, t));
             }
             return d;
         }},
    };
    return all;
}

} // namespace

TEST(MapFileSource, HandsOverTheBytesWriteMapFileGives) {
    for (const Case& c : cases()) {
        const MapDocument doc = c.make();
        const auto expected = writeMapFile(doc);
        ASSERT_TRUE(expected.ok()) << c.name << ": " << expected.error();
        const auto source = mapFileSource(doc);
        ASSERT_TRUE(source.ok()) << c.name;
        EXPECT_EQ(source->size, expected->size()) << c.name;

        Bytes handed;
        int handOvers = 0;
        ASSERT_TRUE(source->writeTo([&](BytePieces pieces) {
            ++handOvers;
            for (const auto piece : pieces)
                handed.insert(handed.end(), piece.begin(), piece.end());
            return true;
        })) << c.name;
        EXPECT_TRUE(handed == *expected) << c.name;
        EXPECT_GE(handOvers, 1) << c.name;

        const auto read = readMapFile(handed, MapDocument{});
        ASSERT_TRUE(read.ok()) << c.name;
        EXPECT_TRUE(read->SpriteTemplates == doc.SpriteTemplates) << c.name;
    }
}

TEST(MapFileSource, StopsAtTheFirstPiecesTheSinkRefuses) {
    MapDocument doc = sampleDocument();
    addTemplates(doc, 200, 32767); // some 26 MB: many hand-overs
    const auto source = mapFileSource(doc);
    ASSERT_TRUE(source.ok());
    int handOvers = 0;
    EXPECT_FALSE(source->writeTo([&](BytePieces) { return ++handOvers < 3; }));
    EXPECT_EQ(handOvers, 3);
}

TEST(MapFileSource, RefusesWhatSaveRefusesBeforeHandingOverAByte) {
    MapDocument tooMany = sampleDocument();
    addTemplates(tooMany, 32768, 0);
    const auto source = mapFileSource(tooMany);
    ASSERT_FALSE(source.ok());
    EXPECT_EQ(source.error(), checkSavable(tooMany)->text);
}
