#include "document/blockediting.h"
#include "document/defaultshapes.h"
#include "document/dirtyflags.h"
#include "document/toolwriter.h"
#include "support/applytool.h"

#include <gtest/gtest.h>

using namespace qx;

namespace {

class BlockEditing : public ::testing::Test {
protected:
    void SetUp() override {
        s.doc.makeNewMap(30, 20);
        s.DefaultShapes = DefaultShapesTable;
    }
    Block& block() { return s.doc.block(5, 6); }
    bool apply() { return applyTool(s, {5, 6}); }

    Qxrked s;
};

} // namespace

TEST_F(BlockEditing, IconToolWritesTheIconAndItsDefaultShape) {
    s.CurrentItem = 24; // default shape 3
    block().AttributeByte = 53;
    ASSERT_TRUE(apply());
    EXPECT_EQ(block().icon, 24);
    EXPECT_EQ(block().AttributeByte, 39);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::IconMap);

    s.options.foreground = true;
    block().AttributeByte = 53;
    apply();
    EXPECT_EQ(block().AttributeByte, 55);
}

TEST_F(BlockEditing, IconWithoutACellKeepsTheBlocksShape) {
    s.CurrentItem = 200;
    block().AttributeByte = 0xFF;
    apply();
    EXPECT_EQ(block().icon, 200);
    EXPECT_EQ(block().AttributeByte, 0xFF & ~16);
}

TEST_F(BlockEditing, ShapeToolResetsAnItemOutOfRange) {
    s.ToolMode = tool::Shapes;
    s.CurrentItem = 9;
    block().AttributeByte = 0xFF;
    apply();
    EXPECT_EQ(s.CurrentItem, 0);
    EXPECT_EQ(block().AttributeByte, 0xFF & 225);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::BlockShapes);
}

TEST_F(BlockEditing, FunctionToolTakesClassAndParametersFromTheCodeAndFlagsFromTheOptions) {
    s.ToolMode = tool::Functions;
    s.CurrentFunctionCode = FunctionCode{112, 3, 9};
    s.options.iconRemain = true;
    s.options.actOnFire = true;
    s.options.actOnDown = true;
    s.options.functionRemain = false;
    s.options.actAutomatically = false;
    block().AttributeByte = 4;
    block().icon = 17;
    ASSERT_TRUE(apply());
    EXPECT_EQ(block(), (Block{17, 36, 121, 3, 9}));
    EXPECT_EQ(s.doc.DirtyFlags, dirty::Functions);
}

TEST_F(BlockEditing, FunctionToolWithoutACodeDoesNothing) {
    s.ToolMode = tool::Functions;
    block().FunctionByte = 7;
    EXPECT_FALSE(apply());
    EXPECT_EQ(block().FunctionByte, 7);
    EXPECT_EQ(s.doc.DirtyFlags, 0);
}

TEST_F(BlockEditing, FunctionPickUpSetsCodeOptionsAndIndex) {
    block() = Block{17, 36, 121, 3, 9};
    s.ToolMode = tool::Functions;
    pickUp(s, {5, 6});
    EXPECT_EQ(s.CurrentFunctionCode, (FunctionCode{121, 3, 9}));
    EXPECT_TRUE(s.options.actOnDown);
    EXPECT_TRUE(s.options.iconRemain);
    EXPECT_TRUE(s.options.actOnFire);
    EXPECT_FALSE(s.options.functionRemain);
    EXPECT_FALSE(s.options.actAutomatically);
    EXPECT_EQ(s.CurrentItem, 13);
}

TEST_F(BlockEditing, IconAndShapePickUp) {
    block() = Block{77, 22, 0, 0, 0};
    pickUp(s, {5, 6});
    EXPECT_EQ(s.CurrentItem, 77);
    s.ToolMode = tool::Shapes;
    pickUp(s, {5, 6});
    EXPECT_EQ(s.CurrentItem, 3);
}

TEST_F(BlockEditing, ClampKeepsPositionsInsideTheMap) {
    EXPECT_EQ(clampToMap(s.doc, {-1, -5}), (BlockPosition{0, 0}));
    EXPECT_EQ(clampToMap(s.doc, {30, 99}), (BlockPosition{29, 19}));
    EXPECT_EQ(clampToMap(s.doc, {4, 7}), (BlockPosition{4, 7}));
}

