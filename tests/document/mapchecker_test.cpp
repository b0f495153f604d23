/*
 * Checks that a checker which is told of each edit keeps the same findings as a check of the whole
 * map from scratch. A seeded generator owns a document and its history and hands back the change
 * each step made; the test notes those changes, asks for a check, hands the result back with take
 * and compares rows, counts and splice with checkMap. The old rows are copied before the check,
 * because the splice is judged against them. A second test places one block by hand, makes one
 * edit elsewhere in the document and has the expected number of findings written out.
 */
#include "document/commands/activatetemplatecommand.h"
#include "document/commands/addpathnodecommand.h"
#include "document/commands/addtemplatecommand.h"
#include "document/commands/addtemplatescommand.h"
#include "document/commands/movenodecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/commands/removespritecommand.h"
#include "document/commands/removetemplatescommand.h"
#include "document/commands/setmessagecommand.h"
#include "document/commands/swaptemplatescommand.h"
#include "document/dirtyflags.h"
#include "document/edithistory.h"
#include "document/mapchecker.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace qx;

namespace {

// Edits of every kind the editor makes, at random, on a small map where teleports land on
// blocks whose shapes change, sprites name templates that come and go and messages are
// emptied and filled.
class RandomEdits {
public:
    // These twelve paints go through the history too, so there are edits to undo from the first
    // step. Their changes are dropped here, so a checker has to take a first check of the document
    // after construction, before it is told of later changes.
    explicit RandomEdits(unsigned seed) : random_(seed) {
        state_.doc.makeNewMap(Width, Height);
        for (int i = 0; i < 12; ++i)
            paint(); // something to find from the start
    }

    const MapDocument& doc() const { return state_.doc; }

    // One edit, or an undo or redo; what it changed.
    DocumentChange next() {
        // Numbers 11 to 13 have no case of their own and paint, so painting is drawn three times
        // as often as any other kind. A kind that is not possible now, such as an undo with
        // nothing to undo, paints instead, so a call still makes an edit.
        switch (pick(14)) {
        case 0:
            return history_.canUndo() ? history_.undo(state_) : paint();
        case 1:
            return history_.canRedo() ? history_.redo(state_) : paint();
        case 2:
            return push(std::make_unique<AddTemplateCommand>(record(), false));
        case 3:
            return templates()
                       ? push(std::make_unique<AddPathNodeCommand>(someTemplate(), node(), true))
                       : paint();
        case 4:
            return moveNode();
        case 5:
            return templates() ? push(std::make_unique<RemoveTemplatesCommand>(
                                     std::vector<std::size_t>{someTemplate()}))
                               : paint();
        case 6:
            // Both draws may give the same number, so swapping a template with itself is among the
            // edits.
            return templates() > 1 ? push(std::make_unique<SwapTemplatesCommand>(someTemplate(),
                                                                                 someTemplate()))
                                   : paint();
        case 7:
            return templates() ? push(std::make_unique<RemoveSpriteCommand>(
                                     RemoveSpriteCommand::List::Templates, someTemplate()))
                               : paint();
        case 8:
            return addTemplates();
        case 9:
            return templates() ? push(std::make_unique<ActivateTemplateCommand>(someTemplate()))
                               : paint();
        case 10:
            return push(std::make_unique<SetMessageCommand>(
                pick(4), pick(2) ? std::string() : std::string("Hello")));
        default:
            return paint();
        }
    }

private:
    static constexpr int Width = 20;
    static constexpr int Height = 10;

    // Gives 0 to n - 1, both ends included. n must be at least 1, because the distribution needs a
    // lower bound that does not exceed the upper one.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::size_t templates() const { return state_.doc.SpriteTemplates.size(); }
    // Needs at least one template, or pick would be given 0; callers test templates() first and
    // paint when there are none.
    std::size_t someTemplate() {
        return static_cast<std::size_t>(pick(static_cast<int>(templates())));
    }

    DocumentChange push(std::unique_ptr<EditCommand> command) {
        const DocumentChange change = history_.push(state_, std::move(command));
        history_.seal();
        return change;
    }

    // Positions on the grid and in the map mostly, now and then off either.
    std::int16_t place(int blocks) {
        // The draw less one runs from -1 to blocks. For the 20 columns that is -16 to 320, where 0
        // to 304 are in the map; one draw in eight adds 5 and leaves the grid.
        const int at = 16 * (pick(blocks + 2) - 1);
        return static_cast<std::int16_t>(pick(8) == 0 ? at + 5 : at);
    }
    PathNode node() { return {place(Width), place(Height)}; }
    SpriteRecord record() {
        return {static_cast<std::uint8_t>(pick(14)), place(Width), place(Height), false, 0};
    }

