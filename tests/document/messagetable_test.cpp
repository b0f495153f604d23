#include "document/messagetable.h"

#include <gtest/gtest.h>
#include <string>

using namespace qx;

TEST(MessageTable, ReplacingAMessageKeepsTheOthers) {
    MessageTable table;
    table.set(0, "first");
    table.set(255, "last");
    table.set(7, "Find the key");
    for (const char* text : {"a much longer message than before", "", "x"}) {
        table.set(7, text);
        EXPECT_EQ(table[0], "first");
        EXPECT_EQ(table[7], text);
        EXPECT_EQ(table[255], "last");
        EXPECT_EQ(table[8], "");
        EXPECT_EQ(table.length(7), std::string(text).size());
    }
    EXPECT_EQ(table.characters(), "firstxlast");
}

TEST(MessageTable, TablesHoldingTheSameMessagesAreEqualHoweverBuilt) {
    MessageTable inOrder;
    inOrder.set(3, "three");
    inOrder.set(200, "two hundred");
    MessageTable backwards;
    backwards.set(200, "two hundred");
    backwards.set(3, "a first text");
    backwards.set(9, "gone again");
    backwards.set(3, "three");
    backwards.set(9, "");
    EXPECT_EQ(inOrder, backwards);

    MessageTable::Lengths lengths{};
    lengths[3] = 5;
    lengths[200] = 11;
    EXPECT_EQ(MessageTable("threetwo hundred", lengths), inOrder);

    backwards.set(4, "moved");
    EXPECT_NE(inOrder, backwards);
    backwards.clear();
    EXPECT_EQ(backwards, MessageTable{});
}

TEST(MessageTable, BuildingFromLengthsCutsAtTheEndOfTheCharacters) {
    MessageTable::Lengths lengths{};
    lengths[0] = 2;
    lengths[1] = 10; // runs past the characters: keeps the four there are
    lengths[2] = 4;
    const MessageTable cut("hi abc", lengths);
    EXPECT_EQ(cut[0], "hi");
    EXPECT_EQ(cut[1], " abc");
    EXPECT_EQ(cut[2], "");

    const MessageTable extra("hi and more", MessageTable::Lengths{2});
    EXPECT_EQ(extra[0], "hi");
    EXPECT_EQ(extra.characters(), "hi");
}
