#include "document/commands/paintblockscommand.h"
#include "document/commands/setmessagecommand.h"
#include "document/commands/setrobotstatscommand.h"
#include "document/dirtyflags.h"
#include "document/edithistory.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

using namespace qx;

namespace {

class History : public ::testing::Test {
protected:
    void SetUp() override { s.doc.makeNewMap(20, 20); }

    void paint(int x, std::uint16_t bits = dirty::IconMap) {
        history.push(s, std::make_unique<PaintBlocksCommand>(x, 0, Block{9, 0, 0, 0, 0}, bits));
        history.seal();
    }
    void message(const char* text) {
        history.push(s, std::make_unique<SetMessageCommand>(0, text));
        history.seal();
    }
    void robot() {
        RobotStats stats = s.doc.RobotStats;
        ++stats[RobotStats::Lives];
        history.push(s, std::make_unique<SetRobotStatsCommand>(stats));
        history.seal();
    }

    Qxrked s;
    EditHistory history;
};

} // namespace

TEST_F(History, FlagsAreTheBitsOfTheStepsSinceTheSave) {
    paint(0);
    message("a");
    EXPECT_EQ(s.doc.DirtyFlags, dirty::IconMap | dirty::Messages);
    history.markClean();
    s.doc.DirtyFlags = history.dirtyFlags();
    EXPECT_EQ(s.doc.DirtyFlags, 0);

    robot();
    EXPECT_EQ(s.doc.DirtyFlags, dirty::RobotStatistics);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, 0) << "back at the save";
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::Messages) << "before the save";
    history.redo(s);
    history.redo(s);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::RobotStatistics);
}

TEST_F(History, AnEditThatRestoresTheSavedBytesStillSetsItsBit) {
    message("a");
    history.markClean();
    message("b");
    message("a");
    EXPECT_EQ(s.doc.DirtyFlags, dirty::Messages);
}

TEST_F(History, ASaveAmongUndoneStepsThatAreDroppedIsNeverReachedAgain) {
    paint(0);
    message("saved");
    history.markClean();
    history.undo(s); // the message step, past the save
    EXPECT_EQ(s.doc.DirtyFlags, dirty::Messages);
    robot(); // drops the undone message step
    EXPECT_EQ(s.doc.DirtyFlags, dirty::Messages | dirty::RobotStatistics);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::Messages);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::Messages | dirty::IconMap);
}

TEST_F(History, AStepEndingAtTheSaveTakesNoMerge) {
    history.push(s, std::make_unique<SetMessageCommand>(0, "a"));
    history.markClean();
    history.push(s, std::make_unique<SetMessageCommand>(0, "ab"));
    EXPECT_EQ(history.stepCount(), 2u);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, 0);
    EXPECT_EQ(s.doc.MessageTable[0], "a");
}

TEST_F(History, StickyBitsLastUntilTheSave) {
    history.markDirty(dirty::RobotStatistics);
    EXPECT_EQ(history.dirtyFlags(), dirty::RobotStatistics);
    paint(0);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::RobotStatistics);
    history.markClean();
    EXPECT_EQ(history.dirtyFlags(), 0);
}

TEST_F(History, ClearForgetsEverythingAndIsClean) {
    paint(0);
    paint(1);
    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.dirtyFlags(), 0);
    EXPECT_EQ(history.cost(), 0u);
}

TEST_F(History, MarkCleanWithFlagsKeepsThemAtThatPoint) {
    history.markClean(dirty::Sprites | dirty::Messages);
    paint(0);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::Sprites | dirty::Messages);
}

TEST(HistoryBound, DropsTheOldestStepsAndKeepsTheirBits) {
    Qxrked s;
    s.doc.makeNewMap(255, 255);
    // Steps of the whole map each: a few hundred kilobytes apiece.
    EditHistory history(std::size_t{2} << 20);
    for (int round = 0; round < 12; ++round) {
        std::vector<PaintBlocksCommand::Item> items;
        for (int y = 0; y < 255; ++y)
            for (int x = 0; x < 255; ++x)
                items.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                 Block{static_cast<std::uint8_t>(round + 1), 0, 0, 0, 0}});
        const std::uint16_t bits = round == 0 ? dirty::BlockShapes : dirty::IconMap;
        history.push(s, std::make_unique<PaintBlocksCommand>(std::move(items), bits));
        history.seal();
        EXPECT_LE(history.cost(), std::size_t{2} << 20);
    }
    EXPECT_LT(history.stepCount(), 12u);
    EXPECT_GE(history.stepCount(), 2u);
    while (history.canUndo())
        history.undo(s);
    // The oldest kept step's state, not the first: the steps before it are gone, and so is
    // the way back to the clean map; the first step's bit is still known.
    EXPECT_EQ(s.doc.block(0, 0).icon, 12 - history.stepCount());
    EXPECT_EQ(s.doc.DirtyFlags, dirty::BlockShapes | dirty::IconMap);
}

TEST(HistoryBound, KeepsTheNewestStepHoweverLarge) {
    Qxrked s;
    s.doc.makeNewMap(255, 255);
    EditHistory history(1000);
    std::vector<PaintBlocksCommand::Item> items;
    for (int x = 0; x < 255; ++x)
        items.push_back({static_cast<std::uint8_t>(x), 0, Block{1, 0, 0, 0, 0}});
    history.push(s, std::make_unique<PaintBlocksCommand>(std::move(items), dirty::IconMap));
    EXPECT_EQ(history.stepCount(), 1u);
    history.undo(s);
    EXPECT_EQ(s.doc.block(0, 0).icon, 0);
}

