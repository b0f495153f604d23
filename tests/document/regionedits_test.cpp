#include "document/blockregion.h"
#include "document/commands/addtemplatecommand.h"
#include "document/commands/addtemplatescommand.h"
#include "document/commands/removespritecommand.h"
#include "document/commands/removetemplatescommand.h"
#include "document/defaultshapes.h"
#include "document/dirtyflags.h"
#include "document/edithistory.h"
#include "document/floodfill.h"
#include "document/mapfile.h"
#include "document/rectanglefill.h"
#include "document/regionedits.h"
#include "support/spritewithpath.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace qx;
using qx::test::spriteRecord;

namespace {

// A 30 x 20 map with blocks that differ in every byte, and templates: 0 at block (2, 3),
// 1 at (4, 4) with a path, 2 at (20, 10), 3 at (3, 5) with a path.
Qxrked sampleState() {
    Qxrked s;
    s.doc.makeNewMap(30, 20);
    s.DefaultShapes = DefaultShapesTable;
    for (std::size_t i = 0; i < s.doc.blocks.size(); ++i)
        s.doc.blocks[i] =
            Block{static_cast<std::uint8_t>(i % 160), static_cast<std::uint8_t>(i * 5),
                  static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i), 7};
    s.doc.SpriteTemplates.append(spriteRecord(1, 16 * 2, 16 * 3));
    const PathNode path[] = {{16 * 4, 16 * 1}, {16 * 9, 16 * 1}};
    s.doc.SpriteTemplates.append(spriteRecord(2, 16 * 4 + 3, 16 * 4 + 9, true), path);
    s.doc.SpriteTemplates.append(spriteRecord(10, 16 * 20, 16 * 10));
    const PathNode lift[] = {{16 * 3, 16 * 8}};
    s.doc.SpriteTemplates.append(spriteRecord(3, 16 * 3, 16 * 5, true), lift);
    s.doc.MessageTable.set(1, "kept");
    return s;
}

std::vector<std::uint8_t> fileBytes(const Qxrked& s) {
    return writeMapFile(s.doc).value();
}

BlockRect corridor() {
    return BlockRect{2, 3, 6, 6}; // templates 0, 1 and 3 start inside
}

} // namespace

TEST(PasteRegion, StampsTheBlocksAndMovesTheTemplatesWithThem) {
    Qxrked s = sampleState();
    const BlockRegion region = BlockRegion::copy(s.doc, corridor());
    const Qxrked before = s;
    EditHistory history;
    history.push(s, pasteRegion(s, region, {12, 10}).command);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool stamped = x >= 12 && x < 16 && y >= 10 && y < 13;
            EXPECT_EQ(s.doc.block(x, y),
                      stamped ? before.doc.block(x - 10, y - 7) : before.doc.block(x, y))
                << x << ", " << y;
        }
    const SpriteList& t = s.doc.SpriteTemplates;
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[4], spriteRecord(1, 16 * 12, 16 * 10));
    EXPECT_EQ(t[5], spriteRecord(2, 16 * 14 + 3, 16 * 11 + 9, true));
    ASSERT_EQ(t.nodes(5).size(), 2u);
    EXPECT_EQ(t.nodes(5)[0], (PathNode{16 * 14, 16 * 8}));
    EXPECT_EQ(t.nodes(5)[1], (PathNode{16 * 19, 16 * 8}));
    EXPECT_EQ(t[6], spriteRecord(3, 16 * 13, 16 * 12, true));
    EXPECT_EQ(t.nodes(6)[0], (PathNode{16 * 13, 16 * 15}));
    EXPECT_EQ(s.doc.DirtyFlags,
              dirty::IconMap | dirty::BlockShapes | dirty::Functions | dirty::Sprites);
}

