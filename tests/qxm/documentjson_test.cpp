#include "base/charset.h"
#include "document/json/documentjson.h"
#include "qxmtestsupport.h"
#include "support/mapbuilder.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

using namespace qxm;
using namespace qxm::test;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Replaces the first match of `pattern` in the dump of `doc`.
std::string edited(const qx::MapDocument& doc, const std::string& pattern,
                   const std::string& replacement) {
    return std::regex_replace(documentToJson(doc), std::regex(pattern), replacement,
                              std::regex_constants::format_first_only);
}

qx::MapDocument small() {
    return qx::test::sampleDocument(3, 2);
}

} // namespace

TEST(DocumentJson, DumpThenBuildGivesBackTheSameBytes) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{20, 20}, {255, 255}, {20, 255}, {255, 20}, {1, 1}, {37, 113}};
    unsigned seed = 1;
    for (const auto [w, h] : sizes) {
        const Bytes original = save(variedDocument(w, h, seed++));
        ASSERT_FALSE(original.empty());
        // As qxm dump opens it: on top of a freshly started editor's document.
        auto opened = qx::readMapFile(original, qx::MapDocument{});
        ASSERT_TRUE(opened.ok()) << opened.error();
        auto rebuilt = documentFromJsonText(documentToJson(*opened));
        ASSERT_TRUE(rebuilt.ok()) << w << "x" << h << ": " << rebuilt.error();
        EXPECT_EQ(*rebuilt, *opened);
        EXPECT_EQ(save(*rebuilt), original) << w << " x " << h;
    }
}

TEST(DocumentJson, LayoutPutsOneRowAndOneMessageOnALine) {
    qx::MapDocument doc = small();
    const auto before = lines(documentToJson(doc));
    doc.block(2, 1).icon = 99;
    doc.MessageTable.set(200, "hello");
    const auto after = lines(documentToJson(doc));
    ASSERT_EQ(before.size(), after.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.push_back(after[i]);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0], "    [[1, 2, 1, 0, 1], [4, 4, 17, 1, 1], [99, 6, 33, 2, 1]]");
    EXPECT_EQ(changed[1], "    \"hello\",");
}

TEST(DocumentJson, WritesTheDocumentedForm) {
    qx::MapDocument doc;
    doc.resizeLayers(2, 1);
    doc.block(1, 0) = qx::Block{5, 18, 112, 1, 12};
    doc.MessageTable.set(0, std::string("caf\xE9\x01", 5));
    doc.SpriteTemplates =
        qx::test::spriteList({{{1, 16, 0, false, 0}, {}}, {{2, 0, 0, true, 3}, {{16, 0}}}});
    doc.ActiveSprites = qx::test::spriteList({{{10, 0, 0, true, 0}, {}}});
    doc.RobotStats[qx::RobotStats::Lives] = -3;
    const auto text = lines(documentToJson(doc));
    ASSERT_EQ(text.size(), 6u + 258 + 4 + 3 + 25 + 1);
    EXPECT_EQ(text[0], "{");
    EXPECT_EQ(text[1], "  \"width\": 2,");
    EXPECT_EQ(text[2], "  \"height\": 1,");
    EXPECT_EQ(text[3], "  \"rows\": [");
    EXPECT_EQ(text[4], "    [[0, 0, 0, 0, 0], [5, 18, 112, 1, 12]]");
    EXPECT_EQ(text[5], "  ],");
    EXPECT_EQ(text[6], "  \"messages\": [");
    EXPECT_EQ(text[7], "    \"caf\xC3\xA9\\u0001\",");
    EXPECT_EQ(text[262], "    \"\"");
    EXPECT_EQ(text[264], "  \"templates\": [");
    EXPECT_EQ(text[265], "    {\"kind\": 1, \"x\": 16, \"y\": 0, \"nodes\": null},");
    EXPECT_EQ(text[266],
              "    {\"kind\": 2, \"x\": 0, \"y\": 0, \"nodes\": [[16, 0]], \"lower\": 3}");
    EXPECT_EQ(text[268], "  \"active\": [");
    EXPECT_EQ(text[269], "    {\"kind\": 10, \"x\": 0, \"y\": 0, \"nodes\": []}");
    EXPECT_EQ(text[271], "  \"robot\": {");
    EXPECT_EQ(text[272], "    \"X\": 0,");
    EXPECT_EQ(text[289], "    \"Lives\": -3,");
    EXPECT_EQ(text[294], "    \"SaveY\": 0");
    EXPECT_EQ(text[296], "}");
}