// The flags a push leaves are added to those of the steps before it; every other move
// works them out again. Pushes after undos, saves and merges must agree with that.
TEST_F(History, FlagsStayRightThroughPushesAfterUndosSavesAndMerges) {
    paint(0, dirty::IconMap);
    history.markClean();
    paint(1, dirty::BlockShapes);
    paint(2, dirty::Functions);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::BlockShapes | dirty::Functions);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::BlockShapes);
    history.undo(s);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::IconMap) << "before the save";
    // A new step drops the saved state: the flags stay what they were there, plus its bits.
    paint(3, dirty::Functions);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::IconMap | dirty::Functions);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::IconMap);

    history.markClean();
    // A stroke of two blocks, merged into one step.
    history.push(
        s, std::make_unique<PaintBlocksCommand>(4, 0, Block{9, 0, 0, 0, 0}, dirty::BlockShapes));
    history.push(
        s, std::make_unique<PaintBlocksCommand>(5, 0, Block{9, 0, 0, 0, 0}, dirty::BlockShapes));
    history.seal();
    EXPECT_EQ(history.position(), std::size_t{1});
    EXPECT_EQ(s.doc.DirtyFlags, dirty::BlockShapes);
    paint(6, dirty::IconMap);
    EXPECT_EQ(s.doc.DirtyFlags, dirty::BlockShapes | dirty::IconMap);
    history.undo(s);
    history.undo(s);
    EXPECT_EQ(s.doc.DirtyFlags, 0);
}

namespace {

using Names = std::vector<std::string_view>;

void expectListing(const EditHistory& history, const Names& names, std::size_t position,
                   std::optional<std::size_t> saved) {
    const EditHistory::StepListing listing = history.listSteps();
    EXPECT_EQ(listing.names, names);
    EXPECT_EQ(listing.position, position);
    EXPECT_EQ(listing.savedPosition, saved);
}

} // namespace

// The listing follows the steps through pushes, merges, undo, redo and saves, and loses
// the saved position once that state can no longer be reached.
TEST_F(History, ListsTheStepsOldestFirstWithThePositionAndTheSave) {
    expectListing(history, {}, 0, 0);
    paint(0);
    history.push(
        s, std::make_unique<PaintBlocksCommand>(1, 0, Block{9, 0, 0, 0, 0}, dirty::BlockShapes));
    history.push(
        s, std::make_unique<PaintBlocksCommand>(2, 0, Block{9, 0, 0, 0, 0}, dirty::BlockShapes));
    history.seal();
    message("a");
    expectListing(history, {"Paint icons", "Paint shapes", "Edit message"}, 3, 0);

    history.undo(s);
    history.markClean();
    expectListing(history, {"Paint icons", "Paint shapes", "Edit message"}, 2, 2);
    history.redo(s);
    expectListing(history, {"Paint icons", "Paint shapes", "Edit message"}, 3, 2);
    history.undo(s);
    history.undo(s);
    robot(); // drops the undone steps, and the saved state among them
    expectListing(history, {"Paint icons", "Set robot statistics"}, 2, std::nullopt);

    history.markClean();
    expectListing(history, {"Paint icons", "Set robot statistics"}, 2, 2);
    history.markDirty(dirty::RobotStatistics);
    expectListing(history, {"Paint icons", "Set robot statistics"}, 2, std::nullopt);
    history.markClean(dirty::Sprites);
    expectListing(history, {"Paint icons", "Set robot statistics"}, 2, std::nullopt);
    history.clear();
    expectListing(history, {}, 0, 0);
}

// While the steps dropped for the bound are those before the save, the saved state is
// still the oldest one reachable; once a step after it is dropped, it is gone.
TEST(HistoryBound, TheListingLosesTheSaveOnceItsStateIsDropped) {
    Qxrked s;
    s.doc.makeNewMap(255, 255);
    EditHistory history(std::size_t{2} << 20); // room for four steps of the whole map
    auto fillMap = [&](int icon) {
        std::vector<PaintBlocksCommand::Item> items;
        for (int y = 0; y < 255; ++y)
            for (int x = 0; x < 255; ++x)
                items.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                 Block{static_cast<std::uint8_t>(icon), 0, 0, 0, 0}});
        history.push(s, std::make_unique<PaintBlocksCommand>(std::move(items), dirty::IconMap,
                                                             "Fill rectangle"));
        history.seal();
    };
    fillMap(1);
    history.markClean();
    std::size_t dropped = 0;
    for (int icon = 2; dropped < 2; ++icon) {
        const std::size_t before = history.stepCount();
        fillMap(icon);
        dropped += before + 1 - history.stepCount();
        const EditHistory::StepListing listing = history.listSteps();
        EXPECT_EQ(listing.names, Names(history.stepCount(), "Fill rectangle"));
        EXPECT_EQ(listing.position, history.stepCount());
        EXPECT_EQ(listing.dropped, dropped);
        if (dropped == 0)
            EXPECT_EQ(listing.savedPosition, std::optional<std::size_t>(1));
        else if (dropped == 1)
            EXPECT_EQ(listing.savedPosition, std::optional<std::size_t>(0));
        else
            EXPECT_EQ(listing.savedPosition, std::nullopt);
    }
}
