#include "document/spritekinds.h"
#include "document/spritelists.h"
#include "support/spritewithpath.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qx;
using namespace qx::test;

TEST(SpriteKinds, NamesAndPaths) {
    EXPECT_EQ(spriteKindName(1), "Blob");
    EXPECT_EQ(spriteKindName(11), "Speed Deamon L");
    EXPECT_EQ(spriteKindName(0), "Unknown sprite (kind 0)");
    EXPECT_EQ(spriteKindName(200), "Unknown sprite (kind 200)");
    for (int kind = 0; kind <= 13; ++kind)
        EXPECT_EQ(kindTakesPath(kind), kind == 2 || kind == 3 || kind == 10) << kind;
}

TEST(SpriteLists, CreatingATemplate) {
    SpriteList templates;
    std::int16_t editing = -1;
    ASSERT_TRUE(createTemplate(templates, editing, 0, 3, 7));
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(spriteAt(templates, 0), (SpriteWithPath{{1, 48, 112, false, 0}, {}}));
    EXPECT_EQ(editing, -1);
    ASSERT_TRUE(createTemplate(templates, editing, 9, 5, 5));
    EXPECT_EQ(templates[1].Kind, 10);
    EXPECT_EQ(editing, 1);
    addNode(templates, editing, 5, 5);
    addNode(templates, editing, 5, 5);
    EXPECT_TRUE(templates[1].hasNodeStorage);
    EXPECT_EQ(spriteAt(templates, 1).path, (std::vector<PathNode>{{80, 80}, {80, 80}}));
    finishPath(editing);
    EXPECT_EQ(editing, -1);
    EXPECT_EQ(templates[0].column(), 3);
    EXPECT_EQ(templates[0].row(), 7);
}

TEST(SpriteLists, AddingANodeToAnEarlierTemplateKeepsTheLaterPaths) {
    SpriteList templates = spriteList({{{2, 0, 0, false, 7}, {}}, {{3, 16, 0, true, 0}, {{1, 1}}}});
    addNode(templates, 0, 2, 3);
    EXPECT_EQ(templates,
              spriteList({{{2, 0, 0, true, 0}, {{32, 48}}}, {{3, 16, 0, true, 0}, {{1, 1}}}}));
}

TEST(SpriteLists, RemoveActivateSwap) {
    const SpriteWithPath first{{1, 0, 0, false, 0}, {}};
    const SpriteWithPath second{{2, 16, 0, true, 0}, {{1, 1}}};
    const SpriteWithPath third{{3, 32, 0, true, 0}, {{2, 2}, {3, 3}}};
    SpriteList templates = spriteList({first, second, third});
    SpriteList active;
    ASSERT_TRUE(activateTemplate(templates, active, 1));
    ASSERT_TRUE(activateTemplate(templates, active, 2));
    EXPECT_EQ(active, spriteList({second, third}));
    removeRecord(templates, 1);
    EXPECT_EQ(active, spriteList({second, third})); // active sprites are copies
    EXPECT_EQ(templates, spriteList({first, third}));
    swapTemplates(templates, 0, 1);
    EXPECT_EQ(templates, spriteList({third, first}));
    swapTemplates(templates, 0, 0);
    EXPECT_EQ(templates, spriteList({third, first}));
    removeRecord(active, 0);
    removeRecord(active, 0);
    EXPECT_TRUE(active.empty());
}

TEST(SpriteLists, IndexesThatNameNoRecordThrow) {
    SpriteList templates = spriteList({{{2, 0, 0, true, 0}, {{1, 1}}}});
    SpriteList active;
    EXPECT_THROW(addNode(templates, -1, 0, 0), std::out_of_range);
    EXPECT_THROW((void)activateTemplate(templates, active, 1), std::out_of_range);
    EXPECT_THROW(removeRecord(templates, 1), std::out_of_range);
    EXPECT_THROW(swapTemplates(templates, 0, 1), std::out_of_range);
    EXPECT_EQ(templates, spriteList({{{2, 0, 0, true, 0}, {{1, 1}}}}));
    EXPECT_TRUE(active.empty());
}

TEST(SpriteLists, AListStopsAt32767Records) {
    // Counts are signed 16-bit: record 32768 would wrap the number of the template being
    // placed and the count the map file stores.
    SpriteList templates;
    templates.resize(SpriteList::MaxRecords - 1);
    std::int16_t editing = -1;
    ASSERT_TRUE(createTemplate(templates, editing, 1, 2, 3));
    EXPECT_EQ(editing, 32766);
    finishPath(editing);
    ASSERT_TRUE(templates.full());
    const SpriteList full = templates;
    for (const int item : {0, 1}) {
        EXPECT_FALSE(createTemplate(templates, editing, item, 4, 5));
        EXPECT_EQ(editing, -1);
        EXPECT_EQ(templates, full);
    }

    SpriteList active;
    active.resize(SpriteList::MaxRecords - 1);
    ASSERT_TRUE(activateTemplate(templates, active, 32766));
    EXPECT_EQ(spriteAt(active, 32766), spriteAt(templates, 32766));
    const SpriteList fullActive = active;
    EXPECT_FALSE(activateTemplate(templates, active, 0));
    EXPECT_EQ(active, fullActive);
    // A template that does not exist is still refused as one.
    EXPECT_THROW((void)activateTemplate(templates, active, 32767), std::out_of_range);
}

TEST(SpriteLists, APathStopsAt32767Nodes) {
    SpriteList templates;
    std::int16_t editing = -1;
    ASSERT_TRUE(createTemplate(templates, editing, 9, 0, 0));
    for (std::size_t n = 1; n < SpriteList::MaxNodes; ++n)
        ASSERT_TRUE(addNode(templates, editing, 1, 1));
    ASSERT_TRUE(addNode(templates, editing, 2, 3));
    ASSERT_EQ(templates.nodes(0).size(), SpriteList::MaxNodes);
    const SpriteList full = templates;
    EXPECT_FALSE(addNode(templates, editing, 4, 4));
    EXPECT_EQ(templates, full);
    EXPECT_EQ(templates.nodes(0).back(), (PathNode{32, 48}));
}