// A paste past the right and bottom edges writes what lands in the map, and the templates
// whose start falls off the map stay behind with their blocks.
TEST(PasteRegion, IsClippedAtTheEdgesOfTheMap) {
    Qxrked s = sampleState();
    const BlockRegion region = BlockRegion::copy(s.doc, corridor());
    const Qxrked before = s;
    EditHistory history;
    history.push(s, pasteRegion(s, region, {27, 18}).command);
    EXPECT_EQ(s.doc.block(27, 18), before.doc.block(2, 3));
    EXPECT_EQ(s.doc.block(29, 19), before.doc.block(4, 4));
    EXPECT_EQ(s.doc.block(26, 18), before.doc.block(26, 18));
    ASSERT_EQ(s.doc.SpriteTemplates.size(), 6u); // templates 0 and 1, not 3 at row 20
    EXPECT_EQ(s.doc.SpriteTemplates[4], spriteRecord(1, 16 * 27, 16 * 18));
    EXPECT_EQ(s.doc.SpriteTemplates[5].column(), 29);

    history.push(s, pasteRegion(s, region, {-2, -1}).command);
    EXPECT_EQ(s.doc.block(0, 0), before.doc.block(4, 4));
    EXPECT_EQ(s.doc.block(1, 1), before.doc.block(5, 5));
    ASSERT_EQ(s.doc.SpriteTemplates.size(), 7u); // template 1; 3 falls off the left edge
    EXPECT_EQ(s.doc.SpriteTemplates[6], spriteRecord(2, 3, 9, true));

    EXPECT_EQ(pasteRegion(s, region, {30, 0}).command, nullptr);
    EXPECT_EQ(pasteRegion(s, region, {-4, 0}).command, nullptr);
}

TEST(PasteRegion, ASecondEditorGetsTheSameBlocksThroughTheSerialisedForm) {
    Qxrked first = sampleState();
    const auto bytes = BlockRegion::copy(first.doc, corridor()).serialise();
    Qxrked second = sampleState();
    second.doc.SpriteTemplates.clear();
    const auto region = BlockRegion::deserialise(bytes);
    ASSERT_TRUE(region.ok()) << region.error();
    EditHistory history;
    history.push(second, pasteRegion(second, *region, {2, 3}).command);
    EXPECT_EQ(second.doc.blocks, first.doc.blocks);
    ASSERT_EQ(second.doc.SpriteTemplates.size(), 3u);
    EXPECT_EQ(second.doc.SpriteTemplates[1], first.doc.SpriteTemplates[1]);
    EXPECT_TRUE(std::ranges::equal(second.doc.SpriteTemplates.nodes(2),
                                   first.doc.SpriteTemplates.nodes(3)));
}

TEST(PasteRegion, OntoItselfChangesNothing) {
    Qxrked s = sampleState();
    s.doc.SpriteTemplates.clear();
    const BlockRegion region = BlockRegion::copy(s.doc, corridor());
    EXPECT_EQ(pasteRegion(s, region, {2, 3}).command, nullptr);
}

// The DirtyFlags bits of a paste are those of the parts whose bytes change.
TEST(PasteRegion, SetsTheBitsOfThePartsItChanges) {
    struct Case {
        Block pasted;
        std::uint16_t bits;
    };
    const Block base{9, 0x40, 0x71, 3, 4};
    const Case cases[] = {
        {Block{8, 0x40, 0x71, 3, 4}, dirty::IconMap},
        {Block{9, 0x42, 0x71, 3, 4}, dirty::BlockShapes},
        {Block{9, 0x50, 0x71, 3, 4}, dirty::BlockShapes}, // foreground
        {Block{9, 0x41, 0x71, 3, 4}, dirty::BlockShapes}, // a bit the editor does not use
        {Block{9, 0x60, 0x71, 3, 4}, dirty::Functions},   // act on down
        {Block{9, 0x40, 0x72, 3, 4}, dirty::Functions},
        {Block{9, 0x40, 0x71, 3, 5}, dirty::Functions},
        {Block{8, 0x02, 0x00, 0, 0}, dirty::IconMap | dirty::BlockShapes | dirty::Functions},
    };
    for (const Case& c : cases) {
        Qxrked target;
        target.doc.makeNewMap(20, 20);
        std::fill(target.doc.blocks.begin(), target.doc.blocks.end(), base);
        Qxrked source = target;
        source.doc.block(0, 0) = c.pasted;
        const auto paste =
            pasteRegion(target, BlockRegion::copy(source.doc, {0, 0, 2, 2}), {5, 5}).command;
        ASSERT_NE(paste, nullptr);
        EXPECT_EQ(paste->dirtyBits(), c.bits);
        EXPECT_EQ(paste->change().blocks, (BlockRect{5, 5, 6, 6}));
    }
}

