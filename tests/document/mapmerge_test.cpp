// The three-way merge of maps: each kind of value changed on one side, on both alike and
// on both differently; sprite records matched by content; the map size; "Create sprite"
// numbers; and merges with one side equal to the base, which give the other side exactly.

#include "document/mapfile.h"
#include "document/mapmerge.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace qx;

namespace {

using Edit = std::function<void(MapDocument&)>;
using Lines = std::vector<std::string>;

// In pixels, 16 to a block: nodes at blocks 3, 2 and 4, 2, to the right of the platform's start at
// 2, 2.
const PathNode PlatformPath[] = {{48, 32}, {64, 32}};

// Sets the icon and leaves the block's other bytes, so a test can have two sides change different
// bytes of one block.
void icon(MapDocument& d, int x, int y, int value) {
    d.IconMap(x, y) = static_cast<std::uint8_t>(value);
}

// "Create sprite" naming template n.
void createSprite(MapDocument& d, int x, int y, int n) {
    // The icon and attribute bytes stay as they were. The template number is cut to a byte, so n
    // has to be at most 255 to come out unchanged.
    d.block(x, y).FunctionByte = 0x70 | eventflag::FunctionRemain;
    d.block(x, y).Param1 = 14;
    d.block(x, y).Param2 = static_cast<std::uint8_t>(n);
}

// 8 x 6 blocks; templates 0 Blob at 1, 1, 1 Platform at 2, 2 with two nodes, 2 Eyeball
// at 5, 1; one active sprite; a message, a robot statistic and a "Create sprite" block
// naming template 2 at 7, 0.
MapDocument base() {
    // Built anew on each call, so the edits of a case start from the same numbering and cannot
    // disturb one another.
    MapDocument d;
    d.makeNewMap(8, 6);
    d.IconMap(1, 1) = 5;
    // Cases that delete a template leave this block alone on both sides, and it is expected to go
    // on naming 2 without a reference being reported.
    createSprite(d, 7, 0, 2);
    d.SpriteTemplates.append({1, 16, 16, false, 0});
    d.SpriteTemplates.append({2, 32, 32, true, 0}, PlatformPath);
    d.SpriteTemplates.append({9, 80, 16, false, 0});
    d.ActiveSprites.append({1, 16, 16, false, 0});
    d.MessageTable.set(3, "Find the key");
    d.RobotStats[RobotStats::Lives] = 3;
    return d;
}

// Takes blocks and stores pixels: 6, 4 becomes 96, 64. Only the start moves; the path's nodes keep
// their places, so start and path can be changed on different sides.
void moveTemplate(MapDocument& d, std::size_t i, int x, int y) {
    d.SpriteTemplates[i].X = static_cast<std::int16_t>(16 * x);
    d.SpriteTemplates[i].Y = static_cast<std::int16_t>(16 * y);
}

void addNode(MapDocument& d, std::size_t i, int x, int y) {
    d.SpriteTemplates.appendNode(
        i, {static_cast<std::int16_t>(16 * x), static_cast<std::int16_t>(16 * y)});
}

// The new record goes to the end, so the first one added to base() gets number 3. Cases that name
// an added template rely on this.
void appendTemplate(MapDocument& d, int kind, int x, int y) {
    d.SpriteTemplates.append({static_cast<std::uint8_t>(kind), static_cast<std::int16_t>(16 * x),
                              static_cast<std::int16_t>(16 * y), false, 0});
}

// The layers at a new size, each block kept where both sizes have it.
void resize(MapDocument& d, int width, int height) {
    // A full copy is needed, since the blocks are read from it after resizeLayers has changed the
    // layers in d. Blocks that are new at the larger size stay as resizeLayers left them.
    const MapDocument old = d;
    d.resizeLayers(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height));
    for (int y = 0; y < std::min<int>(height, old.MapHeight); ++y)
        for (int x = 0; x < std::min<int>(width, old.MapWidth); ++x)
            d.block(x, y) = old.block(x, y);
}

