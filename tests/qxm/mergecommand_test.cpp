// qxm merge: a clean merge, conflicts in a designer's words with OURS kept, --take, the
// renumbered "Create sprite" blocks, no map as the base, and inputs that cannot be read.

#include "document/mapmerge.h"
#include "mergecommand.h"
#include "mergereport.h"
#include "qxmtestsupport.h"
#include "subcommandrun.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace qxm::test;

namespace {

using Lines = std::vector<std::string>;
using Edit = std::function<void(qx::MapDocument&)>;

qx::MapDocument base() {
    qx::MapDocument doc;
    doc.makeNewMap(20, 12);
    doc.MessageTable.set(7, "Find the key");
    doc.SpriteTemplates.append({1, 80, 48, false, 0});
    const qx::PathNode path[] = {{32, 32}, {48, 32}};
    doc.SpriteTemplates.append({2, 16, 32, true, 0}, path);
    doc.RobotStats[qx::RobotStats::Lives] = 3;
    return doc;
}

qx::MapDocument edited(const Edit& edit) {
    qx::MapDocument doc = base();
    edit(doc);
    return doc;
}

void createSprite(qx::MapDocument& d, int x, int y, int n) {
    d.block(x, y) = {0, 0, 0x70, 14, static_cast<std::uint8_t>(n)};
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

RunResult runMerge(const std::vector<std::string>& args) {
    return runSubcommand(qxm::mergeSubcommand(), args);
}

// The three files in `dir`, and a merge of them into out.qxm.
RunResult mergeFiles(const TempDir& dir, const qx::MapDocument& ours, const qx::MapDocument& theirs,
                     std::vector<std::string> more = {}) {
    writeFile(dir.file("base.qxm"), save(base()));
    writeFile(dir.file("ours.qxm"), save(ours));
    writeFile(dir.file("theirs.qxm"), save(theirs));
    std::vector<std::string> args{dir.file("base.qxm"), dir.file("ours.qxm"),
                                  dir.file("theirs.qxm"), "-o", dir.file("out.qxm")};
    args.insert(args.end(), more.begin(), more.end());
    return runMerge(args);
}

} // namespace

TEST(QxmMerge, CleanMergeWritesBothSidesChanges) {
    TempDir dir;
    const auto ours = edited([](auto& d) { d.IconMap(2, 3) = 24; });
    const auto theirs = edited([](auto& d) {
        d.MessageTable.set(9, "Mind the gap");
        d.RobotStats[qx::RobotStats::Lives] = 5;
    });
    const RunResult run = mergeFiles(dir, ours, theirs);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const auto expected = edited([](auto& d) {
        d.IconMap(2, 3) = 24;
        d.MessageTable.set(9, "Mind the gap");
        d.RobotStats[qx::RobotStats::Lives] = 5;
    });
    EXPECT_EQ(readFile(dir.file("out.qxm")), asString(save(expected)));
}

TEST(QxmMerge, ConflictsKeepOursAndAreListedInTheWordsOfDiff) {
    TempDir dir;
    const auto ours = edited([](auto& d) {
        for (int x = 3; x <= 9; ++x)
            d.IconMap(x, 4) = 40;
        d.IconMap(12, 4) = 40;
        d.MessageTable.set(7, "Find the door");
        d.SpriteTemplates.appendNode(1, {64, 32});
        d.RobotStats[qx::RobotStats::Lives] = 5;
        d.IconMap(0, 0) = 1; // changed here only
    });
    const auto theirs = edited([](auto& d) {
        for (int x = 3; x <= 9; ++x)
            d.IconMap(x, 4) = 41;
        d.block(12, 4).icon = 41;
        d.block(12, 4).AttributeByte = qx::attribute::Foreground;
        d.MessageTable.set(7, "Find the gate");
        d.SpriteTemplates.appendNode(1, {64, 48});
        d.SpriteTemplates.appendNode(1, {64, 64});
        d.RobotStats[qx::RobotStats::Lives] = 4;
    });
    RunResult run = mergeFiles(dir, ours, theirs);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "blocks 3,4 to 9,4: icon 40 here, 41 there\n"
                       "block 12,4: icon 40 here, 41 there; foreground off here, on there\n"
                       "message 7 changed on both sides\n"
                       "template 1: path changed on both sides: 3 nodes here, 4 nodes there\n"
                       "robot Lives 5 here, 4 there\n");
    EXPECT_EQ(run.err, "qxm: 5 conflicts; the merged map has the value here (OURS) for each\n");
    EXPECT_EQ(readFile(dir.file("out.qxm")), asString(save(ours)));