TEST(ClearRegion, LeavesNewMapBlocksAndRemovesTheTemplatesStartingInside) {
    Qxrked s = sampleState();
    const Qxrked before = s;
    EditHistory history;
    history.push(s, clearRegion(s, corridor()));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool cleared = x >= 2 && x < 6 && y >= 3 && y < 6;
            // The attribute bits the editor never sets are kept, as every tool keeps them.
            const Block was = before.doc.block(x, y);
            const Block clear{0, static_cast<std::uint8_t>(was.AttributeByte & 0xC1), 0, 0, 0};
            EXPECT_EQ(s.doc.block(x, y), cleared ? clear : was);
        }
    ASSERT_EQ(s.doc.SpriteTemplates.size(), 1u);
    EXPECT_EQ(s.doc.SpriteTemplates[0], before.doc.SpriteTemplates[2]);
    EXPECT_EQ(s.doc.DirtyFlags,
              dirty::IconMap | dirty::BlockShapes | dirty::Functions | dirty::Sprites);

    history.undo(s);
    EXPECT_EQ(s.doc, before.doc); // the templates back at their numbers, paths and all
}

// A cleared block is what the tools make of the block: the icon tool's icon 0 without the
// foreground mark, then the function tool's "Do nothing" with no event option and without
// act on down. Like every tool, the clear keeps the attribute bits the editor never sets
// (values 1, 64 and 128), for each of the 256 attribute bytes.
TEST(ClearRegion, WritesWhatTheToolsWriteForIconZeroAndDoNothing) {
    Qxrked tools;
    tools.doc.makeNewMap(1, 1);
    tools.DefaultShapes = DefaultShapesTable;
    tools.DefaultShapes[0] = 3; // so that the shape is seen to come from the table
    tools.options.iconRemain = tools.options.functionRemain = false;
    tools.options.actAutomatically = tools.options.actOnFire = false;
    tools.options.foreground = tools.options.actOnDown = false;
    tools.CurrentFunctionCode = FunctionCode{0, 0, 0};
    for (int attribute = 0; attribute < 256; ++attribute) {
        SCOPED_TRACE(attribute);
        const Block before{77, static_cast<std::uint8_t>(attribute), 0x7F, 12, 34};
        Qxrked s = tools;
        s.doc.block(0, 0) = before;
        EditHistory history;
        history.push(s, clearRegion(s, BlockRect{0, 0, 1, 1}));

        tools.ToolMode = tool::Icons;
        tools.CurrentItem = 0;
        Block expected = *blockAfterTool(tools, before);
        tools.ToolMode = tool::Functions;
        expected = *blockAfterTool(tools, expected);
        EXPECT_EQ(s.doc.block(0, 0), expected);
        EXPECT_EQ(s.doc.block(0, 0).AttributeByte, (attribute & 0xC1) | 2 * 3);
    }
}

TEST(ClearRegion, OfClearBlocksChangesNothing) {
    Qxrked s = sampleState();
    std::fill(s.doc.blocks.begin(), s.doc.blocks.end(), clearedBlock(s, Block{}));
    EXPECT_EQ(clearRegion(s, BlockRect{6, 6, 12, 12}), nullptr);
    EXPECT_EQ(clearRegion(s, BlockRect{30, 0, 40, 5}), nullptr);
    EXPECT_NE(clearRegion(s, BlockRect{0, 0, 5, 5}), nullptr); // template 0
}

TEST(RemoveTemplates, PutsThemBackAtTheirNumbersWhateverTheOrderGiven) {
    Qxrked s = sampleState();
    const Qxrked before = s;
    RemoveTemplatesCommand remove({3, 0, 3, 1});
    remove.apply(s);
    ASSERT_EQ(s.doc.SpriteTemplates.size(), 1u);
    EXPECT_EQ(s.doc.SpriteTemplates[0], before.doc.SpriteTemplates[2]);
    remove.revert(s);
    EXPECT_EQ(s.doc, before.doc);
    const std::size_t cost = remove.cost();
    remove.apply(s);
    EXPECT_EQ(remove.cost(), cost); // the history's count stays right either way
}