// The first word is what ours did, the second what theirs did: moved here and deleted there reads
// "changed, deleted". A new kind of conflict needs a case here, or its summary line ends in "?".
std::string whatText(SpriteConflict::What what) {
    switch (what) {
    case SpriteConflict::What::Kind:
        return "kind";
    case SpriteConflict::What::Start:
        return "start";
    case SpriteConflict::What::Path:
        return "path";
    case SpriteConflict::What::ChangedAndDeleted:
        return "changed, deleted";
    case SpriteConflict::What::DeletedAndChanged:
        return "deleted, changed";
    }
    return "?";
}

// The conflicts and renumbered references of a merge, one short line each.
Lines summary(const MapMerge& m) {
    // The order is fixed: size, blocks, messages, templates, active sprites, robot, references.
    // Expected lists have to follow it, as in "block 4,4" before "reference 4,4: 3 -> 4".
    Lines out;
    if (m.size)
        out.push_back("size");
    for (const auto& b : m.blocks)
        out.push_back("block " + std::to_string(b.x) + "," + std::to_string(b.y));
    for (int i : m.messages)
        out.push_back("message " + std::to_string(i));
    // A template left out of the merged list has no number there, so its line gives the number in
    // the base and says so. The same deletion reads "template 1 (base)" when it stands and
    // "template 1" when theirs brings the record back.
    for (const auto& t : m.templates)
        out.push_back("template " + std::to_string(t.number) + (t.inMerged ? "" : " (base)") +
                      ": " + whatText(t.what));
    for (const auto& a : m.activeSprites)
        out.push_back("active sprite " + std::to_string(a.number) + ": " + whatText(a.what));
    for (const auto& r : m.robot)
        out.push_back("robot " + std::string(RobotStats::FieldNames[r.field]));
    // A reference without a new number prints "gone": the template the block named is not in the
    // merged list.
    for (const auto& r : m.references)
        out.push_back("reference " + std::to_string(r.x) + "," + std::to_string(r.y) + ": " +
                      std::to_string(r.from) + " -> " +
                      (r.to ? std::to_string(*r.to) : std::string("gone")));
    return out;
}

// An empty edit, written {} in the tables, stands for a side that changed nothing. It has to be
// tested first, since calling an empty std::function throws.
MapDocument edited(const Edit& edit) {
    MapDocument d = base();
    if (edit)
        edit(d);
    return d;
}

// Compares maps by what would be saved. If writing fails, the expectation has already failed the
// test, and the empty vector merely lets it go on without reading a missing result.
std::vector<std::uint8_t> bytes(const MapDocument& d) {
    auto written = writeMapFile(d);
    EXPECT_TRUE(written.ok());
    return written.ok() ? *written : std::vector<std::uint8_t>{};
}

// Each edit gets its own fresh base, so `expected` has to repeat what survives from ours and from
// theirs. `take` is last and has a default, so only cases that want theirs name it.
struct Case {
    const char* name;
    Edit ours, theirs;
    Edit expected; // applied to the base
    Lines conflicts;
    MergeSide take = MergeSide::Ours;
};

// The trace puts the case's name into any failure below. The expectations do not stop the test, so
// both the conflicts and the merged map are reported for a failing case.
void expectMerge(const Case& c) {
    SCOPED_TRACE(c.name);
    const MapMerge m = mergeMaps(base(), edited(c.ours), edited(c.theirs), c.take);
    EXPECT_EQ(summary(m), c.conflicts);
    EXPECT_TRUE(m.merged == edited(c.expected));
}

} // namespace

