#include "document/spritelist.h"
#include "support/spritewithpath.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

using namespace qx;
using namespace qx::test;

namespace {

const SpriteWithPath blob{{1, 80, 48, false, 0}, {}};
const SpriteWithPath platform{{2, 16, 32, true, 0}, {{32, 32}, {48, 32}, {48, 0}}};
const SpriteWithPath plasma{{10, 0, 0, true, -3}, {{0, 16}}};
const SpriteWithPath looped{{3, 64, 0, true, 0}, {{64, 16}, {80, 16}}};
const SpriteWithPath emptyPath{{3, 64, 0, true, 0}, {}};

} // namespace

TEST(SpriteList, ListsHoldingTheSameRecordsAndPathsAreEqualHoweverBuilt) {
    const SpriteList appended = spriteList({blob, platform, plasma});

    SpriteList grown; // the paths given node by node, the earlier one last
    grown.append(blob.record);
    grown.append(platform.record);
    grown.append(plasma.record);
    grown.appendNode(2, plasma.path[0]);
    for (const PathNode& node : platform.path)
        grown.appendNode(1, node);
    EXPECT_EQ(grown, appended);

    SpriteList edited = spriteList({plasma, emptyPath, blob, platform});
    edited.swap(0, 3);
    edited.remove(1);
    edited.swap(0, 1);
    EXPECT_EQ(edited, spriteList({blob, platform, plasma}));
    EXPECT_EQ(edited, appended);

    EXPECT_NE(spriteList({blob, platform}), spriteList({platform, blob}));
    EXPECT_NE(spriteList({platform}), spriteList({{platform.record, {{32, 32}, {48, 32}}}}));
    EXPECT_NE(spriteList({emptyPath, plasma}), spriteList({plasma, emptyPath}));
}

TEST(SpriteList, RemovingAndSwappingKeepEachPathWithItsRecord) {
    struct Case {
        const char* name;
        void (*edit)(SpriteList&);
        std::vector<SpriteWithPath> after;
    };
    // Paths of different lengths on both sides of each edit and between the swapped ones.
    const Case cases[] = {
        {"remove the first", [](SpriteList& l) { l.remove(0); }, {blob, plasma, looped, emptyPath}},
        {"remove one between",
         [](SpriteList& l) { l.remove(2); },
         {platform, blob, looped, emptyPath}},
        {"remove the last", [](SpriteList& l) { l.remove(4); }, {platform, blob, plasma, looped}},
        {"swap neighbours",
         [](SpriteList& l) { l.swap(0, 1); },
         {blob, platform, plasma, looped, emptyPath}},
        {"swap across paths",
         [](SpriteList& l) { l.swap(3, 0); },
         {looped, blob, plasma, platform, emptyPath}},
        {"swap the ends",
         [](SpriteList& l) { l.swap(0, 4); },
         {emptyPath, blob, plasma, looped, platform}},
        {"swap with itself",
         [](SpriteList& l) { l.swap(2, 2); },
         {platform, blob, plasma, looped, emptyPath}},
    };
    for (const Case& c : cases) {
        SpriteList list = spriteList({platform, blob, plasma, looped, emptyPath});
        c.edit(list);
        ASSERT_EQ(list.size(), c.after.size()) << c.name;
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(spriteAt(list, i), c.after[i]) << c.name << ", record " << i;
    }
}

TEST(SpriteList, ResizeAddsZeroRecordsAndDropsThePathsOfThoseCut) {
    SpriteList list = spriteList({platform, plasma});
    list.resize(4);
    EXPECT_EQ(list, spriteList({platform, plasma, {}, {}}));
    list.append(blob.record, blob.path);
    list.resize(1);
    EXPECT_EQ(list, spriteList({platform}));
    list.appendNode(0, {1, 2});
    EXPECT_EQ(spriteAt(list, 0).path, (std::vector<PathNode>{{32, 32}, {48, 32}, {48, 0}, {1, 2}}));
    list.clear();
    EXPECT_EQ(list, SpriteList{});
}

TEST(SpriteList, AppendingARecordOfTheSameListCopiesItsPath) {
    SpriteList list = spriteList({platform});
    for (int i = 0; i < 20; ++i) // enough to make the node buffer grow under the copy
        list.append(list[0], list.nodes(0));
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(spriteAt(list, i), platform) << i;
}

