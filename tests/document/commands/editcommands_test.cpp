#include "document/commands/activatetemplatecommand.h"
#include "document/commands/addpathnodecommand.h"
#include "document/commands/addtemplatecommand.h"
#include "document/commands/addtemplatescommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/commands/removespritecommand.h"
#include "document/commands/removetemplatescommand.h"
#include "document/commands/setmessagecommand.h"
#include "document/commands/setrobotstatscommand.h"
#include "document/commands/swaptemplatescommand.h"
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
#include <string_view>
#include <vector>

using namespace qx;
using qx::test::spriteRecord;

namespace {

// A map with something in every part, so that a command that touches the wrong part shows.
Qxrked variedState() {
    Qxrked s;
    s.doc.makeNewMap(30, 20);
    for (int i = 0; i < 30 * 20; ++i)
        s.doc.blocks[i] =
            Block{static_cast<std::uint8_t>(i % 160), static_cast<std::uint8_t>(i % 7),
                  static_cast<std::uint8_t>(i % 13), 1, 2};
    s.doc.MessageTable.set(3, "the third message");
    s.doc.SpriteTemplates.append(spriteRecord(1, 48, 112));
    const PathNode path[] = {{160, 112}, {160, 32}};
    SpriteRecord platform = spriteRecord(2, 16, 16);
    platform.hasNodeStorage = true;
    s.doc.SpriteTemplates.append(platform, path);
    s.doc.SpriteTemplates.append(spriteRecord(10, 64, 0));
    s.doc.ActiveSprites.append(spriteRecord(5, 32, 32));
    s.doc.RobotStats[RobotStats::Lives] = 3;
    return s;
}

std::vector<std::uint8_t> fileBytes(const Qxrked& s) {
    return writeMapFile(s.doc).value();
}

struct CommandCase {
    const char* name;
    std::function<std::unique_ptr<EditCommand>()> make;
    std::uint16_t bits;
    std::function<void(const Qxrked&)> checkApplied;
};

class EachCommand : public ::testing::TestWithParam<CommandCase> {};

} // namespace