// A conflict is listed whichever side is taken; `take` settles only the value that ends up in the
// map. A block counts as one value, so an icon changed here and an attribute there collide, and
// ours keeps its whole block.
TEST(MapMerge, BlocksMessagesAndRobotStatistics) {
    const Case cases[] = {
        {"block changed here",
         [](auto& d) { icon(d, 2, 3, 24); },
         {},
         [](auto& d) { icon(d, 2, 3, 24); },
         {}},
        {"block changed there",
         {},
         [](auto& d) { icon(d, 2, 3, 24); },
         [](auto& d) { icon(d, 2, 3, 24); },
         {}},
        {"block changed alike",
         [](auto& d) { icon(d, 2, 3, 24); },
         [](auto& d) { icon(d, 2, 3, 24); },
         [](auto& d) { icon(d, 2, 3, 24); },
         {}},
        {"other bytes of one block changed on each side are one value",
         [](auto& d) { icon(d, 2, 3, 24); },
         [](auto& d) { d.block(2, 3).AttributeByte = 4; },
         [](auto& d) { icon(d, 2, 3, 24); },
         {"block 2,3"}},
        {"block changed differently: ours",
         [](auto& d) { icon(d, 2, 3, 40); },
         [](auto& d) { icon(d, 2, 3, 41); },
         [](auto& d) { icon(d, 2, 3, 40); },
         {"block 2,3"}},
        {"block changed differently: theirs taken",
         [](auto& d) { icon(d, 2, 3, 40); },
         [](auto& d) { icon(d, 2, 3, 41); },
         [](auto& d) { icon(d, 2, 3, 41); },
         {"block 2,3"},
         MergeSide::Theirs},
        {"blocks changed on each side",
         [](auto& d) { icon(d, 0, 0, 7); },
         [](auto& d) { icon(d, 7, 5, 8); },
         [](auto& d) {
             // Opposite corners of the 8 x 6 map: changes to different blocks both survive.
             icon(d, 0, 0, 7);
             icon(d, 7, 5, 8);
         },
         {}},
        {"message changed here",
         [](auto& d) { d.MessageTable.set(3, "Find the door"); },
         {},
         [](auto& d) { d.MessageTable.set(3, "Find the door"); },
         {}},
        {"message changed there",
         {},
         [](auto& d) { d.MessageTable.set(9, "New"); },
         [](auto& d) { d.MessageTable.set(9, "New"); },
         {}},
        {"message changed alike",
         [](auto& d) { d.MessageTable.set(3, ""); },
         [](auto& d) { d.MessageTable.set(3, ""); },
         [](auto& d) { d.MessageTable.set(3, ""); },
         {}},
        {"message changed differently",
         [](auto& d) { d.MessageTable.set(3, "A"); },
         [](auto& d) { d.MessageTable.set(3, "B"); },
         [](auto& d) { d.MessageTable.set(3, "A"); },
         {"message 3"}},
        {"robot statistics field by field",
         [](auto& d) { d.RobotStats[RobotStats::Lives] = 5; },
         [](auto& d) { d.RobotStats[RobotStats::Fuel] = 100; },
         [](auto& d) {
             // Unlike the bytes of a block, each statistic is a value of its own: Lives goes from
             // 3 to 5 by ours, Fuel becomes 100 by theirs, and nothing collides.
             d.RobotStats[RobotStats::Lives] = 5;
             d.RobotStats[RobotStats::Fuel] = 100;
         },
         {}},
        {"robot statistic changed alike",
         [](auto& d) { d.RobotStats[RobotStats::Lives] = 5; },
         [](auto& d) { d.RobotStats[RobotStats::Lives] = 5; },
         [](auto& d) { d.RobotStats[RobotStats::Lives] = 5; },
         {}},
        {"robot statistic changed differently",
         [](auto& d) { d.RobotStats[RobotStats::Lives] = 5; },
         [](auto& d) { d.RobotStats[RobotStats::Lives] = 4; },
         [](auto& d) { d.RobotStats[RobotStats::Lives] = 4; },
         {"robot Lives"},
         MergeSide::Theirs},
    };
    for (const Case& c : cases)
        expectMerge(c);
}

