/*
 * Builds small maps in memory, gives their blocks raw function bytes, and compares what the
 * checker and the function decoders return with exact values. The rule tests run the whole map
 * check and read its findings as printed lines or as fields, so an extra finding fails them as
 * surely as a missing one. The reference tests call the decoder directly with a block, its place
 * and the map size, without a document. The wording tests cover the text for a function and for
 * the message or template it names, which is looked up in the document.
 */
#include "document/functionreference.h"
#include "document/functionwords.h"
#include "document/mapcheck.h"
#include "support/spritewithpath.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qx;
using qx::test::spriteRecord;

namespace {

using Kind = FunctionReference::Kind;

// The shape number starts at bit 1, so these are the byte values 2 and 4. One case below sets 16
// alone, which must not count as a shape.
constexpr std::uint8_t Solid = 1 << 1; // shape 1 in the attribute byte
constexpr std::uint8_t Slope = 2 << 1; // shape 2

// A function block at `at` of an empty 20 x 10 map, and a shape for one other block.
struct RuleCase {
    // Names the case when it fails; it is not compared with the rule stored in a finding.
    const char* rule;
    BlockPosition at;
    Block block;
    std::string found; // the line `qxm check` prints, or empty for a map with no finding
    // A case that needs no wall leaves this and the attribute out, which writes 0 to the attribute
    // of block 0,0.
    BlockPosition shaped{0, 0};
    std::uint8_t attribute = 0;
};

// Runs the whole check on a fresh map and keeps the findings in the order reported, so a case can
// compare the complete result.
std::vector<std::string> checkLines(const RuleCase& c) {
    MapDocument d;
    d.makeNewMap(20, 10);
    d.block(c.shaped.x, c.shaped.y).AttributeByte = c.attribute;
    // Written after the shape, so the block under test holds exactly the case's bytes even when it
    // lies at 0,0, where the shape goes by default.
    d.block(c.at.x, c.at.y) = c.block;
    std::vector<std::string> lines;
    for (const Finding& f : checkMap(d))
        lines.push_back(f.line());
    return lines;
}

} // namespace

