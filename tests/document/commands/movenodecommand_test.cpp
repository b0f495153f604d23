#include "document/commands/movenodecommand.h"
#include "document/dirtyflags.h"
#include "document/edithistory.h"
#include "document/mapfile.h"
#include "support/spritewithpath.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace qx;
using qx::test::spriteRecord;

namespace {

// A platform at block (1, 1) with a path of three nodes, and a plasma after it.
Qxrked platformState() {
    Qxrked s;
    s.doc.makeNewMap(30, 20);
    const PathNode path[] = {{160, 112}, {160, 32}, {48, 32}};
    s.doc.SpriteTemplates.append(spriteRecord(2, 16, 16, true), path);
    s.doc.SpriteTemplates.append(spriteRecord(10, 64, 0));
    return s;
}

std::vector<std::uint8_t> fileBytes(const Qxrked& s) {
    return writeMapFile(s.doc).value();
}

} // namespace

// The moves of one drag are one step: its undo puts back the place from before the drag,
// its redo the last place, and nothing else in the file changes.
TEST(MoveNode, TheMovesOfADragUndoAsOneStep) {
    struct Case {
        const char* name;
        std::optional<std::size_t> node;
        std::string_view stepName;
    };
    const Case cases[] = {{"node", std::size_t{1}, "Move node"},
                          {"start", std::nullopt, "Move template"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qxrked s = platformState();
        const auto before = fileBytes(s);
        const auto placeOf = [&] {
            return c.node ? s.doc.SpriteTemplates.nodes(0)[*c.node]
                          : PathNode{s.doc.SpriteTemplates[0].X, s.doc.SpriteTemplates[0].Y};
        };
        EditHistory history;
        for (const PathNode p : {PathNode{176, 32}, PathNode{192, 48}, PathNode{208, 48}})
            history.push(s, std::make_unique<MoveNodeCommand>(0, c.node, p));
        history.seal();
        EXPECT_EQ(history.stepCount(), 1u);
        EXPECT_EQ(placeOf(), (PathNode{208, 48}));
        EXPECT_EQ(s.doc.DirtyFlags, dirty::Sprites);
        const auto after = fileBytes(s);
        EXPECT_EQ(history.listSteps().names, std::vector<std::string_view>{c.stepName});

        history.undo(s);
        EXPECT_EQ(fileBytes(s), before);
        EXPECT_EQ(s.doc.DirtyFlags, 0);
        history.redo(s);
        EXPECT_EQ(fileBytes(s), after);
        EXPECT_EQ(placeOf(), (PathNode{208, 48}));
        // The plasma and the platform's other places stayed.
        EXPECT_EQ(s.doc.SpriteTemplates[1], spriteRecord(10, 64, 0));
        EXPECT_EQ(s.doc.SpriteTemplates.nodes(0)[0], (PathNode{160, 112}));
    }
}

// A move of another place, or one after the drag ended, is a step of its own.
TEST(MoveNode, OtherPlacesAndLaterDragsAreStepsOfTheirOwn) {
    Qxrked s = platformState();
    EditHistory history;
    history.push(s, std::make_unique<MoveNodeCommand>(0, std::size_t{0}, PathNode{0, 0}));
    history.push(s, std::make_unique<MoveNodeCommand>(0, std::size_t{2}, PathNode{16, 0}));
    history.push(s, std::make_unique<MoveNodeCommand>(0, std::nullopt, PathNode{32, 0}));
    history.seal();
    history.push(s, std::make_unique<MoveNodeCommand>(0, std::nullopt, PathNode{48, 0}));
    EXPECT_EQ(history.stepCount(), 4u);
    history.undo(s);
    EXPECT_EQ(s.doc.SpriteTemplates[0].X, 32);
}

// Moving a node changes where the path draws: a change of the layout, recorded.
TEST(MoveNode, IsARecordedChangeOfTheLayout) {
    Qxrked s = platformState();
    const std::uint64_t stamp = s.doc.SpriteTemplates.layoutStamp();
    s.doc.SpriteTemplates.setNode(0, 2, PathNode{0, 0});
    EXPECT_NE(s.doc.SpriteTemplates.layoutStamp(), stamp);
    const auto changes = s.doc.SpriteTemplates.changesSince(stamp);
    ASSERT_TRUE(changes.has_value());
    ASSERT_EQ(changes->size(), 1u);
    EXPECT_EQ((*changes)[0].kind, SpriteList::LayoutChange::Kind::NodeMoved);
    EXPECT_EQ((*changes)[0].a, 0u);
    EXPECT_EQ((*changes)[0].b, 2u);
    EXPECT_EQ(s.doc.SpriteTemplates.nodes(0)[2], (PathNode{0, 0}));
    EXPECT_THROW(s.doc.SpriteTemplates.setNode(0, 3, PathNode{}), std::out_of_range);
}