// Records have no identity beyond their content and place in the list, so these cases pin down
// which record of a side counts as which record of the base. Kind, start and path are then merged
// separately.
TEST(MapMerge, SpriteRecordsMatchedByContent) {
    const Case cases[] = {
        {"templates added on both sides: both, ours first",
         [](auto& d) { appendTemplate(d, 4, 0, 5); },
         [](auto& d) { appendTemplate(d, 8, 6, 5); },
         [](auto& d) {
             // Both sides gave their new record number 3. In the merged list ours keeps 3 and
             // theirs becomes 4.
             appendTemplate(d, 4, 0, 5);
             appendTemplate(d, 8, 6, 5);
         },
         {}},
        {"the same template added on both sides: once",
         [](auto& d) { appendTemplate(d, 4, 0, 5); },
         [](auto& d) { appendTemplate(d, 4, 0, 5); },
         [](auto& d) { appendTemplate(d, 4, 0, 5); },
         {}},
        {"template deleted here, untouched there",
         [](auto& d) { d.SpriteTemplates.remove(1); },
         {},
         [](auto& d) { d.SpriteTemplates.remove(1); },
         {}},
        {"template deleted there, another added here",
         [](auto& d) { appendTemplate(d, 4, 0, 5); },
         [](auto& d) { d.SpriteTemplates.remove(0); },
         [](auto& d) {
             // The deletion brings the list down to two records, so the added one ends up as
             // number 2, although it was 3 on our side.
             d.SpriteTemplates.remove(0);
             appendTemplate(d, 4, 0, 5);
         },
         {}},
        {"template moved there",
         {},
         [](auto& d) { moveTemplate(d, 2, 6, 4); },
         [](auto& d) { moveTemplate(d, 2, 6, 4); },
         {}},
        {"template moved here, its path changed there",
         [](auto& d) { moveTemplate(d, 1, 1, 4); },
         [](auto& d) { addNode(d, 1, 5, 2); },
         [](auto& d) {
             // The start comes from ours, 16, 64, and the third node from theirs, 80, 32: one
             // record changed on both sides without a conflict.
             moveTemplate(d, 1, 1, 4);
             addNode(d, 1, 5, 2);
         },
         {}},
        {"template moved here while the one before it is deleted there",
         [](auto& d) { moveTemplate(d, 2, 6, 4); },
         [](auto& d) { d.SpriteTemplates.remove(1); },
         [](auto& d) {
             // Moved first, while it is still number 2; after the removal it is number 1.
             moveTemplate(d, 2, 6, 4);
             d.SpriteTemplates.remove(1);
         },
         {}},
        {"one side deletes a template and moves the next: the move is found",
         [](auto& d) {
             // Once template 1 is gone the next one is number 1, so the move names 1 and not 2.
             // The merge has to see our 1 as the base's 2, because theirs changes the kind of
             // number 2.
             d.SpriteTemplates.remove(1);
             moveTemplate(d, 1, 6, 4);
         },
         [](auto& d) { d.SpriteTemplates[2].Kind = 10; },
         [](auto& d) {
             // The merged record carries both changes: our start at 96, 64 and their kind 10.
             d.SpriteTemplates.remove(1);
             moveTemplate(d, 1, 6, 4);
             d.SpriteTemplates[1].Kind = 10;
         },
         {}},
        {"template moved here, deleted there: kept as here",
         [](auto& d) { moveTemplate(d, 1, 1, 4); },
         [](auto& d) { d.SpriteTemplates.remove(1); },
         [](auto& d) { moveTemplate(d, 1, 1, 4); },
         {"template 1: changed, deleted"}},
        {"template deleted here, moved there: deleted as here",
         [](auto& d) { d.SpriteTemplates.remove(1); },
         [](auto& d) { moveTemplate(d, 1, 1, 4); },
         [](auto& d) { d.SpriteTemplates.remove(1); },
         {"template 1 (base): deleted, changed"}},
        {"template deleted here, moved there: theirs taken",
         [](auto& d) { d.SpriteTemplates.remove(1); },
         [](auto& d) { moveTemplate(d, 1, 1, 4); },
         [](auto& d) { moveTemplate(d, 1, 1, 4); },
         {"template 1: deleted, changed"},
         MergeSide::Theirs},
        {"template moved on both sides alike",
         [](auto& d) { moveTemplate(d, 0, 3, 3); },
         [](auto& d) { moveTemplate(d, 0, 3, 3); },
         [](auto& d) { moveTemplate(d, 0, 3, 3); },
         {}},
        {"template moved on both sides differently",
         [](auto& d) { moveTemplate(d, 0, 3, 3); },
         [](auto& d) { moveTemplate(d, 0, 4, 3); },
         [](auto& d) { moveTemplate(d, 0, 3, 3); },
         {"template 0: start"}},
        {"path changed on both sides differently",
         [](auto& d) { addNode(d, 1, 5, 2); },
         [](auto& d) { addNode(d, 1, 5, 3); },
         [](auto& d) { addNode(d, 1, 5, 2); },
         {"template 1: path"}},
        {"kind changed on both sides differently, start on one",
         [](auto& d) {
             d.SpriteTemplates[2].Kind = 4;
             moveTemplate(d, 2, 6, 1);
         },
         [](auto& d) { d.SpriteTemplates[2].Kind = 5; },
         [](auto& d) {
             // Taking theirs settles the kind, 5 over 4. The start stays ours, because theirs
             // never changed it and it is not in conflict.
             d.SpriteTemplates[2].Kind = 5;
             moveTemplate(d, 2, 6, 1);
         },
         {"template 2: kind"},
         MergeSide::Theirs},
        {"active sprite deleted here, changed there",
         [](auto& d) { d.ActiveSprites.remove(0); },
         [](auto& d) { d.ActiveSprites[0].X = 48; },
         [](auto& d) { d.ActiveSprites.remove(0); },
         {"active sprite 0: deleted, changed"}},
        {"active sprites added on both sides",
         [](auto& d) { d.ActiveSprites.append(d.SpriteTemplates[1], d.SpriteTemplates.nodes(1)); },
         [](auto& d) { d.ActiveSprites.append(d.SpriteTemplates[2]); },
         [](auto& d) {
             // As with templates, ours come first and theirs after, each added record with its own
             // path.
             d.ActiveSprites.append(d.SpriteTemplates[1], d.SpriteTemplates.nodes(1));
             d.ActiveSprites.append(d.SpriteTemplates[2]);
         },
         {}},
    };
    for (const Case& c : cases)
        expectMerge(c);
}