// Each rule on a map that has the problem and on one that just does not.
TEST(GameRules, EachReferenceRuleFindsItsProblemAndNoMore) {
    // Many cases come in pairs on either side of a limit. The high four bits of the third byte
    // choose the function; under 112 the fourth byte chooses the action. Relative teleport offsets
    // are stored plus 128: 125 means -3, so column 2 leads to -1. A nearby block has x + 8 in the
    // low four bits and y + 8 in the high four: 8 * 16 + 7 is -1, 0. Icon dimensions are stored
    // less one, so 2, 1 is 3 x 2 and from column 18 reaches column 20. Copy/move keeps its
    // distance in the low six bits, below the stop flags 64 and 128.
    const RuleCase cases[] = {
        {"absolute teleport off the right edge",
         {3, 4},
         {0, 0, 16, 20, 5},
         "block 3,4: Absolute teleport to 20, 5: the destination 20, 5 lies outside the map "
         "(0..19, 0..9)"},
        {"absolute teleport to the last column", {3, 4}, {0, 0, 16, 19, 5}, ""},
        {"absolute teleport below the map",
         {3, 4},
         {0, 0, 16, 0, 10},
         "block 3,4: Absolute teleport to 0, 10: the destination 0, 10 lies outside the map "
         "(0..19, 0..9)"},
        {"relative teleport landing left of the map",
         {2, 0},
         {0, 0, 32, 128 - 3, 128},
         "block 2,0: Relative teleport by-3, 0: the destination -1, 0 lies outside the map "
         "(0..19, 0..9)"},
        {"relative teleport landing on column 0", {2, 0}, {0, 0, 32, 128 - 2, 128}, ""},
        {"relative teleport landing below",
         {2, 5},
         {0, 0, 32, 128, 128 + 5},
         "block 2,5: Relative teleport by 0, 5: the destination 2, 10 lies outside the map "
         "(0..19, 0..9)"},
        {"copy icon to a block outside",
         {1, 1},
         {0, 0, 48, 5, 200},
         "block 1,1: Copy icon to another block to 5, 200: the destination 5, 200 lies outside "
         "the map (0..19, 0..9)"},
        {"copy icon to the corner", {1, 1}, {0, 0, 48, 19, 9}, ""},
        {"copy icon from a block outside",
         {1, 1},
         {0, 0, 144, 30, 0},
         "block 1,1: Copy icon from another block (hot spot top left) from 30, 0: the source "
         "30, 0 lies outside the map (0..19, 0..9)"},
        {"copy icon from, bottom right, outside",
         {1, 1},
         {0, 0, 128, 0, 10},
         "block 1,1: Copy icon from another block (hot spot bottom right) from 0, 10: the source "
         "0, 10 lies outside the map (0..19, 0..9)"},
        {"copy icon from a block inside", {1, 1}, {0, 0, 64, 19, 0}, ""},
        {"nearby block left of the map",
         {0, 3},
         {0, 0, 96, 8 * 16 + 7, 45},
         "block 0,3: Set icon of nearby block at-1, 0 to 45: the nearby block -1, 3 lies outside "
         "the map (0..19, 0..9)"},
        {"nearby block on the map", {1, 3}, {0, 0, 96, 8 * 16 + 7, 45}, ""},
        {"nearby block below the map",
         {5, 9},
         {0, 0, 96, 9 * 16 + 8, 45},
         "block 5,9: Set icon of nearby block at 0, 1 to 45: the nearby block 5, 10 lies outside "
         "the map (0..19, 0..9)"},
        {"above block of row 0",
         {4, 0},
         {0, 0, 112, 5, 45},
         "block 4,0: Set above block to specified solid icon=45: the block above 4, -1 lies "
         "outside the map (0..19, 0..9)"},
        {"above block of row 1", {4, 1}, {0, 0, 112, 6, 45}, ""},
        {"block of icons past the right edge",
         {18, 2},
         {0, 0, 80, 2, 1},
         "block 18,2: Define dimensions of block of icons as 3, 2: the block of icons 18..20, "
         "2..3 leaves the map (0..19, 0..9)"},
        {"block of icons up to the corner", {18, 8}, {0, 0, 80, 1, 1}, ""},
        {"copy/move right past the edge",
         {15, 0},
         {0, 0, 112, 8, 5},
         "block 15,0: Copy/move block right distance 5: the end of the move 20, 0 lies outside "
         "the map (0..19, 0..9)"},
        {"copy/move right up to the edge", {15, 0}, {0, 0, 112, 8, 4}, ""},
        {"copy/move up past the edge",
         {3, 2},
         {0, 0, 112, 7, 3},
         "block 3,2: Copy/move block up distance 3: the end of the move 3, -1 lies outside the "
         "map (0..19, 0..9)"},
        {"copy/move up to row 0", {3, 2}, {0, 0, 112, 7, 2}, ""},
        // A move that stops at a solid block or an icon ends where play leaves them.
        {"copy/move left past the edge, stopping if solid", {3, 2}, {0, 0, 112, 10, 64 + 9}, ""},
        {"copy/move down past the edge, stopping at an icon", {3, 2}, {0, 0, 112, 9, 128 + 9}, ""},
        {"copy/move toward the robot: no direction to check", {0, 0}, {0, 0, 112, 12, 63}, ""},
        {"absolute teleport into a solid block",
         {3, 4},
         {0, 0, 16, 12, 5},
         "block 3,4: Absolute teleport to 12, 5: the destination 12, 5 is solid (shape 1): the "
         "robot lands inside a wall",
         {12, 5},
         Solid},
        {"absolute teleport next to the solid block",
         {3, 4},
         {0, 0, 16, 12, 5},
         "",
         {13, 5},
         Solid},
        {"relative teleport onto a slope",
         {3, 4},
         {0, 0, 32, 128 + 1, 128 - 1},
         "block 3,4: Relative teleport by 1,-1: the destination 4, 3 is solid (shape 2): the robot "
         "lands inside a wall",
         {4, 3},
         Slope},
        {"relative teleport onto an empty block with the foreground mark",
         {3, 4},
         {0, 0, 32, 128 + 1, 128 - 1},
         "",
         {4, 3},
         16},
        {"copy icon to a solid block is no teleport",
         {3, 4},
         {0, 0, 48, 12, 5},
         "",
         {12, 5},
         Solid},
    };
    for (const RuleCase& c : cases) {
        // An empty text stands for no findings at all, not for one finding with an empty line.
        const std::vector<std::string> expected =
            c.found.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.found};
        EXPECT_EQ(checkLines(c), expected) << c.rule;
    }
}