TEST_F(BlockEditing, BlocksOutsideTheMapAreNeitherWrittenNorPickedUp) {
    // A drag begun on a larger map hands on blocks beyond this one's edges; a block
    // there lies in memory after the layers, or wraps into another row.
    const BlockPosition outside[] = {{-1, 0}, {0, -1}, {30, 0}, {0, 20}, {29, 20}, {254, 254}};
    s.CurrentFunctionCode = FunctionCode{112, 3, 9};
    s.CurrentItem = 9;
    s.doc.block(0, 1) = Block{77, 22, 121, 3, 9};
    const MapDocument before = s.doc;
    for (const std::uint8_t mode : {tool::Icons, tool::Shapes, tool::Functions, tool::Sprites}) {
        s.ToolMode = mode;
        for (const BlockPosition p : outside) {
            EXPECT_FALSE(applyTool(s, p)) << int{mode} << ": " << p.x << ", " << p.y;
            pickUp(s, p);
        }
    }
    EXPECT_TRUE(s.doc == before);
    EXPECT_EQ(s.CurrentItem, 9);
    EXPECT_EQ(s.CurrentFunctionCode, (FunctionCode{112, 3, 9}));

    // A document without a map has no block at all.
    Qxrked empty;
    empty.CurrentItem = 3;
    EXPECT_FALSE(applyTool(empty, {0, 0}));
    pickUp(empty, {0, 0});
    EXPECT_EQ(empty.doc.DirtyFlags, 0);
    EXPECT_EQ(empty.CurrentItem, 3);
}

// toolBlock is what applyTool writes, without writing it; the tool writer of a fill gives
// the same for every attribute byte a block may hold.
TEST_F(BlockEditing, ToolBlockAndToolWriterGiveWhatApplyToolWrites) {
    struct Case {
        std::uint8_t toolMode;
        std::uint8_t item;
        std::optional<FunctionCode> code;
    };
    const Case cases[] = {{tool::Icons, 24, {}},
                          {tool::Icons, 200, {}},
                          {tool::Shapes, 6, {}},
                          {tool::Shapes, 9, {}},
                          {tool::Functions, 13, FunctionCode{121, 3, 9}}};
    for (const Case& c : cases) {
        for (int options = 0; options < 4; ++options) {
            s.ToolMode = c.toolMode;
            s.CurrentItem = c.item;
            s.CurrentFunctionCode = c.code;
            s.options.foreground = (options & 1) != 0;
            s.options.actOnDown = (options & 2) != 0;
            s.options.actOnFire = (options & 2) != 0;
            resetItemBeyondShapes(s);
            const auto write = ToolWriter::forTool(s);
            ASSERT_TRUE(write.has_value());
            EXPECT_EQ(write->dirtyBit(), toolDirtyBit(c.toolMode));
            for (int a = 0; a < 256; ++a) {
                block() = Block{77, static_cast<std::uint8_t>(a), 0x35, 11, 12};
                const Block before = block();
                const std::optional<Block> predicted = toolBlock(s, {5, 6});
                EXPECT_EQ(block(), before); // nothing written
                ASSERT_TRUE(apply());
                ASSERT_EQ(predicted, block()) << int(c.toolMode) << " " << a;
                EXPECT_EQ((*write)(before), block()) << int(c.toolMode) << " " << a;
            }
        }
    }
}

TEST_F(BlockEditing, NoToolBlockWhereTheToolWritesNothing) {
    s.ToolMode = tool::Functions;
    EXPECT_EQ(toolBlock(s, {5, 6}), std::nullopt);
    EXPECT_FALSE(ToolWriter::forTool(s).has_value());
    s.ToolMode = tool::Sprites;
    EXPECT_EQ(toolBlock(s, {5, 6}), std::nullopt);
    EXPECT_EQ(toolDirtyBit(tool::Sprites), 0);
}

TEST_F(BlockEditing, RectanglesBetweenCornersAndClippedToTheMap) {
    EXPECT_EQ(rectBetween({7, 2}, {3, 9}), (BlockRect{3, 2, 8, 10}));
    EXPECT_EQ(clipToMap(s.doc, BlockRect{-4, 15, 40, 25}), (BlockRect{0, 15, 30, 20}));
    EXPECT_TRUE(clipToMap(s.doc, BlockRect{30, 0, 35, 5}).empty());
}