// A size changed on one side is accepted as long as it cuts off no block the other side changed;
// otherwise the size is the conflict and `take` chooses between the two sizes.
TEST(MapMerge, MapSize) {
    const Case cases[] = {
        {"grown here, blocks changed there inside",
         [](auto& d) {
             // Resized first, since column 9 does not exist in the base, which is 8 wide.
             resize(d, 10, 6);
             icon(d, 9, 0, 30);
         },
         [](auto& d) { icon(d, 2, 3, 24); },
         [](auto& d) {
             resize(d, 10, 6);
             icon(d, 9, 0, 30);
             icon(d, 2, 3, 24);
         },
         {}},
        {"shrunk there, blocks changed here inside the kept area",
         [](auto& d) { icon(d, 2, 3, 24); },
         [](auto& d) { resize(d, 5, 4); },
         [](auto& d) {
             // At 5 x 4 the columns are 0 to 4 and the rows 0 to 3, so block 2, 3 lies in the last
             // row kept.
             icon(d, 2, 3, 24);
             resize(d, 5, 4);
         },
         {}},
        {"shrunk there, a block changed here outside: the size is a conflict, ours kept",
         [](auto& d) {
             // One change inside the 5 x 4 area and one outside it; the second is what makes the
             // sizes collide.
             icon(d, 2, 3, 24);
             icon(d, 7, 5, 25);
         },
         [](auto& d) {
             resize(d, 5, 4);
             icon(d, 0, 0, 9);
         },
         [](auto& d) {
             // The map stays 8 x 6, yet their change at 0, 0 is still merged in: refusing a size
             // does not refuse that side's blocks.
             icon(d, 2, 3, 24);
             icon(d, 7, 5, 25);
             icon(d, 0, 0, 9);
         },
         {"size"}},
        {"the same conflict, theirs taken",
         [](auto& d) {
             icon(d, 2, 3, 24);
             icon(d, 7, 5, 25);
         },
         [](auto& d) { resize(d, 5, 4); },
         [](auto& d) {
             // The shrink comes last and drops our block 7, 5. The summary has just "size" and no
             // line for the lost block.
             icon(d, 2, 3, 24);
             resize(d, 5, 4);
         },
         {"size"},
         MergeSide::Theirs},
        {"changed alike on both sides",
         [](auto& d) { resize(d, 12, 12); },
         [](auto& d) {
             // Block 11, 11 exists only at the new size, and only theirs changed it, so it is
             // merged like any other block.
             resize(d, 12, 12);
             icon(d, 11, 11, 3);
         },
         [](auto& d) {
             resize(d, 12, 12);
             icon(d, 11, 11, 3);
         },
         {}},
        {"changed differently on both sides",
         [](auto& d) {
             resize(d, 12, 6);
             icon(d, 1, 1, 6);
         },
         [](auto& d) {
             resize(d, 8, 9);
             icon(d, 0, 8, 4);
         },
         [](auto& d) {
             // One size is taken whole: 12 x 6, not 12 x 9 made of both. Their block at 0, 8 lies
             // below the six rows kept and is lost without a line of its own.
             resize(d, 12, 6);
             icon(d, 1, 1, 6);
         },
         {"size"}},
    };
    for (const Case& c : cases)
        expectMerge(c);
}