// Six problems on one map pin the order of the findings: the blocks of row 2 from left to right,
// then the template, then the file as a whole. The solid block at 12,5 is just a target and adds
// no finding.
TEST(GameRules, FindingsCarryTheirSeverityAndBlock) {
    MapDocument d;
    d.makeNewMap(20, 10);
    d.block(12, 5).AttributeByte = Solid;
    d.block(1, 2) = Block{0, 0, 16, 12, 5};                     // a teleport into a wall
    d.block(2, 2) = Block{0, 0, 16, 40, 5};                     // out of the map
    d.block(3, 2) = Block{200, 0, 0, 0, 0};                     // an icon off the sheet
    d.block(4, 2) = Block{0, 0, 112, 1, 77};                    // an empty message
    d.SpriteTemplates.append(spriteRecord(1, 16 * 7, 16 * 30)); // below the map
    // A text of 32768 characters is what makes this map unsavable. It goes into message 3, so
    // message 77, which the block at 4,2 displays, stays empty.
    d.MessageTable.set(3, std::string(32768, 'x'));
    const std::vector<Finding> found = checkMap(d);
    // Stops the test on a wrong count, since the lines below index up to the sixth finding.
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(found[0].rule, Rule::TeleportIntoSolid);
    EXPECT_EQ(found[0].severity, Severity::Warning);
    EXPECT_EQ(found[0].block, (BlockPosition{1, 2}));
    EXPECT_EQ(found[1].rule, Rule::OutsideMap);
    EXPECT_EQ(found[1].severity, Severity::Error);
    EXPECT_EQ(found[1].block, (BlockPosition{2, 2}));
    // Icon 200 lies past the last one, 159, and is an error; the empty message after it is just a
    // warning.
    EXPECT_EQ(found[2].severity, Severity::Error);
    EXPECT_EQ(found[3].severity, Severity::Warning);
    EXPECT_EQ(found[3].block, (BlockPosition{4, 2}));
    EXPECT_EQ(found[4].subject(), "template 0");
    // The template's pixel position 112, 480 is reported as a block, at 16 pixels each: 7, 30, far
    // below row 9.
    EXPECT_EQ(found[4].block, (BlockPosition{7, 30}));
    EXPECT_EQ(found[4].rule, Rule::PositionOutside);
    EXPECT_EQ(found[5].subject(), "map file");
    EXPECT_EQ(found[5].rule, Rule::Unsavable);
    // A problem of the whole file has no place on the map, so there is no block to go to.
    EXPECT_EQ(found[5].block, std::nullopt);
}

// One block may break two rules, and the first must not hide the second. The finding about the
// icon comes before the one about the function, whose target above row 0 is row -1.
TEST(GameRules, ABlockWithAnUnknownIconAndAReferenceOutsideGetsBothInOrder) {
    MapDocument d;
    d.makeNewMap(20, 10);
    d.block(0, 0) = Block{170, 0, 112, 5, 3}; // set the block above, on row 0
    const std::vector<Finding> found = checkMap(d);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line(), "block 0,0: icon 170 is not on the icon sheet (0..159)");
    EXPECT_EQ(found[1].line(), "block 0,0: Set above block to specified solid icon=3: the block "
                               "above 0, -1 lies outside the map (0..19, 0..9)");
}

