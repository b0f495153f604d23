#include "document/blockediting.h"
#include "document/defaultshapes.h"
#include "document/dirtyflags.h"
#include "document/edithistory.h"
#include "document/floodfill.h"
#include "document/rectanglefill.h"
#include "support/applytool.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qx;

namespace {

// Every byte of every block different from its neighbours', so that a fill that writes
// a bit the tool does not, or misses one, shows.
Qxrked variedMap(int width, int height) {
    Qxrked s;
    s.doc.makeNewMap(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height));
    s.DefaultShapes = DefaultShapesTable;
    for (std::size_t i = 0; i < s.doc.blocks.size(); ++i)
        s.doc.blocks[i] = Block{static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 37),
                                static_cast<std::uint8_t>(i * 53), static_cast<std::uint8_t>(i),
                                static_cast<std::uint8_t>(i * 3)};
    return s;
}

void setOptions(EditOptions& o, int bits) {
    o.foreground = (bits & 1) != 0;
    o.actOnDown = (bits & 2) != 0;
    o.iconRemain = (bits & 4) != 0;
    o.functionRemain = (bits & 8) != 0;
    o.actAutomatically = (bits & 16) != 0;
    o.actOnFire = (bits & 32) != 0;
}

struct ToolCase {
    const char* name;
    std::uint8_t toolMode;
    std::uint8_t item;
    std::optional<FunctionCode> code;
};

class RectangleFillPerTool : public ::testing::TestWithParam<ToolCase> {};

} // namespace