    run = mergeFiles(dir, ours, theirs, {"--take", "theirs"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "qxm: 5 conflicts, each resolved with the value there (THEIRS)\n");
    auto expected = theirs;
    expected.IconMap(0, 0) = 1;
    EXPECT_EQ(readFile(dir.file("out.qxm")), asString(save(expected)));

    run = mergeFiles(dir, ours, theirs, {"--take=ours"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile(dir.file("out.qxm")), asString(save(ours)));
}

TEST(QxmMerge, ConflictLinesOfSizesAndSprites) {
    const auto resized = [](int width, int height) {
        return [=](qx::MapDocument& d) {
            const qx::MapDocument old = d;
            d.resizeLayers(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height));
            for (int y = 0; y < std::min(height, 12); ++y)
                for (int x = 0; x < std::min(width, 20); ++x)
                    d.block(x, y) = old.block(x, y);
        };
    };
    struct Case {
        const char* name;
        Edit ours, theirs;
        Lines lines;
    };
    const Case cases[] = {
        {"two new sizes", resized(30, 12), resized(20, 15), {"size 30 x 12 here, 20 x 15 there"}},
        {"a smaller size there, blocks changed here outside it",
         [](auto& d) {
             d.IconMap(19, 0) = 1;
             d.IconMap(19, 1) = 1;
         },
         resized(15, 12),
         {"size 20 x 12 here, 15 x 12 there: 15 x 12 leaves out 2 blocks changed here"}},
        {"a smaller size here, a block changed there outside it",
         resized(15, 12),
         [](auto& d) { d.IconMap(19, 0) = 1; },
         {"size 15 x 12 here, 20 x 12 there: 15 x 12 leaves out 1 block changed there"}},
        {"kinds",
         [](auto& d) { d.SpriteTemplates[0].Kind = 9; },
         [](auto& d) { d.SpriteTemplates[0].Kind = 10; },
         {"template 0: kind changed on both sides: Eyeball here, Plasma there"}},
        {"starts",
         [](auto& d) { d.SpriteTemplates[0].X = 96; },
         [](auto& d) { d.SpriteTemplates[0].X = -16; },
         {"template 0: start changed on both sides: at 6, 3 here, at-1, 3 there"}},
        {"changed here, deleted there",
         [](auto& d) { d.SpriteTemplates[1].X = 48; },
         [](auto& d) { d.SpriteTemplates.remove(1); },
         {"template 1: changed here, deleted there: Platform at 1, 2 with 2 nodes -> "
          "Platform at 3, 2 with 2 nodes"}},
        {"deleted here, changed there",
         [](auto& d) { d.SpriteTemplates.remove(0); },
         [](auto& d) { d.SpriteTemplates[0].Y = 64; },
         {"template 0 (its number before the merge): deleted here, changed there: Blob at 5, 3 "
          "-> Blob at 5, 4"}},
        {"active sprites",
         [](auto& d) {
             d.ActiveSprites.append({1, 0, 0, false, 0});
         },
         [](auto& d) {
             d.ActiveSprites.append({1, 0, 0, false, 0});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qxm::conflictLines(qx::mergeMaps(base(), edited(c.ours), edited(c.theirs))),
                  c.lines);
    }
}

TEST(QxmMerge, RenumberedCreateSpriteBlocksAreSaidSo) {
    TempDir dir;
    const auto ours = edited([](auto& d) { d.SpriteTemplates.append({9, 0, 0, false, 0}); });
    const auto theirs = edited([](auto& d) {
        d.SpriteTemplates.append({4, 16, 0, false, 0});
        for (int x = 5; x <= 6; ++x)
            createSprite(d, x, 2, 2);
        createSprite(d, 0, 0, 1);
    });
    const RunResult run = mergeFiles(dir, ours, theirs);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "blocks 5,2 to 6,2: Create sprite 2 renumbered to 3\n");
    auto merged = qx::readMapFile(bytesOf(readFile(dir.file("out.qxm"))), qx::MapDocument{});
    ASSERT_TRUE(merged.ok());
    EXPECT_EQ(merged->block(5, 2).Param2, 3);
    EXPECT_EQ(merged->block(0, 0).Param2, 1);
    EXPECT_EQ(merged->SpriteTemplates.size(), 4u);
    EXPECT_EQ(merged->SpriteTemplates[3].Kind, 4);

    // A template the merge does not keep.
    qx::MapMerge m = qx::mergeMaps(base(), edited([](auto& d) { createSprite(d, 1, 1, 1); }),
                                   edited([](auto& d) { d.SpriteTemplates.remove(1); }));
    EXPECT_EQ(qxm::referenceLines(m),
              Lines{"block 1,1: Create sprite 1 names a template the merged map does not have"});
}

TEST(QxmMerge, NoMapAsTheBase) {
    // git hands the driver an empty base for a map both branches added.
    TempDir dir;
    writeFile(dir.file("empty.qxm"), std::string());
    const auto ours = edited([](auto& d) { d.IconMap(1, 1) = 2; });
    const auto theirs = edited([](auto& d) { d.IconMap(2, 2) = 3; });
    writeFile(dir.file("ours.qxm"), save(ours));
    writeFile(dir.file("theirs.qxm"), save(theirs));
    for (const std::string& noMap : {dir.file("empty.qxm"), std::string("/dev/null")}) {
        SCOPED_TRACE(noMap);
        const RunResult run = runMerge(
            {noMap, dir.file("ours.qxm"), dir.file("theirs.qxm"), "-o", dir.file("out.qxm")});
        // Both added the same messages, templates and statistics; the two changed blocks
        // were empty in no map.
        EXPECT_EQ(run.status, 0) << run.out;
        const auto expected = edited([](auto& d) {
            d.IconMap(1, 1) = 2;
            d.IconMap(2, 2) = 3;
        });
        EXPECT_EQ(readFile(dir.file("out.qxm")), asString(save(expected)));
    }
}

TEST(QxmMerge, WritesIntoOursAsGitAsks) {
    TempDir dir;
    const auto ours = edited([](auto& d) { d.IconMap(2, 3) = 24; });
    const auto theirs = edited([](auto& d) { d.IconMap(4, 3) = 25; });
    writeFile(dir.file("base.qxm"), save(base()));
    writeFile(dir.file("ours.qxm"), save(ours));
    writeFile(dir.file("theirs.qxm"), save(theirs));
    const RunResult run = runMerge({dir.file("base.qxm"), dir.file("ours.qxm"),
                                    dir.file("theirs.qxm"), "-o", dir.file("ours.qxm")});
    EXPECT_EQ(run.status, 0) << run.err;
    auto expected = ours;
    expected.IconMap(4, 3) = 25;
    EXPECT_EQ(readFile(dir.file("ours.qxm")), asString(save(expected)));
}

TEST(QxmMerge, UnreadableInputsAndBadUsageWriteNothing) {
    TempDir dir;
    writeFile(dir.file("base.qxm"), save(base()));
    writeFile(dir.file("ours.qxm"), save(base()));
    writeFile(dir.file("not.qxm"),
              std::string("/annex/objects/SHA256E-s4096--0123456789abcdef.qxm\n"));
    const std::string ours = readFile(dir.file("ours.qxm"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{dir.file("base.qxm"), dir.file("ours.qxm"), dir.file("not.qxm"), "-o",
          dir.file("ours.qxm")},
         "qxm: " + dir.file("not.qxm") + ": Not a Quarrix Map\n"},
        {{dir.file("not.qxm"), dir.file("ours.qxm"), dir.file("ours.qxm"), "-o",
          dir.file("ours.qxm")},
         "qxm: " + dir.file("not.qxm") + ": Not a Quarrix Map\n"},
        {{dir.file("base.qxm"), dir.file("missing.qxm"), dir.file("ours.qxm"), "-o",
          dir.file("ours.qxm")},
         "qxm: Cannot open \"" + dir.file("missing.qxm") + "\": No such file or directory\n"},
        {{dir.file("base.qxm"), dir.file("ours.qxm"), dir.file("ours.qxm")},
         "qxm merge: -o OUT is required\nTry \"qxm merge --help\".\n"},
        {{dir.file("base.qxm"), dir.file("ours.qxm"), dir.file("ours.qxm"), "-o",
          dir.file("ours.qxm"), "--take", "mine"},
         "qxm merge: --take takes ours or theirs, not \"mine\"\nTry \"qxm merge --help\".\n"},
        {{dir.file("base.qxm"), dir.file("ours.qxm"), "-o", dir.file("ours.qxm")},
         "qxm merge: missing the input file\nTry \"qxm merge --help\".\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = runMerge(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(readFile(dir.file("ours.qxm")), ours);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.qxm")));
}
