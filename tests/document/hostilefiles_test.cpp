// Map files a designer may be handed: each with what opening it must do. After every
// failure the open document is as it was.

#include "document/mapfile.h"
#include "support/mapbuilder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qx;
using namespace qx::test;

namespace {

// A header and a valid 20 by 20 TMAP, so a case built on it is decided by what it appends and not
// by a lack of blocks.
Bytes base() {
    Bytes b = header();
    putChunk(b, "TMAP", tmapPayload(20, 20, 5));
    return b;
}

Bytes then(Bytes b, const std::function<void(Bytes&)>& more) {
    more(b);
    return b;
}

// The count field and the records written are independent, so a payload can promise more than it
// holds. A record here is 7 bytes (1 + 2 + 2 + 2) with no path, and its X is 16 times its index so
// that a test can tell records apart.
Bytes sprites(int count, int records = 0) {
    Bytes p;
    put16(p, count);
    for (int i = 0; i < records; ++i) {
        put8(p, 1);
        put16(p, 16 * i);
        put16(p, 0);
        put16(p, 0);
    }
    return p;
}

// name becomes the test's suffix, so it must be unique and made of letters, digits or underscores.
// failure is a part of the expected error text, not the whole of it, and check runs just for cases
// that load.
struct HostileCase {
    const char* name;
    Bytes bytes;
    const char* failure; // nullptr: loads
    std::function<void(const MapDocument&)> check = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of dumping
// the struct's bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

} // namespace

// The open document also supplies what a file lacks: HeaderOnly has no TMAP and still expects a
// width of 23, which comes from sampleDocument().
TEST_P(HostileFiles, OpenGivesTheExpectedOutcome) {
    const HostileCase& c = GetParam();
    MapDocument open = sampleDocument();
    // A nonzero value makes the later check for 0 show that loading resets the flags rather than
    // starting from flags that were clear anyway.
    open.DirtyFlags = 33;
    const MapDocument before = open;
    const auto result = readMapFile(c.bytes, open);
    // Compared before the outcome is looked at, so a successful load is held to the same rule: the
    // new map arrives in the result and the open document stays untouched.
    EXPECT_EQ(open, before);
    if (c.failure) {
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.failure), std::string::npos) << result.error();
        return;
    }
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->DirtyFlags, 0);
    if (c.check)
        c.check(*result);
}

