#include "document/defaultshapes.h"
#include "document/dirtyflags.h"
#include "document/qxrked.h"

#include <gtest/gtest.h>
#include <vector>

using namespace qx;

TEST(DiscardChanges, AsksOnlyWhenSomethingChanged) {
    EXPECT_EQ(discardChangesText(0), std::nullopt);
    EXPECT_EQ(discardChangesText(1 + 8 + 32),
              "Changes have been made to the following items:\rIcon map\rSprites\rRobot "
              "statistics\rDo you wish you continue without saving?");
    EXPECT_EQ(discardChangesText(2 + 4 + 16),
              "Changes have been made to the following items:\rBlock shapes\rFunctions\rMessages"
              "\rDo you wish you continue without saving?");
}

TEST(DiscardChanges, UnknownBitsStillAskWithNoItemListed) {
    EXPECT_EQ(discardChangesText(64),
              "Changes have been made to the following items:\rDo you wish you continue without "
              "saving?");
}

TEST(Qxrked, StartState) {
    const Qxrked s;
    EXPECT_FALSE(s.doc.hasMap());
    EXPECT_EQ(s.doc.MapWidth, 0);
    EXPECT_EQ(s.doc.DirtyFlags, 0);
    EXPECT_EQ(s.ToolMode, 0);
    EXPECT_EQ(s.CurrentItem, 0);
    EXPECT_FALSE(s.CurrentFunctionCode.has_value());
    EXPECT_EQ(s.doc.MessageTable, MessageTable{});
    EXPECT_EQ(s.doc.RobotStats, RobotStats{});
    const EditOptions o = s.options;
    EXPECT_TRUE(o.highlightForeground && o.actAutomatically && o.iconRemain && o.functionRemain);
    EXPECT_FALSE(o.foreground || o.actOnDown || o.actOnFire);
}

TEST(Qxrked, NewMapKeepsTheRobotAndDropsTheRest) {
    MapDocument d;
    d.makeNewMap(40, 40);
    d.MessageTable.set(3, "hello");
    d.SpriteTemplates.append({1, 0, 0, true, 0}, std::vector<PathNode>{{16, 0}});
    d.ActiveSprites.append({1, 0, 0, false, 0});
    d.RobotStats[RobotStats::Lives] = 3;
    d.DirtyFlags = dirty::Messages;
    d.makeNewMap(20, 30);
    EXPECT_EQ(d.MapWidth, 20);
    EXPECT_EQ(d.MapHeight, 30);
    EXPECT_EQ(d.blocks.size(), 600u);
    for (const Block& b : d.blocks)
        EXPECT_EQ(b, Block{});
    EXPECT_TRUE(d.MessageTable[3].empty());
    EXPECT_TRUE(d.SpriteTemplates.empty() && d.ActiveSprites.empty());
    EXPECT_EQ(d.RobotStats[RobotStats::Lives], 3);
    EXPECT_EQ(d.DirtyFlags, 0);
}

TEST(Qxrked, LayersAreIndexedColumnThenRow) {
    MapDocument d;
    d.makeNewMap(20, 30);
    d.IconMap(19, 0) = 7;
    d.IconMap(0, 29) = 9;
    EXPECT_EQ(d.blocks[19].icon, 7);
    EXPECT_EQ(d.blocks[29 * 20].icon, 9);
}

TEST(CenterForm, KeepsFractions) {
    const Position p = centerFormPosition(19200, 10800, 2790, 1035);
    EXPECT_DOUBLE_EQ(p.left, 8205);
    EXPECT_DOUBLE_EQ(p.top, 4882.5);
}

TEST(DefaultShapes, FollowsTheIconSheetRows) {
    EXPECT_EQ(DefaultShapesTable[0], 0);
    EXPECT_EQ(DefaultShapesTable[24], 3);
    EXPECT_EQ(DefaultShapesTable[69], 0);
    EXPECT_EQ(DefaultShapesTable[140], 2);
    EXPECT_EQ(DefaultShapesTable[147], 1);
    EXPECT_EQ(DefaultShapesTable[159], 0);
}