    // A block of any function with parameters that lead mostly into the map, any shape and
    // now and then an icon off the sheet; a few blocks at once, as a stroke or a fill.
    DocumentChange paint() {
        std::vector<PaintBlocksCommand::Item> items;
        const int x = pick(Width);
        const int y = pick(Height);
        // One time in four the width is more than a single block's worth of chance: 1 up to what
        // is left of the row. At x = 17 that is 1 to 3, so the last column is 19 and the loops
        // below stay inside the map.
        const int w = pick(4) == 0 ? 1 + pick(Width - x) : 1;
        const int h = pick(4) == 0 ? 1 + pick(Height - y) : 1;
        for (int by = y; by < y + h; ++by)
            for (int bx = x; bx < x + w; ++bx) {
                Block b;
                b.icon = static_cast<std::uint8_t>(pick(10) == 0 ? 200 : pick(160));
                b.AttributeByte = static_cast<std::uint8_t>(pick(3) == 0 ? pick(256) : 0);
                b.FunctionByte = static_cast<std::uint8_t>(pick(3) == 0 ? 0 : pick(256));
                // Two draws in three give 0 to 22 for a map 20 wide, so a few lead just past the
                // right edge; the rest may be any byte. Param2 does the same with 0 to 12 for the
                // height of 10.
                b.Param1 = static_cast<std::uint8_t>(pick(3) == 0 ? pick(256) : pick(Width + 3));
                b.Param2 = static_cast<std::uint8_t>(pick(3) == 0 ? pick(256) : pick(Height + 3));
                items.push_back({static_cast<std::uint8_t>(bx), static_cast<std::uint8_t>(by), b});
            }
        return push(std::make_unique<PaintBlocksCommand>(std::move(items), dirty::Functions));
    }

    DocumentChange moveNode() {
        if (!templates())
            return paint();
        const std::size_t t = someTemplate();
        const std::size_t nodes = state_.doc.SpriteTemplates.nodes(t).size();
        // Stays empty when the template has no nodes, and half the time when it has some, so the
        // command is also tried without a node number.
        std::optional<std::size_t> which;
        if (nodes > 0 && pick(2))
            which = static_cast<std::size_t>(pick(static_cast<int>(nodes)));
        return push(std::make_unique<MoveNodeCommand>(t, which, node()));
    }

    DocumentChange addTemplates() {
        SpriteList list;
        for (int i = pick(3) + 1; i > 0; --i) {
            std::vector<PathNode> path(static_cast<std::size_t>(pick(3)));
            for (PathNode& n : path)
                n = node();
            list.append(record(), path);
        }
        return push(std::make_unique<AddTemplatesCommand>(std::move(list)));
    }

    std::mt19937 random_;
    Qxrked state_;
    EditHistory history_;
};

std::vector<std::string> lines(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const Finding& f : findings)
        out.push_back(f.line());
    return out;
}

// The rows the splice names, put in place of the old ones, give the new list.
std::vector<Finding> spliced(const std::vector<Finding>& before, const std::vector<Finding>& now,
                             const MapChecker::Splice& s) {
    // With A B C D before, A X D now, and a splice of first 1, removed 2, inserted 1, this gives
    // A, then X, then D. Rows outside the splice come from the old list, so a row that changed
    // there shows up as a difference.
    std::vector<Finding> out(before.begin(), before.begin() + s.first);
    out.insert(out.end(), now.begin() + s.first, now.begin() + s.first + s.inserted);
    out.insert(out.end(), before.begin() + s.first + s.removed, before.end());
    return out;
}

} // namespace