// A block names a template by its number on its own side, and the merge may give that template
// another number. A block changed on a side is rewritten to the merged number, and each such
// change is listed as a reference.
TEST(MapMerge, CreateSpriteNumbersFollowTheirTemplates) {
    const Case cases[] = {
        {"a template added on each side; theirs' block names theirs",
         [](auto& d) { appendTemplate(d, 4, 0, 5); },
         [](auto& d) {
             appendTemplate(d, 8, 6, 5);
             createSprite(d, 4, 4, 3);
         },
         [](auto& d) {
             // Our added template holds number 3, so theirs moves to 4 and their block has to
             // follow it from 3 to 4.
             appendTemplate(d, 4, 0, 5);
             appendTemplate(d, 8, 6, 5);
             createSprite(d, 4, 4, 4);
         },
         {"reference 4,4: 3 -> 4"}},
        {"a template deleted there; our block names one after it",
         [](auto& d) { createSprite(d, 0, 2, 2); },
         [](auto& d) { d.SpriteTemplates.remove(0); },
         [](auto& d) {
             // With template 0 gone, the record that was 2 is now 1. The base's block at 7, 0 also
             // names 2, but neither side changed it, so it is not in the list.
             d.SpriteTemplates.remove(0);
             createSprite(d, 0, 2, 1);
         },
         {"reference 0,2: 2 -> 1"}},
        {"our block names the template deleted there",
         [](auto& d) { createSprite(d, 0, 2, 1); },
         [](auto& d) { d.SpriteTemplates.remove(1); },
         [](auto& d) {
             // There is no new number to give, so the block keeps 1 and the reference line reports
             // that its template is gone.
             d.SpriteTemplates.remove(1);
             createSprite(d, 0, 2, 1);
         },
         {"reference 0,2: 1 -> gone"}},
        {"a block neither side changed keeps its number",
         [](auto& d) { d.SpriteTemplates.remove(0); },
         {},
         [](auto& d) { d.SpriteTemplates.remove(0); },
         {}},
        {"a conflicting block taken from theirs follows theirs' numbers",
         [](auto& d) {
             appendTemplate(d, 4, 0, 5);
             icon(d, 4, 4, 1);
         },
         [](auto& d) {
             appendTemplate(d, 8, 6, 5);
             createSprite(d, 4, 4, 3);
         },
         [](auto& d) {
             // Taking theirs decides the block but not the order of added templates: ours is still
             // 3 and theirs 4, so the block taken from theirs still needs its number changed.
             appendTemplate(d, 4, 0, 5);
             appendTemplate(d, 8, 6, 5);
             createSprite(d, 4, 4, 4);
         },
         {"block 4,4", "reference 4,4: 3 -> 4"},
         MergeSide::Theirs},
        {"a number past the side's templates is left alone",
         [](auto& d) { appendTemplate(d, 4, 0, 5); },
         [](auto& d) {
             // Their list now has templates 0 to 3, so 9 names none of them; there is nothing to
             // follow and no reference to report.
             appendTemplate(d, 8, 6, 5);
             createSprite(d, 4, 4, 9);
         },
         [](auto& d) {
             appendTemplate(d, 4, 0, 5);
             appendTemplate(d, 8, 6, 5);
             createSprite(d, 4, 4, 9);
         },
         {}},
    };
    for (const Case& c : cases)
        expectMerge(c);
}

