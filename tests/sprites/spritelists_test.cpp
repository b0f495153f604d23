#include "sprites/spritekinds.h"
#include "sprites/spritelists.h"

#include <gtest/gtest.h>

using namespace qx;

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
    createTemplate(templates, editing, 0, 3, 7);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0], (SpriteRecord{1, 48, 112, false, 0, {}}));
    EXPECT_EQ(editing, -1);
    createTemplate(templates, editing, 9, 5, 5);
    EXPECT_EQ(templates[1].Kind, 10);
    EXPECT_EQ(editing, 1);
    addNode(templates, editing, 5, 5);
    addNode(templates, editing, 5, 5);
    EXPECT_TRUE(templates[1].hasNodeStorage);
    EXPECT_EQ(templates[1].Nodes, (std::vector<PathNode>{{80, 80}, {80, 80}}));
    finishPath(editing);
    EXPECT_EQ(editing, -1);
    EXPECT_EQ(templates[0].column(), 3);
    EXPECT_EQ(templates[0].row(), 7);
}

TEST(SpriteLists, RemoveActivateSwap) {
    SpriteList templates = {
        {1, 0, 0, false, 0, {}}, {2, 16, 0, true, 0, {{1, 1}}}, {3, 32, 0, false, 0, {}}};
    SpriteList active;
    activateTemplate(templates, active, 1);
    activateTemplate(templates, active, 1);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0], templates[1]);
    removeRecord(templates, 1);
    EXPECT_EQ(active[1].Nodes.size(), 1u); // active sprites are copies
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[1].Kind, 3);
    swapTemplates(templates, 0, 1);
    EXPECT_EQ(templates[0].Kind, 3);
    swapTemplates(templates, 0, 0);
    EXPECT_EQ(templates[0].Kind, 3);
    removeRecord(active, 0);
    removeRecord(active, 0);
    EXPECT_TRUE(active.empty());
}
