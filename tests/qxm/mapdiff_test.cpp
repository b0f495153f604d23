// qxm diff: each kind of change in a designer's words, equal maps, and files that
// cannot be read.

#include "diffcommand.h"
#include "document/spritekinds.h"
#include "mapdiff.h"
#include "qxmtestsupport.h"
#include "subcommandrun.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qxm::test;

namespace {

using Lines = std::vector<std::string>;

qx::MapDocument base() {
    qx::MapDocument doc;
    doc.makeNewMap(20, 12);
    doc.IconMap(12, 5) = 3;
    doc.MessageTable.set(7, "Find the key");
    doc.SpriteTemplates.append({1, 80, 48, false, 0});
    const qx::PathNode path[] = {{32, 32}, {48, 32}};
    doc.SpriteTemplates.append({2, 16, 32, true, 0}, path);
    doc.RobotStats[qx::RobotStats::Lives] = 3;
    return doc;
}

RunResult runDiff(const std::vector<std::string>& args) {
    return runSubcommand(qxm::diffSubcommand(), args);
}

} // namespace

TEST(QxmDiff, DescribesEachKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(qx::MapDocument&)> edit;
        Lines lines;
    };
    const Case cases[] = {
        {"icon", [](auto& d) { d.IconMap(12, 5) = 24; }, {"12, 5: icon 3 -> 24"}},
        {"function",
         [](auto& d) {
             d.block(12, 5).FunctionByte = 0x20; // relative teleport, by -3, 4 with the bias
             d.block(12, 5).Param1 = 125;
             d.block(12, 5).Param2 = 132;
         },
         {"12, 5: function Do nothing -> Relative teleport by-3, 4"}},
        {"parameters a description does not show",
         [](auto& d) { d.block(0, 0).Param1 = 9; },
         {"0, 0: function code 0, 0, 0 -> 0, 9, 0"}},
        {"shape, foreground and options of one block",
         [](auto& d) {
             d.block(3, 11).AttributeByte =
                 2 * 2 | qx::attribute::Foreground | qx::attribute::ActOnDown;
             d.block(3, 11).FunctionByte = qx::eventflag::IconRemain;
         },
         {"3, 11: shape 0 -> 2", "3, 11: foreground off -> on",
          "3, 11: options none -> icon remains, acts on down"}},
        {"attribute bits of no meaning",
         [](auto& d) { d.block(1, 2).AttributeByte = 128; },
         {"1, 2: attribute byte 0 -> 128"}},
        {"blocks in reading order",
         [](auto& d) {
             d.IconMap(19, 0) = 1;
             d.IconMap(0, 1) = 2;
         },
         {"19, 0: icon 0 -> 1", "0, 1: icon 0 -> 2"}},
        {"size",
         [](auto& d) {
             const qx::MapDocument old = d;
             d.resizeLayers(30, 12);
             for (int y = 0; y < 12; ++y)
                 for (int x = 0; x < 20; ++x)
                     d.block(x, y) = old.block(x, y);
         },
         {"size 20 x 12 -> 30 x 12"}},
        {"message", [](auto& d) { d.MessageTable.set(7, "Find the door"); }, {"message 7 changed"}},
        {"template added",
         [](auto& d) {
             const qx::PathNode path[] = {{64, 112}, {96, 112}};
             d.SpriteTemplates.append({3, 48, 112, true, 0}, {});
             d.SpriteTemplates.append({2, 48, 112, true, 0}, path);
         },
         {"template 2 added: Ground Maker at 3, 7 with 0 nodes",
          "template 3 added: Platform at 3, 7 with 2 nodes"}},
        {"template removed",
         [](auto& d) { d.SpriteTemplates.remove(1); },
         {"template 1 removed: Platform at 1, 2 with 2 nodes"}},
        {"template moved",
         [](auto& d) { d.SpriteTemplates[0].X = 96; },
         {"template 0 changed: Blob at 5, 3 -> Blob at 6, 3"}},
        {"template node moved",
         [](auto& d) {
             d.SpriteTemplates.remove(1);
             const qx::PathNode path[] = {{32, 32}, {64, 32}};
             d.SpriteTemplates.append({2, 16, 32, true, 0}, path);
         },
         {"template 1 node 1: 3, 2 -> 4, 2"}},
        {"template moved within its block: the manager's block and the pixels",
         [](auto& d) { d.SpriteTemplates[0].X = 88; },
         {"template 0 changed: Blob at 5, 3 -> Blob at 5, 3 (pixels 88, 48)"}},
        {"template moved off the map's left edge, as the manager shows it",
         [](auto& d) { d.SpriteTemplates[0].X = -16; },
         {"template 0 changed: Blob at 5, 3 -> Blob at-1, 3"}},
        {"template node moved within its block",
         [](auto& d) {
             d.SpriteTemplates.remove(1);
             const qx::PathNode path[] = {{32, 32}, {52, 36}};
             d.SpriteTemplates.append({2, 16, 32, true, 0}, path);
         },
         {"template 1 node 1: 3, 2 -> 3, 2 (pixels 52, 36)"}},
        {"template path stored differently",
         [](auto& d) { d.SpriteTemplates[0].hasNodeStorage = true; },
         {"template 0 changed: how its path is stored"}},
        {"active sprite",
         [](auto& d) {
             d.ActiveSprites.append({5, 0, 16, false, 0});
         },
         {"active sprite 0 added: " + qx::spriteKindName(5) + " at 0, 1"}},
        {"robot", [](auto& d) { d.RobotStats[qx::RobotStats::Lives] = 5; }, {"robot Lives 3 -> 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::MapDocument changed = base();
        c.edit(changed);
        EXPECT_EQ(qxm::mapDifferences(base(), changed), c.lines);
    }
}

TEST(QxmDiff, ExitStatusesAndOutput) {
    TempDir dir;
    qx::MapDocument b = base();
    b.IconMap(12, 5) = 24;
    b.RobotStats[qx::RobotStats::Lives] = 5;
    writeFile(dir.file("a.qxm"), save(base()));
    writeFile(dir.file("copy.qxm"), save(base()));
    writeFile(dir.file("b.qxm"), save(b));
    writeFile(dir.file("not.qxm"), std::string("PK\x03\x04"));

    RunResult run = runDiff({dir.file("a.qxm"), dir.file("copy.qxm")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    run = runDiff({dir.file("a.qxm"), dir.file("b.qxm"), "--per-block"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "12, 5: icon 3 -> 24\nrobot Lives 3 -> 5\n");
    run = runDiff({dir.file("a.qxm"), dir.file("b.qxm")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "block 12,5: icon 3 -> 24\n1 block changed\nrobot Lives 3 -> 5\n");

    for (const auto& args : {std::vector<std::string>{dir.file("a.qxm"), dir.file("not.qxm")},
                             std::vector<std::string>{dir.file("not.qxm"), dir.file("a.qxm")}}) {
        run = runDiff(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "qxm: " + dir.file("not.qxm") + ": Not a Quarrix Map\n");
    }
    run = runDiff({dir.file("a.qxm"), dir.file("missing.qxm")});
    EXPECT_EQ(run.status, 2);
    run = runDiff({dir.file("a.qxm")});
    EXPECT_EQ(run.status, 2);
}

TEST(QxmDiff, EqualDocumentsHaveNoLinesAndUnequalOnesSome) {
    // Varied documents differ in every part; a document equals itself.
    const qx::MapDocument a = variedDocument(40, 30, 1), b = variedDocument(40, 30, 2);
    EXPECT_TRUE(qxm::mapDifferences(a, a).empty());
    const Lines lines = qxm::mapDifferences(a, b);
    EXPECT_GT(lines.size(), 1000u);
    EXPECT_EQ(lines.back().substr(0, 6), "robot ");
}

TEST(QxmDiff, GroupsLikeBlockChangesIntoRectangles) {
    qx::MapDocument a = base(), b = base();
    for (int x = 3; x <= 9; ++x) { // a row of seven pasted blocks
        a.IconMap(x, 4) = 12;
        b.IconMap(x, 4) = 40;
        b.block(x, 4).AttributeByte = 2 * 2;
    }
    for (int y = 7; y <= 9; ++y) // a rectangle of two columns and three rows
        for (int x = 0; x <= 1; ++x)
            b.IconMap(x, y) = 9;
    b.IconMap(1, 10) = 9; // the same change below it, but not a whole row of the rectangle
    b.IconMap(2, 8) = 8;  // another change beside it
    const Lines expected = {"blocks 3,4 to 9,4: icon 12 -> 40; shape 0 -> 2",
                            "block 12,5: icon 3 -> 0",
                            "blocks 0,7 to 1,9: icon 0 -> 9",
                            "block 2,8: icon 0 -> 8",
                            "block 1,10: icon 0 -> 9",
                            "16 blocks changed"};
    b.IconMap(12, 5) = 0;
    EXPECT_EQ(qxm::mapDifferences(a, b, qxm::BlockLines::Grouped), expected);
    // Per block, the same changes are one line an aspect of each block.
    EXPECT_EQ(qxm::mapDifferences(a, b).size(), 1u + 7 * 2 + 6 + 2);
}

TEST(QxmDiff, NoMapIsDevNull) {
    // git difftool hands /dev/null for the side of an added or deleted map.
    TempDir dir;
    writeFile(dir.file("a.qxm"), save(base()));
    RunResult run = runDiff({"/dev/null", dir.file("a.qxm")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "map added: 20 x 12 blocks\n"
                       "block 12,5: icon 0 -> 3\n"
                       "1 block changed\n"
                       "message 7 changed\n"
                       "template 0 added: Blob at 5, 3\n"
                       "template 1 added: Platform at 1, 2 with 2 nodes\n"
                       "robot Lives 0 -> 3\n");
    run = runDiff({dir.file("a.qxm"), "/dev/null"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "map removed: 20 x 12 blocks\n"
                       "block 12,5: icon 3 -> 0\n"
                       "1 block changed\n"
                       "message 7 changed\n"
                       "template 0 removed: Blob at 5, 3\n"
                       "template 1 removed: Platform at 1, 2 with 2 nodes\n"
                       "robot Lives 3 -> 0\n");
    run = runDiff({"/dev/null", "/dev/null"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    // Any other device is still refused.
    run = runDiff({"/dev/zero", dir.file("a.qxm")});
    EXPECT_EQ(run.status, 2);
}