TEST(DocumentJson, ReadsKeysInAnyOrderAndLowerWhereGiven) {
    const std::string json = R"({"robot": {"X":1,"Y":2,"XVel":0,"YVel":0,"Reserved":0,"Red":0,
        "Green":0,"Blue":0,"Black":0,"AllKeys":0,"Wrench":0,"Bombs":0,"Fuel":0,"Gold":0,
        "Energy":0,"Magnet":0,"Swords":0,"Lives":0,"Power":0,"MaxPower":0,"Equipment":7,
        "SaveX":0,"SaveY":-1},
        "active": [], "templates": [{"lower": -2, "nodes": [[1, 2]], "y": 3, "x": 4, "kind": 5}],
        "messages": [)" + [] {
        std::string m = "\"\\u20ac\"";
        for (int i = 1; i < 256; ++i)
            m += ",\"\"";
        return m;
    }() + R"(], "rows": [[[1,2,3,4,5]]], "height": 1, "width": 1})";
    auto doc = documentFromJsonText(json);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc->block(0, 0), (qx::Block{1, 2, 3, 4, 5}));
    EXPECT_EQ(doc->MessageTable[0], "\x80");
    EXPECT_EQ(qx::test::spriteAt(doc->SpriteTemplates, 0),
              (qx::test::SpriteWithPath{{5, 4, 3, true, -2}, {{1, 2}}}));
    EXPECT_EQ(doc->RobotStats[qx::RobotStats::Equipment], 7);
    EXPECT_EQ(doc->RobotStats[qx::RobotStats::SaveY], -1);
}

