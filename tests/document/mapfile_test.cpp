/*
 * Pins down the map file format from both sides: the exact bytes writeMapFile produces, and what
 * readMapFile makes of good, damaged and cut files. Writer tests build a document and look at
 * offsets in its bytes, while reader tests mostly assemble a file by hand, a header first and then
 * chunks. The reader also takes the previously open document, which fills in parts the file lacks,
 * so many tests choose it with care. Round trips join the two sides, and a table of failing files
 * checks the error text and that the previous document is unchanged.
 */
#include "document/mapfile.h"
#include "document/qxrked.h"
#include "support/mapbuilder.h"

#include <gtest/gtest.h>

using namespace qx;
using namespace qx::test;

namespace {

// GoogleTest's fatal assertions need a void function, so a failed write is recorded with EXPECT
// and the caller goes on with empty bytes.
Bytes write(const MapDocument& d) {
    auto bytes = writeMapFile(d);
    EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error());
    return bytes.ok() ? *bytes : Bytes{};
}

// The default previous document has no map in it, so a file read this way must bring its own TMAP
// to load.
Expected<MapDocument> read(const Bytes& bytes, const MapDocument& previous = {}) {
    return readMapFile(bytes, previous);
}

// Sizes are narrowed to one byte, so w and h must stay within 0 to 255; 256 would wrap to 0.
MapDocument newMap(int w, int h) {
    MapDocument d;
    d.makeNewMap(static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h));
    return d;
}

} // namespace

// The total is the 8-byte header plus five chunks with 8-byte frames: 2010 for TMAP, 520 for MSGS,
// 10 each for the empty STPL and SPRT, and 54 for ROBT.
TEST(MapFileWriter, NewTwentyByTwentyMapIsExactly2612Bytes) {
    const Bytes bytes = write(newMap(20, 20));
    ASSERT_EQ(bytes.size(), 2612u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), "QXRK0001TMAP");
    // TMAP length 2 + 5 * 400, then the other frames in their fixed order.
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 2002);
    const std::size_t msgs = 8 + 8 + 2002;
    EXPECT_EQ(std::string(bytes.begin() + msgs, bytes.begin() + msgs + 4), "MSGS");
    // 256 empty messages take two bytes of length each and no text.
    EXPECT_EQ(bytes[msgs + 4] | bytes[msgs + 5] << 8, 512);
    const std::size_t stpl = msgs + 8 + 512;
    EXPECT_EQ(std::string(bytes.begin() + stpl, bytes.begin() + stpl + 4), "STPL");
    // An empty sprite list is an 8-byte frame and a two-byte count, so the next tag starts 10
    // bytes on.
    EXPECT_EQ(std::string(bytes.begin() + stpl + 10, bytes.begin() + stpl + 14), "SPRT");
    EXPECT_EQ(std::string(bytes.begin() + stpl + 20, bytes.begin() + stpl + 24), "ROBT");
    EXPECT_EQ(bytes[stpl + 24], 46);
}

// Sizes are measured as growth over the empty map, which leaves the frames and the count field out
// of the sum.
TEST(MapFileWriter, SpriteRecordSizes) {
    MapDocument d = newMap(20, 20);
    const std::size_t base = write(d).size();
    d.SpriteTemplates = spriteList({{{2, 16, 16, true, 0}, {{0, 0}, {16, 0}, {32, 0}}}});
    // A record with a path takes 15 bytes before its nodes, and three nodes of 4 bytes bring it to
    // 27.
    EXPECT_EQ(write(d).size() - base, 27u);
    d.SpriteTemplates = spriteList({{{1, 16, 16, false, 0}, {}}});
    // Without a path the record stops after its first four fields: 1 + 2 + 2 + 2 bytes.
    EXPECT_EQ(write(d).size() - base, 7u);
}