TEST(SpriteList, RandomEditsMatchAListOfSeparatePaths) {
    std::mt19937 random(11);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    SpriteList list;
    std::vector<SpriteWithPath> model;
    for (int step = 0; step < 2000; ++step) {
        const auto node =
            PathNode{static_cast<std::int16_t>(step), static_cast<std::int16_t>(-step)};
        const std::size_t op = model.empty() ? 0 : below(5);
        if (op == 0) {
            SpriteWithPath s{{static_cast<std::uint8_t>(step), 0, 0, true, step}, {}};
            s.path.assign(below(4), node);
            list.append(s.record, s.path);
            model.push_back(s);
        } else if (op == 1) {
            const std::size_t i = below(model.size());
            list.appendNode(i, node);
            model[i].path.push_back(node);
        } else if (op == 2) {
            const std::size_t i = below(model.size());
            list.remove(i);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            const std::size_t a = below(model.size());
            const std::size_t b = below(model.size());
            list.swap(a, b);
            std::swap(model[a], model[b]);
        }
        ASSERT_EQ(list.size(), model.size()) << step;
        for (std::size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(spriteAt(list, i), model[i]) << "step " << step << ", record " << i;
    }
}

TEST(SpriteList, InsertAndRemoveLastNodeUndoRemoveAndAppendNode) {
    const SpriteList original = spriteList({blob, platform, plasma, looped});
    for (std::size_t i = 0; i < original.size(); ++i) {
        SpriteList list = original;
        const SpriteRecord record = list[i];
        const auto nodes = list.nodes(i);
        const std::vector<PathNode> path(nodes.begin(), nodes.end());
        list.remove(i);
        list.insert(i, record, path);
        EXPECT_EQ(list, original) << "record " << i;
    }
    SpriteList list = original;
    list.appendNode(1, {7, 7});
    list.removeLastNode(1);
    EXPECT_EQ(list, original);
    list.insert(list.size(), blob.record, list.nodes(1)); // a path of the list itself
    EXPECT_EQ(list.nodes(4).size(), 3u);
    EXPECT_THROW(list.insert(9, blob.record, {}), std::out_of_range);
    EXPECT_THROW(list.removeLastNode(0), std::out_of_range);
}

// The map view redraws only what was appended while the stamp holds, so every change that
// moves, removes or replaces what was there must change it, and appends must not.
TEST(SpriteList, LayoutStampChangesWithEverythingButAppends) {
    struct Case {
        const char* what;
        void (*change)(SpriteList&);
        bool keepsStamp;
    };
    const Case cases[] = {
        {"record appended", [](SpriteList& l) { l.append(plasma.record, plasma.path); }, true},
        {"record appended with nodes to fill",
         [](SpriteList& l) {
             l.appendWithNodes(blob.record, 2)[1] = {16, 16};
         },
         true},
        {"node appended to the last record",
         [](SpriteList& l) {
             l.appendNode(2, {0, 0});
         },
         true},
        {"growing resize", [](SpriteList& l) { l.resize(5); }, true},
        {"node added to an earlier record",
         [](SpriteList& l) {
             l.appendNode(1, {0, 0});
         },
         false},
        {"record inserted at the end", [](SpriteList& l) { l.insert(3, blob.record, {}); }, true},
        {"record inserted before others",
         [](SpriteList& l) { l.insert(1, plasma.record, plasma.path); }, false},
        {"last node of the last record removed", [](SpriteList& l) { l.removeLastNode(2); }, false},
        {"record removed", [](SpriteList& l) { l.remove(2); }, false},
        {"records swapped", [](SpriteList& l) { l.swap(0, 1); }, false},
        {"shrinking resize", [](SpriteList& l) { l.resize(1); }, false},
        {"cleared", [](SpriteList& l) { l.clear(); }, false},
        {"copy assigned",
         [](SpriteList& l) {
             l = spriteList({blob, platform, looped});
         },
         false},
        {"move assigned",
         [](SpriteList& l) {
             SpriteList other = spriteList({blob});
             l = std::move(other);
         },
         false},
    };
    for (const Case& c : cases) {
        SpriteList list = spriteList({blob, platform, looped});
        const std::uint64_t before = list.layoutStamp();
        c.change(list);
        EXPECT_EQ(list.layoutStamp() == before, c.keepsStamp) << c.what;
    }

    const SpriteList original = spriteList({blob, platform});
    const SpriteList copy = original;
    EXPECT_NE(copy.layoutStamp(), original.layoutStamp());
    EXPECT_EQ(copy, original); // the stamps are no part of the comparison
    SpriteList moved = spriteList({blob, platform});
    SpriteList target = std::move(moved);
    EXPECT_NE(moved.layoutStamp(), target.layoutStamp());
}

TEST(SpriteList, RemembersItsLastFewLayoutChangesInOrder) {
    using Kind = SpriteList::LayoutChange::Kind;
    SpriteList list = spriteList({blob, platform, looped, plasma});
    const std::uint64_t start = list.layoutStamp();
    ASSERT_TRUE(list.changesSince(start));
    EXPECT_TRUE(list.changesSince(start)->empty());

    list.remove(1);
    const std::uint64_t afterRemove = list.layoutStamp();
    list.append(blob.record); // appends are not recorded
    list.insert(0, plasma.record, plasma.path);
    list.swap(3, 1);
    list.removeLastNode(0);
    list.resize(2); // the last three dropped, last first
    const std::vector<SpriteList::LayoutChange> expected{
        {Kind::Removed, 1, 0, 0, start},
        {Kind::Inserted, 0},
        {Kind::Swapped, 3, 1},
        {Kind::LastNodeRemoved, 0, 0, 1},
        {Kind::Removed, 4},
        {Kind::Removed, 3},
        {Kind::Removed, 2},
    };
    const auto changes = list.changesSince(start);
    ASSERT_TRUE(changes);
    ASSERT_EQ(changes->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*changes)[i].kind, expected[i].kind) << i;
        EXPECT_EQ((*changes)[i].a, expected[i].a) << i;
        EXPECT_EQ((*changes)[i].b, expected[i].b) << i;
        EXPECT_EQ((*changes)[i].nodesBefore, expected[i].nodesBefore) << i;
        // Each change starts from a stamp of its own, the one the change before it left.
        if (i > 0) {
            EXPECT_NE((*changes)[i].stampBefore, (*changes)[i - 1].stampBefore);
        }
    }
    EXPECT_EQ((*changes)[1].stampBefore, afterRemove);
    EXPECT_EQ(list.changesSince(afterRemove)->size(), expected.size() - 1);
    EXPECT_FALSE(list.changesSince(0));

    // Only the last ChangeLogSize are kept.
    for (std::size_t i = 0; i < SpriteList::ChangeLogSize; ++i)
        list.swap(0, 1);
    EXPECT_FALSE(list.changesSince(start));
    EXPECT_FALSE(list.changesSince(afterRemove));
    EXPECT_EQ(list.changesSince(list.layoutStamp())->size(), 0u);
}