// The fill writes exactly what the tool writes when it is clicked on each block of the
// rectangle, for every combination of the Options menu's marks, and sets the same flags.
TEST_P(RectangleFillPerTool, WritesWhatTheToolWritesOnEachBlock) {
    const ToolCase& c = GetParam();
    for (int options = 0; options < 64; ++options) {
        SCOPED_TRACE("options " + std::to_string(options));
        Qxrked filled = variedMap(30, 20);
        filled.ToolMode = c.toolMode;
        filled.CurrentItem = c.item;
        filled.CurrentFunctionCode = c.code;
        setOptions(filled.options, options);
        Qxrked clicked = filled;

        EditHistory history;
        auto fill = rectangleFill(filled, rectBetween({12, 15}, {3, 4}));
        ASSERT_NE(fill, nullptr);
        history.push(filled, std::move(fill));
        for (int y = 4; y <= 15; ++y)
            for (int x = 3; x <= 12; ++x)
                ASSERT_TRUE(applyTool(clicked, {x, y}));

        EXPECT_EQ(filled.doc, clicked.doc);
        EXPECT_EQ(filled.doc.DirtyFlags, toolDirtyBit(c.toolMode));
        EXPECT_EQ(filled.CurrentItem, clicked.CurrentItem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, RectangleFillPerTool,
    ::testing::Values(ToolCase{"Icon", tool::Icons, 24, std::nullopt},
                      ToolCase{"IconWithoutACell", tool::Icons, 200, std::nullopt},
                      ToolCase{"Shape", tool::Shapes, 5, std::nullopt},
                      ToolCase{"ShapeOutOfRange", tool::Shapes, 9, std::nullopt},
                      ToolCase{"Function", tool::Functions, 13, FunctionCode{121, 3, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectangleFill, IsClippedToTheMapAndKeepsOnlyChangedBlocks) {
    Qxrked s = variedMap(30, 20);
    s.CurrentItem = s.doc.block(29, 19).icon;
    s.doc.block(29, 19).AttributeByte = iconToolAttribute(0, s.CurrentItem, s);
    const auto fill = rectangleFill(s, BlockRect{25, 17, 40, 40});
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->blockCount(), 5u * 3u - 1u);
    EXPECT_EQ(fill->change().blocks, (BlockRect{25, 17, 30, 20}));
}

TEST(RectangleFill, NothingWhereTheToolWritesNothing) {
    Qxrked s = variedMap(30, 20);
    EXPECT_EQ(rectangleFill(s, BlockRect{30, 0, 40, 5}), nullptr);
    s.ToolMode = tool::Functions;
    EXPECT_EQ(rectangleFill(s, BlockRect{0, 0, 5, 5}), nullptr);
    s.ToolMode = tool::Sprites;
    EXPECT_EQ(rectangleFill(s, BlockRect{0, 0, 5, 5}), nullptr);
}

namespace {

Qxrked uniformMap(int width, int height, Block block) {
    Qxrked s;
    s.doc.makeNewMap(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height));
    s.DefaultShapes = DefaultShapesTable;
    std::fill(s.doc.blocks.begin(), s.doc.blocks.end(), block);
    return s;
}

// The blocks a plain breadth-first walk reaches from `seed` over blocks of the seed's
// value, to check the fill's region against.
std::vector<bool> reachable(const Qxrked& s, BlockPosition seed) {
    const MapDocument& d = s.doc;
    std::vector<bool> seen(d.blocks.size());
    const auto value = layerValue(s.ToolMode, d.block(seed.x, seed.y));
    std::deque<BlockPosition> queue{seed};
    seen[seed.y * d.MapWidth + seed.x] = true;
    while (!queue.empty()) {
        const BlockPosition p = queue.front();
        queue.pop_front();
        for (const BlockPosition n : {BlockPosition{p.x - 1, p.y}, BlockPosition{p.x + 1, p.y},
                                      BlockPosition{p.x, p.y - 1}, BlockPosition{p.x, p.y + 1}}) {
            if (!d.contains(n.x, n.y) || seen[n.y * d.MapWidth + n.x] ||
                layerValue(s.ToolMode, d.block(n.x, n.y)) != value)
                continue;
            seen[n.y * d.MapWidth + n.x] = true;
            queue.push_back(n);
        }
    }
    return seen;
}

// Fills from `seed` and checks that exactly the reachable blocks took the tool's block
// and that the rest kept theirs; returns the number of blocks filled.
std::size_t fillAndCheck(Qxrked& s, BlockPosition seed) {
    const Qxrked before = s;
    const std::vector<bool> region = reachable(s, seed);
    EditHistory history;
    history.push(s, floodFill(s, seed));
    std::size_t filled = 0;
    for (int y = 0; y < s.doc.MapHeight; ++y)
        for (int x = 0; x < s.doc.MapWidth; ++x) {
            const Block& was = before.doc.block(x, y);
            const Block expected = region[y * s.doc.MapWidth + x] ? *blockAfterTool(s, was) : was;
            EXPECT_EQ(s.doc.block(x, y), expected) << x << ", " << y;
            filled += region[y * s.doc.MapWidth + x] ? 1 : 0;
        }
    EXPECT_EQ(s.doc.DirtyFlags, toolDirtyBit(s.ToolMode));
    history.undo(s);
    EXPECT_EQ(s.doc, before.doc);
    return filled;
}

// A wall of icon 1 winding inwards on a field of icon 0, leaving a corridor one block
// wide that runs from the edge to the middle: a region far longer than it is wide.
Qxrked spiralMap(int size) {
    Qxrked s = uniformMap(size, size, Block{0, 0, 0, 0, 0});
    int left = 0, top = 0, right = size - 1, bottom = size - 1;
    auto wall = [&](int x, int y) { s.doc.block(x, y).icon = 1; };
    // Each turn of the spiral walls the top, right, bottom and left sides of a ring two
    // blocks in from the last one, with a gap to walk round into the next ring.
    while (right - left >= 2 && bottom - top >= 2) {
        for (int x = left; x <= right; ++x)
            wall(x, top);
        for (int y = top; y <= bottom; ++y)
            wall(right, y);
        for (int x = left; x <= right; ++x)
            wall(x, bottom);
        for (int y = top + 2; y <= bottom; ++y)
            wall(left, y);
        left += 2;
        top += 2;
        right -= 2;
        bottom -= 2;
        if (left <= right)
            wall(left - 1, top); // closes the ring but for the gap at its top left
    }
    return s;
}

} // namespace

TEST(FloodFill, FillsAWholeLargestMapOfOneValue) {
    Qxrked s = uniformMap(255, 255, Block{3, 0x41, 7, 8, 9});
    s.CurrentItem = 24;
    EXPECT_EQ(fillAndCheck(s, {100, 200}), 255u * 255u);
}

TEST(FloodFill, ReachesNoDiagonalNeighbourOnACheckerboard) {
    Qxrked s = uniformMap(40, 30, Block{0, 0, 0, 0, 0});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            s.doc.block(x, y) = (x + y) % 2 ? Block{1, 2, 0, 0, 0} : Block{2, 4, 0, 0, 0};
    s.CurrentItem = 5;
    EXPECT_EQ(fillAndCheck(s, {7, 9}), 1u);
    s.ToolMode = tool::Shapes;
    s.CurrentItem = 3;
    EXPECT_EQ(fillAndCheck(s, {0, 0}), 1u);
}

TEST(FloodFill, FollowsASpiralCorridorToItsEnd) {
    Qxrked s = spiralMap(255);
    // The corridor starts just inside the outer wall, below its top left corner.
    ASSERT_EQ(s.doc.block(1, 1).icon, 0);
    s.CurrentItem = 40;
    const std::size_t filled = fillAndCheck(s, {1, 1});
    EXPECT_GT(filled, 30000u); // half the map: a recursive walk would be this deep
    s.CurrentItem = 41;
    EXPECT_EQ(fillAndCheck(s, {0, 0}), 255u * 255u - filled);
}

TEST(FloodFill, ARegionThatHoldsTheResultAlreadyChangesNothing) {
    Qxrked s = uniformMap(255, 255, Block{24, 6, 0, 0, 0});
    s.CurrentItem = 24;
    const auto fill = floodFill(s, {0, 0});
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->blockCount(), 0u);
    EXPECT_EQ(fill->dirtyBits(), dirty::IconMap); // as a click on such a block sets it
}

// The function layer compares the function class and both parameters; the event flags,
// the act-on-down mark, the icon and the shape do not part blocks.
TEST(FloodFill, FunctionLayerComparesTheStoredFunctionCode) {
    Qxrked s = uniformMap(10, 1, Block{0, 0, 0x71, 3, 9});
    s.doc.block(1, 0) = Block{5, 0x3E, 0x71, 3, 9};
    s.doc.block(3, 0) = Block{0, 0, 0x72, 3, 9}; // other event flags, the same function
    s.doc.block(5, 0) = Block{0, 0, 0x71, 4, 9};
    s.doc.block(7, 0) = Block{0, 0, 0x71, 3, 8};
    s.ToolMode = tool::Functions;
    s.CurrentFunctionCode = FunctionCode{0x20, 1, 1};
    EXPECT_EQ(fillAndCheck(s, {0, 0}), 5u);
    EXPECT_EQ(fillAndCheck(s, {9, 0}), 2u);
}

// Two blocks side by side, the second differing from the first in one thing: the function
// tool's area fill from the first takes the second in exactly when it holds the same
// function with the same parameters, whatever its event flags and marks.
TEST(FloodFill, FunctionLayerComparesTheFunctionAndItsParametersOnly) {
    struct Case {
        const char* what;
        Block second;
        std::size_t filled;
    };
    const Block first{0, 0, 0x71, 3, 9};
    const Case cases[] = {
        {"same", first, 2},
        {"Icon remain", Block{0, 0, 0x70, 3, 9}, 2},
        {"Function remain", Block{0, 0, 0x73, 3, 9}, 2},
        {"Act automatically", Block{0, 0, 0x75, 3, 9}, 2},
        {"Act on fire", Block{0, 0, 0x79, 3, 9}, 2},
        {"all four flags", Block{0, 0, 0x7E, 3, 9}, 2},
        {"Act on down", Block{0, attribute::ActOnDown, 0x71, 3, 9}, 2},
        {"icon and shape", Block{5, 0x1E, 0x71, 3, 9}, 2},
        {"function class", Block{0, 0, 0x61, 3, 9}, 1},
        {"parameter 1", Block{0, 0, 0x71, 4, 9}, 1},
        {"parameter 2", Block{0, 0, 0x71, 3, 8}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Qxrked s = uniformMap(2, 1, first);
        s.doc.block(1, 0) = c.second;
        s.ToolMode = tool::Functions;
        s.CurrentFunctionCode = FunctionCode{0x20, 1, 1};
        const auto fill = floodFill(s, {0, 0});
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->blockCount(), c.filled);
        EXPECT_EQ(layerValue(tool::Functions, c.second) == layerValue(tool::Functions, first),
                  c.filled == 2);
    }
}

TEST(FloodFill, ShapeLayerIgnoresTheForegroundMark) {
    Qxrked s = uniformMap(4, 1, Block{0, 2 * 3, 0, 0, 0});
    s.doc.block(1, 0).AttributeByte = 2 * 3 + attribute::Foreground;
    s.doc.block(2, 0).AttributeByte = 2 * 4;
    s.ToolMode = tool::Shapes;
    s.CurrentItem = 1;
    EXPECT_EQ(fillAndCheck(s, {0, 0}), 2u);
}

TEST(FloodFill, NothingWhereTheToolWritesNothing) {
    Qxrked s = uniformMap(10, 10, Block{});
    EXPECT_EQ(floodFill(s, {10, 0}), nullptr);
    EXPECT_EQ(floodFill(s, {0, -1}), nullptr);
    s.ToolMode = tool::Functions;
    EXPECT_EQ(floodFill(s, {0, 0}), nullptr);
    s.ToolMode = tool::Sprites;
    EXPECT_EQ(floodFill(s, {0, 0}), nullptr);
}

TEST(FloodFill, SettlesTheShapeToolsItemAsTheToolDoes) {
    Qxrked s = uniformMap(10, 10, Block{0, 0xFF, 0, 0, 0});
    s.ToolMode = tool::Shapes;
    s.CurrentItem = 9;
    fillAndCheck(s, {0, 0});
    EXPECT_EQ(s.CurrentItem, 0);
}