TEST(MapMerge, TemplateNumbersInAMergeOfManyRecords) {
    // 300 templates; theirs adds one at the front, so every later template moves up one
    // and a block naming 254 names 255, the last a block can name; 255 becomes 256.
    MapDocument b;
    b.makeNewMap(20, 20);
    // The records are of one kind, so only their places tell them apart: 20 to a row over 15 rows,
    // no two alike.
    for (int i = 0; i < 300; ++i)
        appendTemplate(b, 1, i % 20, i / 20);
    MapDocument ours = b, theirs = b;
    createSprite(ours, 0, 0, 254);
    createSprite(ours, 1, 0, 255);
    theirs.SpriteTemplates.insert(0, {4, 0, 0, false, 0}, {});
    const MapMerge m = mergeMaps(b, ours, theirs);
    // The reference gives the true new number, 256, even though a block cannot hold it.
    EXPECT_EQ(summary(m), (Lines{"reference 0,0: 254 -> 255", "reference 1,0: 255 -> 256"}));
    EXPECT_EQ(m.merged.block(0, 0).Param2, 255);
    EXPECT_EQ(m.merged.block(1, 0).Param2, 255); // 256 does not fit: left as it was
    // Listed all the same, and renumbered() tells it from a reference whose block was changed.
    EXPECT_FALSE(m.references[1].renumbered());
    EXPECT_EQ(m.merged.SpriteTemplates.size(), 301u);
}

namespace {

// A copy of `doc` with `edits` random edits of every kind: blocks, messages, statistics,
// templates deleted, added, moved and given other paths, and now and then another size.
MapDocument randomlyEdited(const MapDocument& doc, std::mt19937& random, int edits) {
    // The caller's generator is taken by reference and moves on with each draw, so two calls in a
    // row give different edits, while a fixed seed repeats the whole run.
    MapDocument d = doc;
    // Gives 0 for n = 0 instead of dividing by zero. For an empty list that 0 is not a valid
    // index, so the cases that need a template test for one themselves.
    auto below = [&](std::size_t n) { return n == 0 ? 0 : random() % n; };
    for (int e = 0; e < edits; ++e) {
        const std::size_t templates = d.SpriteTemplates.size();
        switch (random() % 9) {
        case 0:
        case 1:
            d.blocks[below(d.blocks.size())].icon = static_cast<std::uint8_t>(random());
            break;
        case 2:
            // Up to two numbers past the last template can come out: with 40 templates, 40 and 41
            // name none.
            createSprite(d, static_cast<int>(below(d.MapWidth)),
                         static_cast<int>(below(d.MapHeight)),
                         static_cast<int>(below(templates + 2)));
            break;
        case 3:
            d.MessageTable.set(static_cast<int>(below(MessageCount)), std::to_string(random()));
            break;
        case 4:
            d.RobotStats.fields[below(RobotStats::FieldCount)] =
                static_cast<std::int16_t>(random());
            break;
        case 5:
            if (templates > 0)
                d.SpriteTemplates.remove(below(templates));
            break;
        case 6:
            // One more place than there are templates, so a record can also go in at the end. An
            // insertion earlier in the list shifts the numbers after it, which is what the
            // references have to follow.
            d.SpriteTemplates.insert(below(templates + 1),
                                     {static_cast<std::uint8_t>(1 + random() % 12),
                                      static_cast<std::int16_t>(16 * below(20)), 0, false, 0},
                                     {});
            break;
        case 7:
            if (templates > 0)
                moveTemplate(d, below(templates), static_cast<int>(below(20)), 3);
            break;
        case 8:
            // Both sides come out at 10 to 24, so a map of 20 x 15 may grow one way and shrink the
            // other. Three times in four a path node is added instead, if there is a template.
            if (random() % 4 == 0)
                resize(d, 10 + static_cast<int>(below(15)), 10 + static_cast<int>(below(15)));
            else if (templates > 0)
                d.SpriteTemplates.appendNode(below(templates), {16, 16});
            break;
        }
    }
    return d;
}

} // namespace