TEST(MapFileWriter, StplLengthFieldCoversItsRecords) {
    MapDocument d = newMap(20, 20);
    d.SpriteTemplates = spriteList({{{2, 16, 16, true, 0}, {{0, 0}, {16, 0}, {32, 0}}}});
    const Bytes bytes = write(d);
    const std::size_t stpl = 8 + 8 + 2002 + 8 + 512;
    // The length counts the two-byte count field as well as the 27-byte record. The sum, 29, fits
    // the low byte, so one byte is enough to compare.
    EXPECT_EQ(bytes[stpl + 4], 2 + 27);
    // SPRT stands exactly where a reader skipping by the length would land.
    EXPECT_EQ(std::string(bytes.begin() + stpl + 8 + 29, bytes.begin() + stpl + 8 + 33), "SPRT");
}

// 32767 is the largest value of the signed 16-bit length, so the two saves sit on either side of
// the limit. The error has to name the message by its index.
TEST(MapFileWriter, MessageLongerThanItsFieldFailsTheSave) {
    MapDocument d = newMap(20, 20);
    d.MessageTable.set(4, std::string(32767, 'a'));
    EXPECT_TRUE(writeMapFile(d).ok());
    d.MessageTable.set(4, std::string(32768, 'a'));
    const auto result = writeMapFile(d);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("Message 4"), std::string::npos);
}

TEST(MapFileRoundTrip, EditorMadeDocumentsSurviveWriteReadWrite) {
    // 255 by 255 is the largest size the one-byte width and height can express.
    for (const MapDocument& d : {newMap(20, 20), sampleDocument(), sampleDocument(255, 255)}) {
        const Bytes first = write(d);
        const auto back = read(first);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(*back, d);
        // Comparing the bytes too catches a change that document equality might not notice.
        EXPECT_EQ(write(*back), first);
    }
}

TEST(MapFileReader, FailsOnAnythingButTheMagic) {
    MapDocument previous = sampleDocument();
    previous.DirtyFlags = 9;
    for (const Bytes& bytes :
         {Bytes{'Q', 'X', 'R'}, Bytes{}, Bytes{'q', 'x', 'r', 'k', '0', '0', '0', '1'}}) {
        const auto result = read(bytes, previous);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), "Not a Quarrix Map");
    }
}

TEST(MapFileReader, SkipsUnknownChunksByTheirLength) {
    Bytes b = header();
    putChunk(b, "TMAP", tmapPayload(20, 20, 3));
    // The payload begins with a known tag. A reader that searched for tags instead of skipping 7
    // bytes would take it for a message chunk and miss the ROBT behind it.
    putChunk(b, "XTRA", Bytes{'M', 'S', 'G', 'S', 1, 2, 3});
    putChunk(b, "ROBT", Bytes(46, 1));
    const auto result = read(b);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->MapWidth, 20);
    EXPECT_EQ(result->RobotStats[RobotStats::X], 0x0101);
}

// Leftover sprites would belong to the replaced map's layout, 30 by 20 here, whereas messages and
// robot stats carry over from the previous document.
TEST(MapFileReader, PartsWithoutAChunkKeepThePreviousContentsButSpritesAreEmptied) {
    const MapDocument previous = sampleDocument();
    Bytes b = header();
    putChunk(b, "TMAP", tmapPayload(30, 20));
    const auto result = read(b, previous);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->MessageTable, previous.MessageTable);
    EXPECT_EQ(result->RobotStats, previous.RobotStats);
    EXPECT_TRUE(result->SpriteTemplates.empty());
    EXPECT_TRUE(result->ActiveSprites.empty());
    EXPECT_EQ(result->MapWidth, 30);
}

TEST(MapFileReader, KnownChunksAreReadByContentNotByTheirLengthField) {
    Bytes b = header();
    // The field says 0 although 2002 bytes follow. Trusting it would make the reader look for the
    // next tag inside the blocks.
    putChunk(b, "TMAP", tmapPayload(20, 20), 0);
    Bytes msgs;
    put16(msgs, 2);
    put(msgs, "hi");
    msgs.resize(msgs.size() + 255 * 2, 0);
    // The opposite error: the field claims 99999 bytes while the payload has 514, and the message
    // is still read.
    putChunk(b, "MSGS", msgs, 99999);
    const auto result = read(b);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->MessageTable[0], "hi");
}

