// What the map file can hold: every chunk's length fits its i32 field and leads a reader
// that skips by lengths from chunk to chunk; Save refuses a document that would not fit,
// naming the part that is too large, before it gathers any bytes.

#include "document/mapfile.h"
#include "support/mapbuilder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

using namespace qx;
using namespace qx::test;

namespace {

struct Frame {
    std::string tag;
    std::int64_t length;
};

// The chunk frames met by following each length from the header on; a length that leads
// past the end of the file is a failure.
std::vector<Frame> framesBySkipping(const Bytes& bytes) {
    std::vector<Frame> frames;
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        std::int32_t length = 0;
        std::memcpy(&length, &bytes[at + 4], 4);
        frames.push_back({std::string(bytes.begin() + static_cast<long>(at),
                                      bytes.begin() + static_cast<long>(at) + 4),
                          length});
        EXPECT_GE(length, 0);
        at += 8 + static_cast<std::size_t>(length);
    }
    EXPECT_EQ(at, bytes.size()) << "the last length does not end at the end of the file";
    return frames;
}

// The largest counts the file's fields hold: full messages, 32767 templates, a path of
// 32767 nodes.
MapDocument fullToItsCounts() {
    MapDocument d = sampleDocument(255, 255);
    for (int i = 0; i < MessageCount; ++i)
        d.MessageTable.set(i, std::string(MaxMessageLength, static_cast<char>('A' + i % 26)));
    const std::vector<PathNode> longPath(32767, PathNode{16, 32});
    d.SpriteTemplates.clear();
    d.SpriteTemplates.append({2, 16, 16, true, 0}, longPath);
    while (d.SpriteTemplates.size() < 32767)
        d.SpriteTemplates.append({1, 32, 48, false, 0});
    return d;
}

// A list of sprite templates that takes more than 2^31 - 1 bytes in the file, as the
// format's counts allow; nullopt when the machine cannot hold it.
std::optional<MapDocument> oversizedTemplates(std::size_t records) {
    try {
        MapDocument d;
        d.makeNewMap(20, 20);
        d.SpriteTemplates.reserve(records, records * 32767);
        for (std::size_t i = 0; i < records; ++i)
            d.SpriteTemplates.appendWithNodes({2, 16, 16, true, 0}, 32767);
        return d;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace

TEST(MapFileLimits, SizesAreTheLengthsTheWriterWrites) {
    for (const MapDocument& d : {sampleDocument(), fullToItsCounts()}) {
        const MapFileSizes sizes = mapFileSizes(d);
        const auto bytes = writeMapFile(d);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        EXPECT_EQ(static_cast<std::int64_t>(bytes->size()), sizes.file());
        const std::vector<Frame> frames = framesBySkipping(*bytes);
        ASSERT_EQ(frames.size(), 5u);
        const std::pair<const char*, std::int64_t> expected[] = {{"TMAP", sizes.blocks},
                                                                 {"MSGS", sizes.messages},
                                                                 {"STPL", sizes.templates},
                                                                 {"SPRT", sizes.activeSprites},
                                                                 {"ROBT", sizes.robot}};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(frames[i].tag, expected[i].first);
            EXPECT_EQ(frames[i].length, expected[i].second) << expected[i].first;
        }
    }
}

TEST(MapFileLimits, FullCountsStillFitTheirChunks) {
    const MapFileSizes sizes = mapFileSizes(fullToItsCounts());
    EXPECT_EQ(sizes.blocks, 2 + 5 * 255 * 255);
    EXPECT_EQ(sizes.messages, 256 * (2 + 32767));
    EXPECT_EQ(sizes.templates, 2 + (15 + 4 * 32767) + 32766 * 7);
    EXPECT_EQ(checkChunkSizes(sizes), std::nullopt);
}

TEST(MapFileLimits, AChunkBeyondItsLengthFieldIsRefusedByName) {
    constexpr std::int64_t Max = 2147483647;
    struct Case {
        MapFileSizes sizes;
        const char* part; // nullptr: fits
    };
    const Case cases[] = {
        {{2, 512, Max, Max, 46}, nullptr},
        {{2, 512, Max + 1, 2, 46}, "The sprite templates are too large to save"},
        {{2, 512, 2, Max + 1, 46}, "The active sprites are too large to save"},
        {{2, 512, 2 + 16384 * (15 + 4 * 32767LL), 2, 46},
         "The sprite templates are too large to save"},
        {{2, Max + 1, 2, 2, 46}, "The messages are too large to save"},
        {{Max + 1, 512, 2, 2, 46}, "The blocks are too large to save"},
    };
    for (const Case& c : cases) {
        const auto failure = checkChunkSizes(c.sizes);
        if (!c.part) {
            EXPECT_EQ(failure, std::nullopt);
            continue;
        }
        ASSERT_TRUE(failure.has_value()) << c.part;
        EXPECT_EQ(failure->text.rfind(c.part, 0), 0u) << failure->text;
    }
    EXPECT_EQ(checkChunkSizes({2, 512, 2 + 16384 * (15 + 4 * 32767LL), 2, 46})->text,
              "The sprite templates are too large to save: they take 2147663874 bytes in the map "
              "file, which can hold at most 2147483647 for them. Delete some templates or path "
              "nodes.");
}

TEST(MapFileLimits, CountsBeyondTheirFieldsAreRefused) {
    MapDocument longMessage = sampleDocument();
    longMessage.MessageTable.set(9, std::string(32768, 'x'));
    EXPECT_EQ(writeMapFile(longMessage).error(),
              "Message 9 is 32768 characters long; a message can hold at most 32767.");

    MapDocument manyTemplates = sampleDocument();
    while (manyTemplates.SpriteTemplates.size() < 32768)
        manyTemplates.SpriteTemplates.append({1, 0, 0, false, 0});
    EXPECT_EQ(writeMapFile(manyTemplates).error(),
              "There are too many sprite templates to save (at most 32767).");

    MapDocument longPath = sampleDocument();
    longPath.ActiveSprites.append({2, 0, 0, true, 0}, std::vector<PathNode>(32768));
    EXPECT_EQ(writeMapFile(longPath).error(),
              "A path of the active sprites has too many nodes to save (at most 32767).");

    MapDocument mismatched = sampleDocument(20, 20);
    mismatched.MapWidth = 21;
    EXPECT_EQ(writeMapFile(mismatched).error(),
              "The map's blocks do not match its size of 21 x 20.");
}

// The one real document of the lot: 16383 templates of 32767 nodes are 2 GiB of nodes,
// and their chunk would be 2147532791 bytes, just past what its length holds.
TEST(MapFileLimits, SaveRefusesOversizedTemplatesBeforeWriting) {
    auto d = oversizedTemplates(16383);
    if (!d)
        GTEST_SKIP() << "no memory for 2 GiB of path nodes";
    EXPECT_EQ(mapFileSizes(*d).templates, 2147532791);
    const auto bytes = writeMapFile(*d);
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().rfind("The sprite templates are too large to save: they take "
                                  "2147532791 bytes",
                                  0),
              0u)
        << bytes.error();
    EXPECT_EQ(checkSavable(*d)->text, bytes.error());
}
