#include "document/mapcheck.h"
#include "support/spritewithpath.h"

#include <gtest/gtest.h>

using namespace qx;
using qx::test::spriteList;

namespace {

// A 20 x 10 map that carries nothing to find.
qx::MapDocument cleanMap() {
    qx::MapDocument d;
    d.makeNewMap(20, 10);
    d.MessageTable.set(3, "Hello");
    d.block(1, 1) = qx::Block{159, 0, 112, 1, 3}; // Display message 3
    d.block(2, 1) = qx::Block{0, 0, 112, 14, 1};  // Create sprite 1
    d.block(3, 1) = qx::Block{0, 0, 119, 7, 197}; // Copy/move block up, distance 5
    d.block(4, 1) = qx::Block{0, 0, 112, 15, 1};  // End game
    d.SpriteTemplates = spriteList({{{1, 0, 0, false, 0}, {}},
                                    {{2, 304, 144, true, 0}, {{0, 144}}},
                                    {{4, 16, 16, true, 0}, {}}}); // storage without nodes is fine
    d.ActiveSprites = spriteList({{{10, 16, 32, true, 0}, {{32, 32}}}});
    return d;
}

std::vector<std::string> lines(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings)
        out.push_back(f.line());
    return out;
}

} // namespace

TEST(MapCheck, CleanMapHasNoFindings) {
    EXPECT_TRUE(checkMap(cleanMap()).empty());
}

TEST(MapCheck, ReportsEachProblemOnceWithWhatItConcerns) {
    qx::MapDocument d = cleanMap();
    d.block(5, 0).icon = 160;
    d.block(6, 0).FunctionByte = 176;                   // class 11
    d.block(7, 0) = qx::Block{0, 0, 112, 15, 2};        // class 7, b2 15, b3 2
    d.block(8, 0) = qx::Block{0, 0, 112, 10, 64 + 128}; // copy/move left, distance 0
    d.block(0, 2) = qx::Block{0, 0, 112, 1, 4};         // empty message 4
    d.block(1, 2) = qx::Block{0, 0, 127, 14, 9};        // template 9 does not exist
    const std::vector<qx::PathNode> belowTheMap{{16, 160}};
    d.SpriteTemplates.append({13, 0, 0, false, 0});            // template 3: no such kind
    d.SpriteTemplates.append({3, 8, 0, true, 0});              // 4: off the grid, no path
    d.SpriteTemplates.append({9, 0, 0, true, 0}, belowTheMap); // 5: a node, below the map
    d.ActiveSprites.append({1, -16, 320, false, 0});           // active 1: outside the map
    EXPECT_EQ(lines(checkMap(d)),
              (std::vector<std::string>{
                  "block 5,0: icon 160 is not on the icon sheet (0..159)",
                  "block 6,0: function bytes 176, 0, 0 have no entry in the function palette",
                  "block 7,0: function bytes 112, 15, 2 have no entry in the function palette",
                  "block 8,0: Copy/move block left has distance 0",
                  "block 0,2: Display message number 4 names an empty message",
                  "block 1,2: Create sprite number 9 names a template that does not exist "
                  "(templates are 0..5)",
                  "template 3: kind 13 is not a sprite kind (1..12)",
                  "template 4: Ground Maker has no path nodes",
                  "template 4: start 8, 0 is not a multiple of 16",
                  "template 5: Eyeball has 1 path node but does not move along a path",
                  "template 5 node 0: position 16, 160 lies outside the map (0..304, 0..144)",
                  "active sprite 1: start -16, 320 lies outside the map (0..304, 0..144)",
              }));
}

TEST(MapCheck, EdgesOfTheRanges) {
    struct Case {
        qx::Block block;
        bool found;
    };
    const Case cases[] = {
        {{159, 0, 0, 0, 0}, false},  {{255, 0, 0, 0, 0}, true},
        {{0, 0, 160, 9, 9}, false},  {{0, 0, 255, 0, 0}, true}, // class 10 is known, 15 not
        {{0, 0, 112, 40, 1}, false}, {{0, 0, 112, 40, 255}, true},
        {{0, 0, 112, 12, 1}, false}, {{0, 0, 112, 12, 64}, true}, // the flags are not distance
        {{0, 0, 112, 13, 0}, false},                              // load map 0 is fine
        {{0, 0, 112, 14, 2}, false}, {{0, 0, 112, 14, 255}, true},
    };
    for (const auto& c : cases) {
        qx::MapDocument d = cleanMap();
        d.block(0, 9) = c.block;
        EXPECT_EQ(checkMap(d).size(), c.found ? 1u : 0u)
            << int(c.block.icon) << " " << int(c.block.FunctionByte) << " " << int(c.block.Param1)
            << " " << int(c.block.Param2);
    }
}

TEST(MapCheck, CreateSpriteOnAMapWithoutTemplates) {
    qx::MapDocument d;
    d.makeNewMap(20, 20);
    d.block(0, 0) = qx::Block{0, 0, 112, 14, 0};
    ASSERT_EQ(checkMap(d).size(), 1u);
    EXPECT_EQ(checkMap(d)[0].line(), "block 0,0: Create sprite number 0 names a template that "
                                     "does not exist (the map has no templates)");
}

TEST(MapCheck, AMapThatSaveRefusesIsReportedLast) {
    qx::MapDocument d = cleanMap();
    d.MessageTable.set(3, std::string(32768, 'x'));
    d.block(5, 0).icon = 160;
    EXPECT_EQ(lines(checkMap(d)),
              (std::vector<std::string>{
                  "block 5,0: icon 160 is not on the icon sheet (0..159)",
                  "map file: the editor cannot save this map: Message 3 is 32768 characters "
                  "long; a message can hold at most 32767."}));
}