// The fourth characters are 9, A and 0, and none leads to a question. Counting the calls matters,
// since a successful load alone would not tell whether the callback had been asked.
TEST(MapFileReader, VersionFieldUsesOnlyItsFourthCharacter) {
    int asked = 0;
    MapReadOptions options;
    options.confirmNewerVersion = [&] {
        ++asked;
        return false;
    };
    for (const char* version : {"0009", "000A", "9990"}) {
        Bytes b = header(version);
        putChunk(b, "TMAP", tmapPayload(20, 20));
        EXPECT_TRUE(readMapFile(b, {}, options).ok()) << version;
    }
    EXPECT_EQ(asked, 0);
}

TEST(MapFileReader, LaterChunkOfAKindReplacesTheEarlier) {
    Bytes b = header();
    putChunk(b, "TMAP", tmapPayload(20, 20));
    putChunk(b, "TMAP", tmapPayload(40, 25));
    const auto result = read(b);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->MapWidth, 40);
    // 40 * 25 blocks: the second layer takes the place of the first 400 rather than being added to
    // them.
    EXPECT_EQ(result->blocks.size(), 1000u);
}

struct FailureCase {
    const char* name;
    Bytes bytes;
    const char* textPart;
};

class MapFileReaderFailure : public ::testing::TestWithParam<FailureCase> {};

// The previous document holds a real map, so a failure comes from the bytes and not from having
// nothing open.
TEST_P(MapFileReaderFailure, FailsWithItsTextAndChangesNothing) {
    MapDocument previous = sampleDocument();
    previous.DirtyFlags = 5;
    const MapDocument before = previous;
    const auto result = read(GetParam().bytes, previous);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(GetParam().textPart), std::string::npos) << result.error();
    EXPECT_EQ(previous, before);
}