TEST(DocumentJson, RefusalsNameTheJsonPath) {
    struct Case {
        std::string pattern; // in the dump of small()
        std::string replacement;
        std::string error;
    };
    const Case cases[] = {
        {R"("width": 3)", R"("width": 0)", "width: 0 is outside 1..255"},
        {R"("width": 3)", R"("width": 256)", "width: 256 is outside 1..255"},
        {R"("width": 3)", R"("width": "3")", "width: expected a whole number, found a string"},
        {R"("width": 3)", R"("width": 3.0)", "width: expected a whole number, found 3.0"},
        {R"("height": 2,)", "", "height: missing"},
        {R"("width": 3)", R"("width": 4)", "rows[0]: 3 blocks, but the width is 4"},
        {R"("height": 2)", R"("height": 3)", "rows: 2 rows, but the height is 3"},
        {R"(\[\[0, 0, 0, 0, 0\])", "[[0, 300, 0, 0, 0]", "rows[0][0][1]: 300 is outside 0..255"},
        {R"(\[\[0, 0, 0, 0, 0\])", "[[0, 0, 0, 0, -1]", "rows[0][0][4]: -1 is outside 0..255"},
        {R"(\[\[0, 0, 0, 0, 0\])", "[[0, 0, 0, 0]",
         "rows[0][0]: 4 values; a block has 5: icon, attribute, function, param1, param2"},
        {R"(\[\[0, 0, 0, 0, 0\])", "[[0, 0, 0, 0, 99999999999999999999]",
         "rows[0][0][4]: 99999999999999999999 is outside 0..255"},
        {R"(\[\[0, 0, 0, 0, 0\])", "[{}", "rows[0][0]: expected an array, found an object"},
        {R"("Welcome",)", "", "messages: 255 texts; a map has exactly 256"},
        {R"("Welcome")", "null", "messages[0]: expected a string, found null"},
        {R"("Welcome")", R"("\u263a")",
         "messages[0]: U+263A is not in the map's 8-bit character set"},
        {R"("Welcome")", "\"" + std::string(32768, 'a') + "\"",
         "messages[0]: 32768 characters; a message holds at most 32767"},
        {R"("kind": 1)", R"("kind": 256)", "templates[0].kind: 256 is outside 0..255"},
        {R"("x": 80)", R"("x": 32768)", "templates[0].x: 32768 is outside -32768..32767"},
        {R"("y": 48)", R"("y": -32769)", "templates[0].y: -32769 is outside -32768..32767"},
        {R"("kind": 1, )", "", "templates[0].kind: missing"},
        {R"("nodes": null)", R"("nodes": null, "lower": 1)",
         "templates[0].lower: given, but \"nodes\" is null"},
        {R"("nodes": null)", R"("nodes": null, "lowr": 1)", "templates[0].lowr: unknown key"},
        {R"("nodes": null)", R"("nodes": 5)",
         "templates[0].nodes: expected an array, found a number"},
        {R"(\[48, 32\])", "[48, 32, 1]", "templates[1].nodes[1]: 3 values; a node is [x, y]"},
        {R"(\[48, 32\])", "[48, 40000]",
         "templates[1].nodes[1][1]: 40000 is outside -32768..32767"},
        {R"("nodes": \[\[32, 32\])", R"("lower": 2147483648, "nodes": [[32, 32])",
         "templates[1].lower: 2147483648 is outside -2147483648..2147483647"},
        {R"("nodes": null\})", R"("nodes": null}, 7)",
         "templates[1]: expected an object, found a number"},
        {R"("Lives": 8000,)", "", "robot.Lives: missing"},
        {R"("Lives": 8000)", R"("Lives": true)",
         "robot.Lives: expected a whole number, found a boolean"},
        {R"("Lives": 8000)", R"("Lives": 8000, "Shield": 1)", "robot.Shield: unknown key"},
        {R"("width": 3)", R"("width": 3, "depth": 1)", "depth: unknown key"},
    };
    for (const auto& c : cases) {
        const std::string json = edited(small(), c.pattern, c.replacement);
        ASSERT_NE(json, documentToJson(small())) << "pattern not found: " << c.pattern;
        auto doc = documentFromJsonText(json);
        ASSERT_FALSE(doc.ok()) << c.error;
        EXPECT_EQ(doc.error(), c.error);
    }
    EXPECT_EQ(documentFromJsonText("[]").error(),
              "the top level: expected an object, found an array");
    EXPECT_EQ(documentFromJsonText("{\"width\": }").error(), "line 1, column 11: expected a value");
}

TEST(DocumentJson, RefusesListsLongerThanTheFileCanCount) {
    auto doc = small();
    doc.SpriteTemplates.clear();
    for (int i = 0; i < 32768; ++i)
        doc.SpriteTemplates.append({1, 0, 0, false, 0});
    auto refused = documentFromJsonText(documentToJson(doc));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "templates: 32768 records; a list holds at most 32767");

    doc.SpriteTemplates.resize(32767);
    EXPECT_TRUE(documentFromJsonText(documentToJson(doc)).ok());

    doc = small();
    const qx::SpriteRecord platform = doc.ActiveSprites[0];
    doc.ActiveSprites.clear();
    doc.ActiveSprites.append(platform, std::vector<qx::PathNode>(32768));
    refused = documentFromJsonText(documentToJson(doc));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "active[0].nodes: 32768 nodes; a path holds at most 32767");
}

TEST(DocumentJson, EveryByteOfTheCharacterSetSurvivesAMessage) {
    auto doc = small();
    for (int i = 0; i < 256; ++i)
        doc.MessageTable.set(i, std::string(1, static_cast<char>(i)) + "x");
    auto back = documentFromJsonText(documentToJson(doc));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->MessageTable, doc.MessageTable);
}