// After any run of edits, undos and redos, the findings are the whole map's check, and the
// splice turns the old list into the new one.
TEST(MapChecker, FollowsEveryKindOfEditAsAWholeCheck) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomEdits edits(seed);
        MapChecker checker;
        checker.take(checker.check(edits.doc()));
        ASSERT_EQ(checker.all(), checkMap(edits.doc()));
        // A generator of its own for the burst lengths, so that changing them leaves the sequence
        // of edits for a seed as it was.
        std::mt19937 burst(seed);
        for (int step = 0; step < 150; ++step) {
            // Several edits before a check, as a stroke or a few undos within the delay.
            for (int n = static_cast<int>(burst() % 3) + 1; n > 0; --n)
                checker.note(edits.next(), edits.doc().SpriteTemplates.size());
            const std::vector<Finding> before = checker.all();
            MapChecker::Check check = checker.check(edits.doc());
            // Copied out now, because the check itself is moved into take on the way to the
            // comparisons.
            const MapChecker::Splice splice = check.splice;
            const bool changed = check.changed;
            checker.take(std::move(check));
            const std::vector<Finding> expected = checkMap(edits.doc());
            {
                const auto got = lines(checker.all());
                const auto want = lines(expected);
                // Finds the first row where the two lists part, so the message can show that pair;
                // "-" stands for a list that has already ended.
                std::size_t i = 0;
                while (i < got.size() && i < want.size() && got[i] == want[i])
                    ++i;
                ASSERT_EQ(got, want) << "seed " << seed << ", step " << step << " at " << i << ": "
                                     << (i < got.size() ? got[i] : "-") << " / "
                                     << (i < want.size() ? want[i] : "-");
            }
            // The lines compared above are text; this compares the findings themselves, including
            // whatever line() does not show.
            ASSERT_EQ(checker.all(), expected) << "seed " << seed << ", step " << step;
            // An edit that leaves the findings as they were has to report no change, even if
            // blocks were checked again.
            ASSERT_EQ(changed, before != expected) << "seed " << seed << ", step " << step;
            // The splice is looked at only when the list changed; for an unchanged list the test
            // asks nothing of it.
            if (changed) {
                ASSERT_EQ(spliced(before, expected, splice), expected)
                    << "seed " << seed << ", step " << step;
            }
            ASSERT_EQ(checker.size(), expected.size());
            ASSERT_EQ(checker.errors(), static_cast<std::size_t>(std::count_if(
                                            expected.begin(), expected.end(), [](const Finding& f) {
                                                return f.severity == Severity::Error;
                                            })));
            for (std::size_t row = 0; row < expected.size(); ++row)
                ASSERT_EQ(checker[row], expected[row]);
        }
    }
}

// The cases a random run may miss: a change far from the blocks it affects.
TEST(MapChecker, ChecksAgainWhatDependsOnAChange) {
    // The counts are numbers of findings on the whole map, before and after the edit.
    struct Case {
        const char* what;
        Block source; // at block 2, 2
        std::function<DocumentChange(Qxrked&)> edit;
        std::size_t before;
        std::size_t after;
    };
    const Block teleportTo10x5{0, 0, 16, 10, 5};
    const auto paintAt = [](int x, int y, Block b) {
        // Captures by value, because the returned function runs long after paintAt and its
        // arguments are gone. The command is applied directly, without a history.
        return [x, y, b](Qxrked& state) {
            PaintBlocksCommand command(x, y, b, dirty::IconMap);
            command.apply(state);
            return command.change();
        };
    };
    const auto message = [](std::string text) {
        return [text](Qxrked& state) {
            SetMessageCommand command(3, text);
            command.apply(state);
            return command.change();
        };
    };
    // The new map has no templates, so this one gets number 0, the number createSprite0 names.
    const auto addTemplate = [](Qxrked& state) {
        AddTemplateCommand command(SpriteRecord{1, 0, 0, false, 0}, false);
        command.apply(state);
        return command.change();
    };
    const Block solid{0, 1 << 1, 0, 0, 0};
    // Function 112 serves both blocks: Param1 picks the action, 1 for the message and 14 for the
    // sprite, and Param2 is the message or template number.
    const Block displayMessage3{0, 0, 112, 1, 3};
    const Block createSprite0{0, 0, 112, 14, 0};
    const std::vector<Case> cases = {
        {"the block a teleport lands on made solid", teleportTo10x5, paintAt(10, 5, solid), 0, 1},
        {"the shown message emptied", displayMessage3, message(""), 0, 1},
        {"the named template made", createSprite0, addTemplate, 1, 0},
    };
    for (const Case& c : cases) {
        Qxrked state;
        state.doc.makeNewMap(20, 10);
        state.doc.MessageTable.set(3, "Hello");
        // Written straight into the document, which needs no note because the first check comes
        // after it.
        state.doc.block(2, 2) = c.source;
        MapChecker checker;
        checker.take(checker.check(state.doc));
        EXPECT_EQ(checker.size(), c.before) << c.what;
        // The edit runs in a statement of its own, so the size passed to note below already counts
        // a template it added.
        const DocumentChange change = c.edit(state);
        checker.note(change, state.doc.SpriteTemplates.size());
        checker.take(checker.check(state.doc));
        EXPECT_EQ(checker.all(), checkMap(state.doc)) << c.what;
        // The comparison above would also hold if both checks missed the same finding; the
        // written-out count catches that.
        EXPECT_EQ(checker.size(), c.after) << c.what;
    }
}