namespace {

struct StepCase {
    const char* name;
    std::function<std::unique_ptr<EditCommand>(Qxrked&)> make;
    std::uint16_t bits;
};

class EachRegionStep : public ::testing::TestWithParam<StepCase> {};

} // namespace

// Applying, undoing and redoing each step gives the document after it, the one before it
// and the one after it again, byte for byte as Save writes them, with the flags of the
// parts the step changes.
TEST_P(EachRegionStep, UndoAndRedoGiveTheSameBytes) {
    const StepCase& c = GetParam();
    Qxrked s = sampleState();
    EditHistory history;
    auto command = c.make(s);
    ASSERT_NE(command, nullptr);
    const auto before = fileBytes(s);
    history.push(s, std::move(command));
    const auto after = fileBytes(s);
    EXPECT_NE(after, before);
    EXPECT_EQ(s.doc.DirtyFlags, c.bits);

    for (int round = 0; round < 2; ++round) {
        history.undo(s);
        EXPECT_EQ(fileBytes(s), before);
        EXPECT_EQ(s.doc.DirtyFlags, 0);
        history.redo(s);
        EXPECT_EQ(fileBytes(s), after);
        EXPECT_EQ(s.doc.DirtyFlags, c.bits);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EachRegionStep,
    ::testing::Values(
        StepCase{"RectangleFill",
                 [](Qxrked& s) {
                     s.CurrentItem = 24;
                     return std::unique_ptr<EditCommand>(rectangleFill(s, {1, 1, 29, 19}));
                 },
                 dirty::IconMap},
        StepCase{"FloodFill",
                 [](Qxrked& s) {
                     s.ToolMode = tool::Functions;
                     s.CurrentFunctionCode = FunctionCode{0x30, 1, 2};
                     std::fill(s.doc.blocks.begin(), s.doc.blocks.begin() + 200, Block{});
                     return std::unique_ptr<EditCommand>(floodFill(s, {0, 0}));
                 },
                 dirty::Functions},
        StepCase{"Paste",
                 [](Qxrked& s) {
                     return pasteRegion(s, BlockRegion::copy(s.doc, corridor()), {20, 15}).command;
                 },
                 dirty::IconMap | dirty::BlockShapes | dirty::Functions | dirty::Sprites},
        StepCase{
            "PasteOfBlocksOnly",
            [](Qxrked& s) {
                return pasteRegion(s, BlockRegion::copy(s.doc, {10, 10, 15, 15}), {0, 10}).command;
            },
            dirty::IconMap | dirty::BlockShapes | dirty::Functions},
        StepCase{"Clear", [](Qxrked& s) { return clearRegion(s, corridor()); },
                 dirty::IconMap | dirty::BlockShapes | dirty::Functions | dirty::Sprites},
        StepCase{
            "RemoveTemplates",
            [](Qxrked&) {
                return std::make_unique<RemoveTemplatesCommand>(std::vector<std::size_t>{1, 3});
            },
            dirty::Sprites},
        StepCase{
            "AddTemplates",
            [](Qxrked& s) { return std::make_unique<AddTemplatesCommand>(s.doc.SpriteTemplates); },
            dirty::Sprites}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// sampleState with its templates topped up with Blobs at block (0, 0) to `count`.
Qxrked stateWithTemplates(std::size_t count) {
    Qxrked s = sampleState();
    while (s.doc.SpriteTemplates.size() < count)
        s.doc.SpriteTemplates.append(spriteRecord(1, 0, 0));
    return s;
}

} // namespace

// A paste adds the templates that fit and leaves out the rest, the last ones, keeping the
// blocks; it says how many it left out.
TEST(PasteRegion, LeavesOutTheTemplatesPastTheLimit) {
    struct Case {
        std::size_t templatesBefore;
        BlockPosition at;
        std::size_t added;
        const char* notice;
    };
    constexpr std::size_t Max = SpriteList::MaxRecords;
    const Case cases[] = {
        {Max - 3, {12, 10}, 3, ""},
        {Max - 2,
         {12, 10},
         2,
         "The map has 32767 sprite templates, as many as a map can hold: 1 pasted sprite "
         "template was left out."},
        {Max - 1,
         {12, 10},
         1,
         "The map has 32767 sprite templates, as many as a map can hold: 2 pasted sprite "
         "templates were left out."},
        {Max,
         {12, 10},
         0,
         "The map has 32767 sprite templates, as many as a map can hold: 3 pasted sprite "
         "templates were left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templatesBefore);
        Qxrked s = stateWithTemplates(c.templatesBefore);
        const BlockRegion region = BlockRegion::copy(s.doc, corridor());
        const Qxrked before = s;
        PasteStep paste = pasteRegion(s, region, c.at);
        EXPECT_EQ(paste.templatesLeftOut, 3 - c.added);
        EXPECT_EQ(paste.notice(), c.notice);
        EditHistory history;
        history.push(s, std::move(paste.command));
        const SpriteList& t = s.doc.SpriteTemplates;
        ASSERT_EQ(t.size(), c.templatesBefore + c.added);
        // The first ones, paths and all, moved with the blocks.
        SpriteList first = region.templates();
        first.resize(c.added);
        EXPECT_EQ(BlockRegion::copy(s.doc, {12, 10, 16, 13}).templates(), first);
        EXPECT_EQ(s.doc.block(12, 10), before.doc.block(2, 3)); // the blocks all the same
        EXPECT_TRUE(writeMapFile(s.doc).ok());
    }
}

// Pasting the region onto itself in a full map changes no block and adds no template.
TEST(PasteRegion, OntoItselfInAFullMapIsNoStepButTellsOfTheTemplates) {
    Qxrked s = stateWithTemplates(SpriteList::MaxRecords);
    const PasteStep paste = pasteRegion(s, BlockRegion::copy(s.doc, corridor()), {2, 3});
    EXPECT_EQ(paste.command, nullptr);
    EXPECT_EQ(paste.templatesLeftOut, 3u);
}

namespace {

struct LimitCase {
    const char* name;
    std::size_t templatesBefore;
    // Pushes the steps, each made on the document as it then is.
    std::function<void(Qxrked&, EditHistory&)> steps;
    std::size_t templatesAfter;
};

void pasteCorridorAt(Qxrked& s, EditHistory& history, BlockPosition at) {
    history.push(s, pasteRegion(s, BlockRegion::copy(sampleState().doc, corridor()), at).command);
    history.seal();
}

class EveryWayTemplatesAreAdded : public ::testing::TestWithParam<LimitCase> {};

} // namespace

// Whatever adds templates (a paste, the undo of a cut or of a template's deletion, the
// redo of a paste) leaves the map within the limit, so that it can always be saved, and
// undoing and redoing every step gives back the same bytes.
TEST_P(EveryWayTemplatesAreAdded, StaysWithinTheLimit) {
    const LimitCase& c = GetParam();
    Qxrked s = stateWithTemplates(c.templatesBefore);
    EditHistory history;
    const auto before = fileBytes(s);
    c.steps(s, history);
    EXPECT_EQ(s.doc.SpriteTemplates.size(), c.templatesAfter);
    const auto after = writeMapFile(s.doc);
    ASSERT_TRUE(after.ok()) << after.error();

    for (int round = 0; round < 2; ++round) {
        while (history.canUndo()) {
            history.undo(s);
            ASSERT_LE(s.doc.SpriteTemplates.size(), SpriteList::MaxRecords);
        }
        EXPECT_EQ(fileBytes(s), before);
        while (history.canRedo()) {
            history.redo(s);
            ASSERT_LE(s.doc.SpriteTemplates.size(), SpriteList::MaxRecords);
        }
        EXPECT_EQ(fileBytes(s), *after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limit, EveryWayTemplatesAreAdded,
    ::testing::Values(LimitCase{"PasteWithRoomForOne", SpriteList::MaxRecords - 1,
                                [](Qxrked& s, EditHistory& h) {
                                    pasteCorridorAt(s, h, {12, 10});
                                },
                                SpriteList::MaxRecords},
                      LimitCase{"PasteIntoAFullMap", SpriteList::MaxRecords,
                                [](Qxrked& s, EditHistory& h) {
                                    pasteCorridorAt(s, h, {12, 10});
                                },
                                SpriteList::MaxRecords},
                      LimitCase{"PastesOneAfterAnother", SpriteList::MaxRecords - 5,
                                [](Qxrked& s, EditHistory& h) {
                                    pasteCorridorAt(s, h, {12, 10});
                                    pasteCorridorAt(s, h, {20, 10});
                                },
                                SpriteList::MaxRecords},
                      LimitCase{"CutThenPasteIntoTheRoomItMade", SpriteList::MaxRecords,
                                [](Qxrked& s, EditHistory& h) {
                                    h.push(s, clearRegion(s, corridor()));
                                    h.seal();
                                    pasteCorridorAt(s, h, {12, 10});
                                    pasteCorridorAt(s, h, {20, 10});
                                },
                                SpriteList::MaxRecords},
                      LimitCase{"DeleteThenPasteIntoTheRoomItMade", SpriteList::MaxRecords,
                                [](Qxrked& s, EditHistory& h) {
                                    h.push(s, std::make_unique<RemoveSpriteCommand>(
                                                  RemoveSpriteCommand::List::Templates, 4));
                                    h.seal();
                                    pasteCorridorAt(s, h, {12, 10});
                                },
                                SpriteList::MaxRecords},
                      LimitCase{"TemplateCreatedAfterAnUndonePaste", SpriteList::MaxRecords - 1,
                                [](Qxrked& s, EditHistory& h) {
                                    pasteCorridorAt(s, h, {12, 10});
                                    h.undo(s);
                                    h.push(s, std::make_unique<AddTemplateCommand>(
                                                  spriteRecord(1, 16, 16), false));
                                },
                                SpriteList::MaxRecords}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A 30 x 20 map whose region (2, 3)-(7, 6) holds blocks that refer into it and out of it,
// and templates 1 and 2 starting inside it (0 and 3 start outside).
Qxrked referencesState() {
    Qxrked s;
    s.doc.makeNewMap(30, 20);
    s.DefaultShapes = DefaultShapesTable;
    s.doc.block(2, 3) = Block{1, 0, 16 + 5, 7, 6};    // absolute teleport into the region
    s.doc.block(3, 3) = Block{2, 32, 48, 5, 4};       // copy icon to a block inside
    s.doc.block(4, 3) = Block{3, 0, 144, 2, 3};       // copy icon from its top left block
    s.doc.block(5, 3) = Block{4, 0, 16, 20, 15};      // absolute teleport out of the region
    s.doc.block(6, 3) = Block{5, 0, 48, 1, 3};        // copy icon to the block left of it
    s.doc.block(7, 3) = Block{6, 0, 32, 129, 129};    // relative teleport into the region
    s.doc.block(2, 4) = Block{7, 0, 112, 14, 2};      // create sprite 2, copied along
    s.doc.block(3, 4) = Block{8, 0, 112, 14, 0};      // create sprite 0, left behind
    s.doc.block(4, 4) = Block{9, 0, 112, 14, 9};      // create sprite 9, which does not exist
    s.doc.block(5, 4) = Block{10, 0, 112 + 3, 14, 1}; // create sprite 1, copied along
    s.doc.block(6, 4) = Block{11, 0, 112, 1, 2};      // display message 2: no reference
    s.doc.SpriteTemplates.append(spriteRecord(1, 16 * 25, 16 * 1));
    s.doc.SpriteTemplates.append(spriteRecord(4, 16 * 3, 16 * 5));
    s.doc.SpriteTemplates.append(spriteRecord(9, 16 * 7, 16 * 6));
    s.doc.SpriteTemplates.append(spriteRecord(5, 0, 0));
    return s;
}

BlockRect referencesRegion() {
    return BlockRect{2, 3, 8, 7};
}

} // namespace

// Copied to (12, 10), ten columns right and seven rows down: the references that lay in
// the region lead into the copy, the others stay.
TEST(PasteRegion, ReferencesIntoTheRegionLeadIntoThePastedCopy) {
    Qxrked s = referencesState();
    const Qxrked before = s;
    EditHistory history;
    history.push(s, pasteRegion(s, BlockRegion::copy(s.doc, referencesRegion()), {12, 10}).command);
    ASSERT_EQ(s.doc.SpriteTemplates.size(), 6u); // templates 1 and 2 pasted as 4 and 5
    struct Expected {
        int x, y;
        Block block;
    };
    const Expected pasted[] = {
        {12, 10, Block{1, 0, 16 + 5, 17, 13}}, {13, 10, Block{2, 32, 48, 15, 11}},
        {14, 10, Block{3, 0, 144, 12, 10}},    {15, 10, Block{4, 0, 16, 20, 15}},
        {16, 10, Block{5, 0, 48, 1, 3}},       {17, 10, Block{6, 0, 32, 129, 129}},
        {12, 11, Block{7, 0, 112, 14, 5}},     {13, 11, Block{8, 0, 112, 14, 0}},
        {14, 11, Block{9, 0, 112, 14, 9}},     {15, 11, Block{10, 0, 112 + 3, 14, 4}},
        {16, 11, Block{11, 0, 112, 1, 2}},
    };
    for (const Expected& e : pasted)
        EXPECT_EQ(s.doc.block(e.x, e.y), e.block) << e.x << ", " << e.y;
    EXPECT_EQ(s.doc.block(2, 3), before.doc.block(2, 3)); // the original keeps its own

    // One step, as every paste.
    history.undo(s);
    EXPECT_EQ(s.doc, before.doc);
    EXPECT_FALSE(history.canUndo());
}

// A reference whose block or template is not pasted into the map keeps leading to the
// original; so does one whose new template number does not fit its byte.
TEST(PasteRegion, AReferenceWithNothingPastedToLeadToStaysAsItWas) {
    Qxrked s = referencesState();
    const BlockRegion region = BlockRegion::copy(s.doc, referencesRegion());
    EditHistory history;
    // At (25, 17) the region's last column and row fall off the map: block (7, 6), which
    // the first teleport leads to, and template 2, which starts there.
    history.push(s, pasteRegion(s, region, {25, 17}).command);
    ASSERT_EQ(s.doc.SpriteTemplates.size(), 5u); // template 1 pasted as 4
    EXPECT_EQ(s.doc.block(25, 17), (Block{1, 0, 16 + 5, 7, 6}));
    EXPECT_EQ(s.doc.block(26, 17), (Block{2, 32, 48, 28, 18}));
    EXPECT_EQ(s.doc.block(25, 18), (Block{7, 0, 112, 14, 2}));
    EXPECT_EQ(s.doc.block(28, 18), (Block{10, 0, 112 + 3, 14, 4}));

    Qxrked full = referencesState();
    full.doc.SpriteTemplates.resize(300);
    history.push(full, pasteRegion(full, region, {12, 10}).command);
    EXPECT_EQ(full.doc.SpriteTemplates.size(), 302u);
    EXPECT_EQ(full.doc.block(12, 10), (Block{1, 0, 16 + 5, 17, 13}));
    EXPECT_EQ(full.doc.block(12, 11), (Block{7, 0, 112, 14, 2})); // 301 has no byte
}

// The clipboard's form with the source moves the references; the form an older editor
// wrote has no source, and every reference stays as it was.
TEST(PasteRegion, MovesReferencesOnlyWithTheRegionsSource) {
    const Qxrked s = referencesState();
    const BlockRegion region = BlockRegion::copy(s.doc, referencesRegion());
    const auto withSource = BlockRegion::deserialise(region.serialiseWithSource());
    const auto without = BlockRegion::deserialise(region.serialise());
    ASSERT_TRUE(withSource.ok() && without.ok());
    Qxrked first = s;
    Qxrked second = s;
    EditHistory history;
    history.push(first, pasteRegion(first, *withSource, {12, 10}).command);
    history.push(second, pasteRegion(second, *without, {12, 10}).command);
    EXPECT_EQ(first.doc.block(12, 10), (Block{1, 0, 16 + 5, 17, 13}));
    EXPECT_EQ(first.doc.block(12, 11), (Block{7, 0, 112, 14, 5}));
    EXPECT_EQ(second.doc.block(12, 10), s.doc.block(2, 3));
    EXPECT_EQ(second.doc.block(12, 11), s.doc.block(2, 4));
}