// Where putChunk gets a last argument, that number goes into the length field in place of the
// payload's real size. HUGE and PAST therefore claim more bytes than follow; skipping them runs
// off the end, which finishes the load normally, while a negative length fails it.
INSTANTIATE_TEST_SUITE_P(
    Open, HostileFiles,
    ::testing::Values(
        HostileCase{"UnknownChunkOfLengthZero",
                    then(base(),
                         [](Bytes& b) {
                             putChunk(b, "ZERO", {});
                             // This chunk shows that the reader stepped over exactly the 8 bytes
                             // of the ZERO frame. Two bytes of 3 make the 16-bit value 0x0303.
                             putChunk(b, "ROBT", Bytes(46, 3));
                         }),
                    nullptr,
                    [](const MapDocument& d) { EXPECT_EQ(d.RobotStats[RobotStats::X], 0x0303); }},
        HostileCase{"UnknownChunkOfNegativeLength",
                    then(base(), [](Bytes& b) { putChunk(b, "NEG!", Bytes(4, 0), -1); }),
                    "negative length"},
        HostileCase{"UnknownChunkOfHugeLength",
                    then(base(), [](Bytes& b) { putChunk(b, "HUGE", Bytes(4, 0), 0x7FFFFFFF); }),
                    nullptr, [](const MapDocument& d) { EXPECT_EQ(d.MapWidth, 20); }},
        HostileCase{"UnknownChunkPastTheEnd",
                    then(base(), [](Bytes& b) { putChunk(b, "PAST", Bytes(3, 0), 100); }), nullptr},
        HostileCase{"UnknownTagWithoutLength", then(base(), [](Bytes& b) { put(b, "ABCD"); }),
                    nullptr},
        HostileCase{"TrailingBytes", then(base(), [](Bytes& b) { put(b, "xy"); }), nullptr,
                    [](const MapDocument& d) { EXPECT_EQ(d.blocks.size(), 400u); }},
        HostileCase{"TemplatesAtTheirLimit",
                    then(base(), [](Bytes& b) { putChunk(b, "STPL", sprites(32767, 2)); }), nullptr,
                    [](const MapDocument& d) {
                        // The payload promises 32767 records and holds two. Record 1 has X = 16 *
                        // 1, and record 2, the first one the file ends before, comes out as a
                        // default sprite.
                        ASSERT_EQ(d.SpriteTemplates.size(), 32767u);
                        EXPECT_EQ(d.SpriteTemplates[1].X, 16);
                        EXPECT_EQ(spriteAt(d.SpriteTemplates, 2), SpriteWithPath{});
                    }},
        HostileCase{"TemplatesPastTheirLimit",
                    then(base(), [](Bytes& b) { putChunk(b, "STPL", sprites(-32768)); }),
                    "negative"},
        HostileCase{"ActiveSpritesZero",
                    then(base(), [](Bytes& b) { putChunk(b, "SPRT", sprites(0)); }), nullptr,
                    [](const MapDocument& d) { EXPECT_TRUE(d.ActiveSprites.empty()); }},
        HostileCase{"MessageAtItsLimit",
                    then(base(),
                         [](Bytes& b) {
                             Bytes m;
                             put16(m, 32767);
                             m.resize(m.size() + 32767, 'a');
                             // The other 255 messages are empty, two zero bytes of length apiece,
                             // so that the table is complete.
                             m.resize(m.size() + 255 * 2, 0);
                             putChunk(b, "MSGS", m);
                         }),
                    nullptr,
                    [](const MapDocument& d) { EXPECT_EQ(d.MessageTable[0].size(), 32767u); }},
        HostileCase{"MessagePastItsLimit",
                    then(base(),
                         [](Bytes& b) {
                             Bytes m;
                             // 32768 does not fit a signed 16-bit field: its bits 0x8000 read back
                             // as -32768. The load fails at the length, so no text needs to
                             // follow.
                             put16(m, 32768);
                             putChunk(b, "MSGS", m);
                         }),
                    "negative length"},
        HostileCase{"WidthZero",
                    then(header(), [](Bytes& b) { putChunk(b, "TMAP", tmapPayload(0, 30)); }),
                    "size"},
        HostileCase{"HeightZero",
                    then(header(), [](Bytes& b) { putChunk(b, "TMAP", tmapPayload(30, 0)); }),
                    "size"},
        HostileCase{"TmapWithoutItsSize", then(header(), [](Bytes& b) { put(b, "TMAP"); }), "size"},
        HostileCase{
            "VersionNine",
            then(header("0009"), [](Bytes& b) { putChunk(b, "TMAP", tmapPayload(20, 20)); }),
            nullptr},
        HostileCase{
            "VersionA",
            then(header("000A"), [](Bytes& b) { putChunk(b, "TMAP", tmapPayload(20, 20)); }),
            nullptr},
        HostileCase{"HeaderOnly", header(), nullptr,
                    [](const MapDocument& d) { EXPECT_EQ(d.MapWidth, 23); }},
        HostileCase{"MagicOnly", Bytes{'Q', 'X', 'R', 'K'}, nullptr},
        HostileCase{"LowerCaseMagic", Bytes{'q', 'X', 'R', 'K', '0', '0', '0', '1'},
                    "Not a Quarrix Map"},
        HostileCase{"ThreeBytes", Bytes{'Q', 'X', 'R'}, "Not a Quarrix Map"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileFilesTruncation, EveryPrefixOfASmallMapLoadsOrFailsWithItsText) {
    MapDocument d = sampleDocument(20, 20);
    const Bytes full = *writeMapFile(d);
    // The size differs from the file's, 900 blocks against 400, so blocks equal to d's cannot have
    // been carried over from the open document.
    const MapDocument open = sampleDocument(30, 30);
    // Header, TMAP frame, size bytes, 400 blocks of 5 bytes and the MSGS frame come to 2026. The
    // next line adds a two-byte length per message and the text itself.
    std::size_t messagesEnd = 8 + 8 + 2 + 2000 + 8;
    messagesEnd += 2 * MessageCount + d.MessageTable.characters().size();
    for (std::size_t n = 0; n <= full.size(); ++n) {
        const auto result =
            readMapFile(Bytes(full.begin(), full.begin() + static_cast<long>(n)), open);
        if (n < 4) {
            ASSERT_FALSE(result.ok()) << n;
            EXPECT_EQ(result.error(), mapfile::NotAMap);
        } else if (n >= messagesEnd) {
            // The blocks and messages were whole; what follows was cut.
            ASSERT_TRUE(result.ok()) << n << ": " << result.error();
            EXPECT_EQ(result->blocks, d.blocks);
            EXPECT_EQ(result->MessageTable, d.MessageTable);
        } else if (n > 8 + 8 + 2 - 2 && n < 8 + 8 + 2) {
            // The range holds a single n, 17, where one of the two size bytes is present. Other
            // lengths between the magic and messagesEnd may load or fail, so nothing is asserted
            // for them.
            EXPECT_FALSE(result.ok()) << n; // the size was cut: 0 leaves no room for blocks
        }
        if (n == full.size()) {
            EXPECT_EQ(*result, d);
        }
    }
}