// With one side unchanged there is nothing to decide, so the side taken must make no difference,
// and no conflict may be reported.
TEST(MapMerge, OneSideEqualToTheBaseGivesTheOtherByteForByte) {
    std::mt19937 random(32);
    MapDocument start;
    start.makeNewMap(20, 15);
    for (int i = 0; i < 40; ++i)
        appendTemplate(start, 1 + i % 12, i % 20, i / 20);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // The base is edited too, so rounds differ in their starting map and may begin with blocks
        // that name missing templates.
        const MapDocument b = randomlyEdited(start, random, 5);
        // From 1 to 30 edits, so both small differences and heavily changed lists are merged.
        const MapDocument side = randomlyEdited(b, random, 1 + round % 30);
        for (MergeSide take : {MergeSide::Ours, MergeSide::Theirs}) {
            const MapMerge theirsTaken = mergeMaps(b, b, side, take);
            EXPECT_EQ(bytes(theirsTaken.merged), bytes(side));
            EXPECT_EQ(theirsTaken.conflictCount(), 0u);
            // The merged templates are those of the changed side, so its blocks already name the
            // right numbers.
            EXPECT_TRUE(theirsTaken.references.empty());
            const MapMerge oursKept = mergeMaps(b, side, b, take);
            EXPECT_EQ(bytes(oursKept.merged), bytes(side));
            EXPECT_EQ(oursKept.conflictCount(), 0u);
            // Both sides alike: that side, nothing to say.
            const MapMerge alike = mergeMaps(b, side, side, take);
            EXPECT_EQ(bytes(alike.merged), bytes(side));
            EXPECT_EQ(alike.conflictCount(), 0u);
        }
    }
}

TEST(MapMerge, EditsOnBothSidesWithoutConflictsDoNotDependOnTheSideTaken) {
    std::mt19937 random(33);
    MapDocument start;
    start.makeNewMap(20, 15);
    for (int i = 0; i < 40; ++i)
        appendTemplate(start, 1 + i % 12, i % 20, i / 20);
    int clean = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Both sides start from the same map but draw their edits one after the other, so they
        // differ and can collide.
        const MapDocument ours = randomlyEdited(start, random, 3);
        const MapDocument theirs = randomlyEdited(start, random, 3);
        const MapMerge a = mergeMaps(start, ours, theirs, MergeSide::Ours);
        const MapMerge b = mergeMaps(start, ours, theirs, MergeSide::Theirs);
        // What counts as a conflict must not depend on which side would win it.
        EXPECT_EQ(a.conflictCount(), b.conflictCount());
        if (a.conflictCount() == 0) {
            ++clean;
            EXPECT_TRUE(a.merged == b.merged);
        }
    }
    // Without this the test could pass with hardly a merge compared. More edits per side would
    // make conflicts likelier and this bound harder to reach.
    EXPECT_GT(clean, 100);
}

TEST(MapMerge, ManyChangedRecordsAreStillMatched) {
    // More deletions than the greedy diff explores: the records found once on each side
    // hold the lists together, so a move on the other side still finds its record.
    MapDocument b;
    b.makeNewMap(255, 255);
    for (int i = 0; i < 4000; ++i)
        appendTemplate(b, 1 + i % 12, i % 255, i / 255);
    MapDocument ours = b, theirs = b, expected = b;
    // Runs down from 2399, so removing a record does not shift those still to be visited. The 1200
    // even numbers go and 2800 records are left.
    for (int i = 2400; i-- > 0;)
        if (i % 2 == 0) {
            ours.SpriteTemplates.remove(static_cast<std::size_t>(i));
            expected.SpriteTemplates.remove(static_cast<std::size_t>(i));
        }
    moveTemplate(theirs, 3999, 200, 200);
    // Record 3999 is the last one in both lists; here, after the deletions, that is number 2799.
    moveTemplate(expected, expected.SpriteTemplates.size() - 1, 200, 200);
    theirs.SpriteTemplates[1].Kind = 12; // a record ours kept
    // Number 0 was deleted, so the base's record 1 comes first here.
    expected.SpriteTemplates[0].Kind = 12;
    const MapMerge m = mergeMaps(b, ours, theirs);
    EXPECT_EQ(summary(m), Lines{});
    EXPECT_TRUE(m.merged == expected);
}