namespace {

// The good TMAP in front means the added chunk decides the outcome. An explicit length overrides
// the one taken from the payload, and a bad second TMAP fails even after a good first one.
Bytes withChunk(std::string_view tag, const Bytes& payload,
                std::optional<std::int64_t> length = {}) {
    Bytes b = header();
    putChunk(b, "TMAP", tmapPayload(20, 20));
    putChunk(b, tag, payload, length);
    return b;
}

Bytes spritePayload(int count, const Bytes& records) {
    Bytes p;
    put16(p, count);
    p.insert(p.end(), records.begin(), records.end());
    return p;
}

// The 15 bytes of a record with a path, up to but not including its nodes. The node count is a
// 32-bit field, so it can carry 32768 or -1 unaltered to the reader's range check.
Bytes record(int dimensions, std::int64_t nodes) {
    Bytes r;
    put8(r, 2);
    put16(r, 16);
    put16(r, 16);
    put16(r, dimensions);
    put32(r, nodes);
    put32(r, 0);
    return r;
}

// Message 0 is empty and valid, so the error must name message 1, which shows that the index is
// counted correctly.
Bytes negativeMessage() {
    Bytes p;
    put16(p, 0);
    put16(p, -1);
    return p;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Hostile, MapFileReaderFailure,
    ::testing::Values(
        FailureCase{"NegativeMessageLength", withChunk("MSGS", negativeMessage()), "Message 1"},
        FailureCase{"NegativeRecordCount", withChunk("STPL", spritePayload(-1, {})), "negative"},
        FailureCase{"NegativeActiveCount", withChunk("SPRT", spritePayload(-5, {})), "negative"},
        FailureCase{"TwoDimensions", withChunk("STPL", spritePayload(1, record(2, 1))), "dimensions"},
        FailureCase{"TooManyNodes", withChunk("STPL", spritePayload(1, record(1, 32768))), "32768"},
        FailureCase{"NegativeNodes", withChunk("STPL", spritePayload(1, record(1, -1))), "-1"},
        FailureCase{"WidthZero", withChunk("TMAP", tmapPayload(0, 20)), "size"},
        FailureCase{"HeightZero", withChunk("TMAP", tmapPayload(20, 0)), "size"},
        FailureCase{"NegativeUnknownLength", withChunk("JUNK", Bytes(8, 0), -8), "negative length"},
        FailureCase{"HalfReadFileStillFails",
                    [] {
                        // The messages are read before the bad sprite count is met, so this covers
                        // a failure after part of the file was already taken in.
                        Bytes b = withChunk("MSGS", emptyMessagesPayload());
                        putChunk(b, "STPL", spritePayload(-2, {}));
                        return b;
                    }(),
                    "negative"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapFileReader, TruncatedFileEndsTheLoadNormally) {
    const MapDocument d = sampleDocument();
    const Bytes full = write(d);
    // Cut inside the TMAP blocks: the blocks present are read, the rest are zero.
    Bytes cut(full.begin(), full.begin() + 8 + 8 + 2 + 5 * 30 + 3);
    const auto result = read(cut);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->blocks[29], d.blocks[29]);
    // Three of this block's five bytes are present, enough for icon and FunctionByte; Param1 lies
    // beyond the cut.
    const Block& partial = result->blocks[30];
    EXPECT_EQ(partial.icon, d.blocks[30].icon);
    EXPECT_EQ(partial.FunctionByte, d.blocks[30].FunctionByte);
    EXPECT_EQ(partial.Param1, 0);
    EXPECT_EQ(result->blocks[31], Block{});
}

TEST(MapFileReader, TextCutShortKeepsTheCharactersPresent) {
    Bytes b = header();
    putChunk(b, "TMAP", tmapPayload(20, 20));
    Bytes msgs;
    // Ten characters are promised and four follow. The text is shortened to those four, and the
    // next message, whose length is missing too, becomes empty.
    put16(msgs, 10);
    put(msgs, "Find");
    putChunk(b, "MSGS", msgs);
    const auto result = read(b);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->MessageTable[0], "Find");
    EXPECT_EQ(result->MessageTable[1], "");
}

TEST(MapFileReader, RecordsTheFileEndsBeforeAreZero) {
    Bytes b = header();
    putChunk(b, "TMAP", tmapPayload(20, 20));
    // The record announces three nodes, but the two values added below make just one, (32, 48).
    // With a count of 4, nodes 1 and 2 and records 1 to 3 have no bytes behind them.
    Bytes records = record(1, 3);
    put16(records, 32);
    put16(records, 48);
    putChunk(b, "STPL", spritePayload(4, records));
    const auto result = read(b);
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_EQ(result->SpriteTemplates.size(), 4u);
    const SpriteWithPath first = spriteAt(result->SpriteTemplates, 0);
    EXPECT_EQ(first, (SpriteWithPath{{2, 16, 16, true, 0}, {{32, 48}, {0, 0}, {0, 0}}}));
    EXPECT_EQ(spriteAt(result->SpriteTemplates, 3), SpriteWithPath{});
}

// Below four bytes the magic is incomplete and failure is required. For longer prefixes either
// outcome passes; the point is that the reader returns from each cut.
TEST(MapFileReader, EveryPrefixOfAMapLoadsOrFailsCleanly) {
    const Bytes full = write(sampleDocument());
    for (std::size_t n = 0; n <= full.size(); ++n) {
        const auto result = read(Bytes(full.begin(), full.begin() + static_cast<long>(n)));
        if (n < 4) {
            EXPECT_FALSE(result.ok()) << n;
        }
    }
}

TEST(MapFileReader, LoadClearsDirtyFlags) {
    MapDocument previous = sampleDocument();
    // Nonzero flags in the previous document would show up in the result if they were carried over
    // like its other parts.
    previous.DirtyFlags = 63;
    const auto result = read(write(newMap(20, 20)), previous);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->DirtyFlags, 0);
}

// The same bytes are read twice: with no map open there are no blocks to fall back on, and over a
// sample document the ROBT chunk is applied to its map.
TEST(MapFileReader, FileWithoutBlocksNeedsAnOpenMap) {
    Bytes b = header();
    putChunk(b, "ROBT", Bytes(46, 2));
    const auto nothingOpen = read(b);
    ASSERT_FALSE(nothingOpen.ok());
    EXPECT_EQ(nothingOpen.error(), mapfile::NoMap);
    const auto onTopOfAMap = read(b, sampleDocument());
    ASSERT_TRUE(onTopOfAMap.ok());
    EXPECT_EQ(onTopOfAMap->RobotStats[RobotStats::X], 0x0202);
}