// A finding keeps what the check saw: the window listing it may show it after later edits.
TEST(GameRules, AFindingsWordsAreThoseOfTheMapAsChecked) {
    MapDocument d;
    d.makeNewMap(20, 10);
    d.block(12, 5).AttributeByte = Solid;
    d.block(1, 2) = Block{0, 0, 16, 12, 5};
    d.block(2, 2) = Block{0, 0, 112, 14, 7};
    // The single template has index 0, so the 7 in the block above names none and the message
    // gives the range as 0..0.
    d.SpriteTemplates.append(spriteRecord(1, 0, 0));
    const std::vector<Finding> found = checkMap(d);
    // Replaces the map before the lines are read. Words put together from the live document would
    // now see a 30 x 30 map instead of the wall and the size that were checked.
    d.makeNewMap(30, 30);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line(), "block 1,2: Absolute teleport to 12, 5: the destination 12, 5 is "
                               "solid (shape 1): the robot lands inside a wall");
    EXPECT_EQ(found[1].line(), "block 2,2: Create sprite number 7 names a template that does "
                               "not exist (templates are 0..0)");
}

// What each kind of function acts on, from its code and its place on a 20 x 10 map.
TEST(FunctionReference, ReadsWhatEachFunctionActsOn) {
    struct Case {
        const char* what;
        Block block;
        BlockPosition at;
        FunctionReference expected;
    };
    // Expects a reference to one block. The area's right and bottom edges are exclusive, so block
    // 12, 3 has the area 12, 3, 13, 4. A target outside the map keeps its real coordinates and is
    // marked, not clamped.
    const auto to = [](Kind kind, int x, int y, bool outside = false) {
        FunctionReference r;
        r.kind = kind;
        r.target = {x, y};
        r.area = {x, y, x + 1, y + 1};
        r.outside = outside;
        return r;
    };
    // Expects a copy or move in a fixed direction. The area holds the blocks passed over,
    // including the end but not the starting block: up 2 from 5, 2 covers rows 0 and 1, which is
    // 5, 0, 6, 2.
    const auto stretch = [](BlockPosition step, int distance, BlockPosition end, BlockRect area,
                            bool stopFlags, bool outside) {
        FunctionReference r;
        r.kind = Kind::CopyMove;
        r.target = end;
        r.area = area;
        r.step = step;
        r.distance = distance;
        r.stopFlags = stopFlags;
        r.outside = outside;
        return r;
    };
    // Expects a function that refers to no other block: the target is the block's own place, and
    // the remaining fields keep their defaults.
    const auto none = [](int x, int y) {
        FunctionReference r;
        r.target = {x, y};
        return r;
    };
    // Operands 1, 2 at block 5, 2 mean 2 x 3 blocks. The target is the last block, 6, 4, while the
    // area ends one past it, at 7, 5.
    FunctionReference dimensions;
    dimensions.kind = Kind::Dimensions;
    dimensions.target = {6, 4};
    dimensions.area = {5, 2, 7, 5};
    FunctionReference wideDimensions = dimensions;
    // Operand 255 means 256 columns: 5 + 255 is 260, which must not wrap round as a byte would.
    wideDimensions.target = {260, 4};
    wideDimensions.area = {5, 2, 261, 5};
    wideDimensions.outside = true;
    // The direction depends on where the robot is, so there is no end or area to work out. The
    // target stays the block itself, and just the distance and the stop flags are read.
    FunctionReference byRobot = none(5, 2);
    byRobot.kind = Kind::CopyMoveByRobot;
    byRobot.distance = 7;
    byRobot.stopFlags = true;
    // Some rows test the ends of the ranges. Offsets 0, 0 are the most negative, -128 each, so 5,
    // 2 leads to -123, -126. Distance 63 is the most that six bits hold and ends at row 2 + 63 =
    // 65. The byte 64 is a stop flag with distance 0, which leaves the target in place and the
    // area empty. In 16 + 7 the low bits are event flags and do not change the kind. A code that
    // has no function, such as 176, gives the same result as doing nothing.
    const Case cases[] = {
        {"do nothing", {0, 0, 0, 9, 9}, {5, 2}, none(5, 2)},
        {"event flags alone", {0, 32, 15, 9, 9}, {5, 2}, none(5, 2)},
        {"absolute teleport", {0, 0, 16 + 7, 12, 3}, {5, 2}, to(Kind::AbsoluteTeleport, 12, 3)},
        {"absolute teleport outside",
         {0, 0, 16, 255, 3},
         {5, 2},
         to(Kind::AbsoluteTeleport, 255, 3, true)},
        {"relative teleport",
         {0, 0, 32, 128 - 5, 128 + 7},
         {5, 2},
         to(Kind::RelativeTeleport, 0, 9)},
        {"relative teleport, most negative",
         {0, 0, 32, 0, 0},
         {5, 2},
         to(Kind::RelativeTeleport, -123, -126, true)},
        {"copy icon to", {0, 0, 48, 1, 2}, {5, 2}, to(Kind::CopyIconTo, 1, 2)},
        {"copy icon from, bottom left", {0, 0, 64, 3, 4}, {5, 2}, to(Kind::CopyIconFrom, 3, 4)},
        {"copy icon from, bottom right", {0, 0, 128, 3, 4}, {5, 2}, to(Kind::CopyIconFrom, 3, 4)},
        {"copy icon from, top left", {0, 0, 144, 3, 4}, {5, 2}, to(Kind::CopyIconFrom, 3, 4)},
        {"copy icon from, top right",
         {0, 0, 160, 3, 40},
         {5, 2},
         to(Kind::CopyIconFrom, 3, 40, true)},
        {"define dimensions 2 x 3", {0, 0, 80, 1, 2}, {5, 2}, dimensions},
        {"define dimensions 256 wide", {0, 0, 80, 255, 2}, {5, 2}, wideDimensions},
        {"nearby block 7, -8", {0, 0, 96, 15, 33}, {5, 2}, to(Kind::NearbyBlock, 12, -6, true)},
        {"nearby block -8, 7", {0, 0, 96, 240, 33}, {10, 2}, to(Kind::NearbyBlock, 2, 9)},
        {"set above block, solid", {0, 0, 112, 5, 1}, {5, 2}, to(Kind::BlockAbove, 5, 1)},
        {"set above block, empty, row 0",
         {0, 0, 112, 6, 1},
         {5, 0},
         to(Kind::BlockAbove, 5, -1, true)},
        {"copy/move up 2",
         {0, 0, 112, 7, 2},
         {5, 2},
         stretch({0, -1}, 2, {5, 0}, {5, 0, 6, 2}, false, false)},
        {"copy/move right 3, stop if solid",
         {0, 0, 112, 8, 64 + 3},
         {5, 2},
         stretch({1, 0}, 3, {8, 2}, {6, 2, 9, 3}, true, false)},
        {"copy/move down 63, stop at an icon",
         {0, 0, 112, 9, 128 + 63},
         {5, 2},
         stretch({0, 1}, 63, {5, 65}, {5, 3, 6, 66}, true, true)},
        {"copy/move left 6",
         {0, 0, 112, 10, 6},
         {5, 2},
         stretch({-1, 0}, 6, {-1, 2}, {-1, 2, 5, 3}, false, true)},
        {"copy/move left 0",
         {0, 0, 112, 10, 64},
         {5, 2},
         stretch({-1, 0}, 0, {5, 2}, {}, true, false)},
        {"copy/move toward the robot", {0, 0, 112, 12, 64 + 7}, {5, 2}, byRobot},
        {"display message", {0, 0, 112, 1, 3}, {5, 2}, none(5, 2)},
        {"create sprite", {0, 0, 112, 14, 3}, {5, 2}, none(5, 2)},
        {"no palette entry", {0, 0, 176, 1, 2}, {5, 2}, none(5, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(functionReference(c.block, c.at, 20, 10), c.expected) << c.what;
}

// Codes 16, 48 and 160 store a column and a row, so their target does not depend on where the
// block stands. Codes 32 and 96 store offsets from the block, and 80 stores a size.
TEST(FunctionReference, OnlyMapPositionsAreAbsolute) {
    EXPECT_TRUE(functionReference({0, 0, 16, 1, 1}, {0, 0}, 20, 10).absolute());
    EXPECT_TRUE(functionReference({0, 0, 48, 1, 1}, {0, 0}, 20, 10).absolute());
    EXPECT_TRUE(functionReference({0, 0, 160, 1, 1}, {0, 0}, 20, 10).absolute());
    EXPECT_FALSE(functionReference({0, 0, 32, 1, 1}, {0, 0}, 20, 10).absolute());
    EXPECT_FALSE(functionReference({0, 0, 96, 1, 1}, {0, 0}, 20, 10).absolute());
    EXPECT_FALSE(functionReference({0, 0, 80, 1, 1}, {0, 0}, 20, 10).absolute());
}

// The bytes are read in parts: 197 is 128 + 64 + 5, which gives both stop conditions and the
// distance, and 127 is 112 + 15. The four low bits of 127 and the 32 in the second byte account
// for the five flags in brackets.
TEST(FunctionWords, AreTheWordsOfQxmFunctionsWithoutThePlace) {
    MapDocument d;
    d.makeNewMap(20, 20);
    d.block(2, 3) = Block{0, 32, 127, 7, 197};
    EXPECT_EQ(functionWords(d.block(2, 3)),
              "Copy/move block up distance 5 stop if solid stop if icon<>0  [icon remains, "
              "function remains, acts automatically, acts on fire, acts on down]");
    // The full line is the same words after the place, column first, so the two texts cannot drift
    // apart.
    EXPECT_EQ(functionLine(d, 2, 3), "2,3: " + functionWords(d.block(2, 3)));
    // With no flags set, the bracketed part is left out altogether.
    EXPECT_EQ(functionWords(Block{0, 0, 16, 12, 34}), "Absolute teleport to 12, 34");
}

// The last operand is an index into the messages for action 1 and into the templates for action
// 14. An index with nothing behind it still gets a text of its own, in different words for an
// empty message and a missing template.
TEST(FunctionWords, DetailNamesTheMessageOrTheTemplate) {
    MapDocument d;
    d.makeNewMap(20, 20);
    // The byte E9 is outside ASCII and must come through unchanged. The space after it also ends
    // the hex escape in the literal.
    d.MessageTable.set(3, "Mind the \xE9 gap");
    d.SpriteTemplates.append(spriteRecord(1, 16 * 5, 16 * 3));
    // Kind 13 has no name, so its number is shown instead. The x of -16 pixels becomes column -1,
    // which checks that negative positions convert too.
    d.SpriteTemplates.append(spriteRecord(13, -16, 16 * 12));
    // The 5 added to 112 sets event flags, which must not stop the message from being found.
    EXPECT_EQ(functionDetail(d, {0, 0, 112 + 5, 1, 3}), "message 3: \"Mind the \xE9 gap\"");
    EXPECT_EQ(functionDetail(d, {0, 0, 112, 1, 4}), "message 4 is empty");
    EXPECT_EQ(functionDetail(d, {0, 0, 112, 14, 0}), "template 0: Blob at 5, 3");
    EXPECT_EQ(functionDetail(d, {0, 0, 112, 14, 1}),
              "template 1: Unknown sprite (kind 13) at-1, 12");
    EXPECT_EQ(functionDetail(d, {0, 0, 112, 14, 2}), "template 2 does not exist");
    // Under code 16 the 14 is a column and not an action, so there is no template to describe;
    // under code 0 the operands mean nothing either.
    EXPECT_EQ(functionDetail(d, {0, 0, 16, 14, 2}), "");
    EXPECT_EQ(functionDetail(d, {0, 0, 0, 1, 3}), "");
}