// Apply, undo and redo give the document after the edit, the document before it, and the
// document after it again, byte for byte as Save would write them.
TEST_P(EachCommand, UndoAndRedoGiveTheSameBytes) {
    const CommandCase& c = GetParam();
    Qxrked s = variedState();
    EditHistory history;
    const auto before = fileBytes(s);
    const std::int16_t editingBefore = s.EditingTemplate;

    history.push(s, c.make());
    c.checkApplied(s);
    const auto after = fileBytes(s);
    const std::int16_t editingAfter = s.EditingTemplate;
    EXPECT_NE(after, before);
    EXPECT_EQ(s.doc.DirtyFlags, c.bits);

    history.undo(s);
    EXPECT_EQ(fileBytes(s), before);
    EXPECT_EQ(s.EditingTemplate, editingBefore);
    EXPECT_EQ(s.doc.DirtyFlags, 0);

    history.redo(s);
    EXPECT_EQ(fileBytes(s), after);
    EXPECT_EQ(s.EditingTemplate, editingAfter);
    EXPECT_EQ(s.doc.DirtyFlags, c.bits);

    history.undo(s);
    EXPECT_EQ(fileBytes(s), before);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EachCommand,
    ::testing::Values(
        CommandCase{"PaintBlocks",
                    [] {
                        return std::make_unique<PaintBlocksCommand>(
                            std::vector<PaintBlocksCommand::Item>{{0, 0, Block{24, 6, 0, 0, 0}},
                                                                  {29, 19, Block{1, 2, 3, 4, 5}}},
                            dirty::IconMap);
                    },
                    dirty::IconMap,
                    [](const Qxrked& s) {
                        EXPECT_EQ(s.doc.block(0, 0), (Block{24, 6, 0, 0, 0}));
                        EXPECT_EQ(s.doc.block(29, 19), (Block{1, 2, 3, 4, 5}));
                    }},
        CommandCase{
            "AddTemplateWithPath",
            [] { return std::make_unique<AddTemplateCommand>(spriteRecord(3, 80, 96), true); },
            dirty::Sprites,
            [](const Qxrked& s) {
                EXPECT_EQ(s.doc.SpriteTemplates.size(), 4u);
                EXPECT_EQ(s.EditingTemplate, 3);
            }},
        CommandCase{
            "AddTemplateWithoutPath",
            [] { return std::make_unique<AddTemplateCommand>(spriteRecord(1, 80, 96), false); },
            dirty::Sprites, [](const Qxrked& s) { EXPECT_EQ(s.EditingTemplate, -1); }},
        CommandCase{"AddFirstNodeOfAPath",
                    [] {
                        return std::make_unique<AddPathNodeCommand>(2, PathNode{16, 32}, false);
                    },
                    dirty::Sprites,
                    [](const Qxrked& s) {
                        EXPECT_TRUE(s.doc.SpriteTemplates[2].hasNodeStorage);
                        EXPECT_EQ(s.doc.SpriteTemplates.nodes(2).size(), 1u);
                        EXPECT_EQ(s.EditingTemplate, 2);
                    }},
        CommandCase{"AddLastNodeOfAPath",
                    [] {
                        return std::make_unique<AddPathNodeCommand>(1, PathNode{0, 0}, true);
                    },
                    dirty::Sprites,
                    [](const Qxrked& s) {
                        EXPECT_EQ(s.doc.SpriteTemplates.nodes(1).size(), 3u);
                        EXPECT_EQ(s.EditingTemplate, -1);
                    }},
        CommandCase{"Activate", [] { return std::make_unique<ActivateTemplateCommand>(1); },
                    dirty::Sprites,
                    [](const Qxrked& s) {
                        EXPECT_EQ(s.doc.ActiveSprites.size(), 2u);
                        EXPECT_EQ(s.doc.ActiveSprites.nodes(1).size(), 2u);
                    }},
        CommandCase{"DeleteTemplateWithPath",
                    [] {
                        return std::make_unique<RemoveSpriteCommand>(
                            RemoveSpriteCommand::List::Templates, 1);
                    },
                    dirty::Sprites,
                    [](const Qxrked& s) {
                        EXPECT_EQ(s.doc.SpriteTemplates.size(), 2u);
                        EXPECT_EQ(s.doc.SpriteTemplates[1].Kind, 10);
                    }},
        CommandCase{"Deactivate",
                    [] {
                        return std::make_unique<RemoveSpriteCommand>(
                            RemoveSpriteCommand::List::ActiveSprites, 0);
                    },
                    dirty::Sprites,
                    [](const Qxrked& s) { EXPECT_TRUE(s.doc.ActiveSprites.empty()); }},
        CommandCase{"Swap", [] { return std::make_unique<SwapTemplatesCommand>(0, 1); },
                    dirty::Sprites,
                    [](const Qxrked& s) {
                        EXPECT_EQ(s.doc.SpriteTemplates[0].Kind, 2);
                        EXPECT_EQ(s.doc.SpriteTemplates.nodes(0).size(), 2u);
                    }},
        CommandCase{"SetMessage", [] { return std::make_unique<SetMessageCommand>(3, "changed"); },
                    dirty::Messages,
                    [](const Qxrked& s) { EXPECT_EQ(s.doc.MessageTable[3], "changed"); }},
        CommandCase{"SetRobotStats",
                    [] {
                        RobotStats stats{};
                        stats[RobotStats::Lives] = 5;
                        return std::make_unique<SetRobotStatsCommand>(stats);
                    },
                    dirty::RobotStatistics,
                    [](const Qxrked& s) { EXPECT_EQ(s.doc.RobotStats[RobotStats::Lives], 5); }},
        // A change of the fields the robot dialog does not show, which no edit of the user's
        // made: a step that sets no bit.
        CommandCase{"SetRobotStatsUnmarked",
                    [] {
                        RobotStats stats = variedState().doc.RobotStats;
                        stats[RobotStats::Reserved] = 7;
                        return std::make_unique<SetRobotStatsCommand>(stats, std::uint16_t{0});
                    },
                    0,
                    [](const Qxrked& s) { EXPECT_EQ(s.doc.RobotStats[RobotStats::Reserved], 7); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaintStroke, MergesIntoOneStepThatKeepsTheBytesBeforeTheStroke) {
    Qxrked s = variedState();
    EditHistory history;
    const auto before = fileBytes(s);
    // A stroke that crosses block (4, 4) twice and paints 40 blocks in all.
    for (int x = 0; x < 40; ++x)
        history.push(s, std::make_unique<PaintBlocksCommand>(
                            x % 30, x / 30 * 4, Block{24, 6, 0, 0, 0}, dirty::IconMap));
    history.push(s,
                 std::make_unique<PaintBlocksCommand>(4, 0, Block{25, 6, 0, 0, 0}, dirty::IconMap));
    history.seal();
    EXPECT_EQ(history.stepCount(), 1u);
    EXPECT_EQ(s.doc.block(4, 0).icon, 25);
    const auto after = fileBytes(s);

    const DocumentChange change = history.undo(s);
    EXPECT_EQ(fileBytes(s), before);
    EXPECT_EQ(change.blocks, (BlockRect{0, 0, 30, 5}));
    history.redo(s);
    EXPECT_EQ(fileBytes(s), after);

    // A new stroke after the seal is a step of its own.
    history.push(s, std::make_unique<PaintBlocksCommand>(9, 9, Block{}, dirty::IconMap));
    EXPECT_EQ(history.stepCount(), 2u);
}

TEST(PaintStroke, OfTheWholeLargestMapCostsAFewHundredKilobytes) {
    Qxrked s;
    s.doc.makeNewMap(255, 255);
    EditHistory history;
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x)
            history.push(s, std::make_unique<PaintBlocksCommand>(x, y, Block{7, 0, 0, 0, 0},
                                                                 dirty::IconMap));
    history.seal();
    EXPECT_EQ(history.stepCount(), 1u);
    EXPECT_LT(history.cost(), std::size_t{600} << 10);
}

TEST(MessageEdits, OfOneVisitMergeUntilSealed) {
    Qxrked s = variedState();
    EditHistory history;
    for (const char* text : {"t", "ty", "typ", "typed"})
        history.push(s, std::make_unique<SetMessageCommand>(3, text));
    history.push(s, std::make_unique<SetMessageCommand>(4, "other"));
    history.seal();
    EXPECT_EQ(history.stepCount(), 2u);
    history.undo(s);
    history.undo(s);
    EXPECT_EQ(s.doc.MessageTable[3], "the third message");
    EXPECT_EQ(s.doc.MessageTable[4], "");
}

// Every command names its step as a list of the undo steps shows it.
TEST(EachCommand, HasItsShortName) {
    struct Case {
        std::function<std::unique_ptr<EditCommand>(Qxrked&)> make;
        std::string_view name;
    };
    const Case cases[] = {
        {[](Qxrked&) {
             return std::make_unique<PaintBlocksCommand>(0, 0, Block{}, dirty::IconMap);
         },
         "Paint icons"},
        {[](Qxrked&) {
             return std::make_unique<PaintBlocksCommand>(0, 0, Block{}, dirty::BlockShapes);
         },
         "Paint shapes"},
        {[](Qxrked&) {
             return std::make_unique<PaintBlocksCommand>(0, 0, Block{}, dirty::Functions);
         },
         "Paint functions"},
        {[](Qxrked& s) {
             return rectangleFill(s, {0, 0, 3, 3});
         },
         "Fill rectangle"},
        {[](Qxrked& s) {
             return floodFill(s, {0, 0});
         },
         "Fill area"},
        {[](Qxrked& s) {
             return pasteRegion(s, BlockRegion::copy(s.doc, {0, 0, 8, 8}), {9, 9}).command;
         },
         "Paste"},
        {[](Qxrked& s) {
             return clearRegion(s, {0, 0, 8, 8});
         },
         "Clear blocks"},
        {[](Qxrked&) {
             return std::make_unique<AddTemplateCommand>(spriteRecord(3, 80, 96), true);
         },
         "Place template"},
        {[](Qxrked&) {
             return std::make_unique<AddPathNodeCommand>(2, PathNode{16, 32}, false);
         },
         "Place node"},
        {[](Qxrked&) {
             return std::make_unique<AddPathNodeCommand>(1, PathNode{0, 0}, true);
         },
         "Place last node"},
        {[](Qxrked& s) { return std::make_unique<AddTemplatesCommand>(s.doc.SpriteTemplates); },
         "Add templates"},
        {[](Qxrked&) {
             return std::make_unique<RemoveTemplatesCommand>(std::vector<std::size_t>{0});
         },
         "Remove templates"},
        {[](Qxrked&) {
             return std::make_unique<RemoveSpriteCommand>(RemoveSpriteCommand::List::Templates, 1);
         },
         "Delete template"},
        {[](Qxrked&) {
             return std::make_unique<RemoveSpriteCommand>(RemoveSpriteCommand::List::ActiveSprites,
                                                          0);
         },
         "Deactivate sprite"},
        {[](Qxrked&) { return std::make_unique<ActivateTemplateCommand>(1); }, "Activate template"},
        {[](Qxrked&) { return std::make_unique<SwapTemplatesCommand>(0, 1); }, "Swap templates"},
        {[](Qxrked&) { return std::make_unique<SetMessageCommand>(3, "changed"); }, "Edit message"},
        {[](Qxrked&) { return std::make_unique<SetRobotStatsCommand>(RobotStats{}); },
         "Set robot statistics"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qxrked s = variedState();
        s.CurrentItem = 24;
        const std::unique_ptr<EditCommand> command = c.make(s);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->name(), c.name);
        // The name stays what it was through the step's life.
        EditHistory history;
        history.push(s, c.make(s));
        history.undo(s);
        history.redo(s);
        EXPECT_EQ(history.listSteps().names, std::vector<std::string_view>{c.name});
    }
}

// A fill is no stroke: a paint of the same tool pushed after it, while it is still open,
// is a step of its own.
TEST(PaintStroke, TakesNoFillIn) {
    Qxrked s = variedState();
    s.CurrentItem = 24;
    EditHistory history;
    history.push(s, rectangleFill(s, {0, 0, 3, 3}));
    history.push(s,
                 std::make_unique<PaintBlocksCommand>(9, 9, Block{24, 2, 0, 0, 0}, dirty::IconMap));
    history.push(s, rectangleFill(s, {5, 5, 6, 6}));
    EXPECT_EQ(history.listSteps().names,
              (std::vector<std::string_view>{"Fill rectangle", "Paint icons", "Fill rectangle"}));
}