TEST(SpriteList, ChangesThatAreNotRecordedForgetTheEarlierOnes) {
    struct Case {
        const char* what;
        std::function<void(SpriteList&)> change;
    };
    const std::vector<Case> cases{
        {"node added to a record other than the last",
         [](SpriteList& l) {
             l.appendNode(0, {0, 0});
         }},
        {"cleared", [](SpriteList& l) { l.clear(); }},
        {"copy assigned", [](SpriteList& l) { l = spriteList({blob}); }},
        {"move assigned",
         [](SpriteList& l) {
             SpriteList other = spriteList({blob});
             l = std::move(other);
         }},
        {"many records dropped by a resize",
         [](SpriteList& l) {
             for (std::size_t i = 0; i <= SpriteList::ChangeLogSize; ++i)
                 l.append(blob.record);
             l.resize(1);
         }},
    };
    for (const Case& c : cases) {
        SpriteList list = spriteList({blob, platform, looped});
        const std::uint64_t start = list.layoutStamp();
        list.swap(0, 1);
        ASSERT_TRUE(list.changesSince(start));
        c.change(list);
        EXPECT_FALSE(list.changesSince(start)) << c.what;
        EXPECT_TRUE(list.changesSince(list.layoutStamp())) << c.what;
    }
    const SpriteList original = spriteList({blob, platform});
    SpriteList edited = original;
    const std::uint64_t start = edited.layoutStamp();
    edited.remove(0);
    const SpriteList copy = edited;
    EXPECT_FALSE(copy.changesSince(start)); // a copy starts afresh
}

TEST(SpriteList, AStoredPathIsReadFromBytesOfAnyAlignment) {
    // X then Y, two little-endian i16 a node; a last part shorter than a node is left out.
    const std::vector<std::uint8_t> stored = {0x10, 0x00, 0xF0, 0xFF, 0x00, 0x80,
                                              0xFF, 0x7F, 0x34, 0x12, 0x78, 0x56};
    const std::vector<PathNode> two = {{16, -16}, {-32768, 32767}};
    const std::vector<PathNode> three = {{16, -16}, {-32768, 32767}, {0x1234, 0x5678}};
    for (std::size_t shift = 0; shift < 4; ++shift) {
        std::vector<std::uint8_t> bytes(shift, 0xAA);
        bytes.insert(bytes.end(), stored.begin(), stored.end());
        const auto at = [&](std::size_t size) { return std::span(bytes).subspan(shift, size); };
        SpriteList list;
        list.append(platform.record, platform.path);
        list.appendStoredPath(looped.record, at(8));
        list.appendStoredPath(plasma.record, at(11));
        list.appendStoredPath(blob.record, at(12));
        list.appendStoredPath(emptyPath.record, at(3));
        EXPECT_EQ(list, spriteList({platform,
                                    {looped.record, two},
                                    {plasma.record, two},
                                    {blob.record, three},
                                    emptyPath}))
            << shift;
    }
}
