#include "document/json/jsonreader.h"
#include "document/json/jsonwriter.h"

#include <gtest/gtest.h>

using qxm::json::JsonValue;
using qxm::json::parseJson;

namespace {

std::string compact(const JsonValue& v) {
    std::string out;
    qxm::json::appendCompact(out, v);
    return out;
}

} // namespace

TEST(JsonReader, ReadsEveryKindOfValue) {
    auto v = parseJson(" {\"a\": [1, -2, 0, 3.5, 1e3], \"b\": {\"c\": null}, \"d\": true,"
                       " \"e\": false, \"f\": \"x\"}\n");
    ASSERT_TRUE(v.ok()) << v.error();
    const auto& a = v->find("a")->asArray();
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[1].asNumber().integer, -2);
    EXPECT_FALSE(a[3].asNumber().integer);
    EXPECT_EQ(a[3].asNumber().text, "3.5");
    EXPECT_TRUE(v->find("b")->find("c")->isNull());
    EXPECT_TRUE(v->find("d")->asBoolean());
    EXPECT_EQ(v->find("f")->asString(), "x");
    // Members keep the order they were written in.
    EXPECT_EQ(v->asObject()[3].key, "e");
}

TEST(JsonReader, IntegersBeyond64BitsKeepTheirText) {
    auto v = parseJson("[9223372036854775807, 9223372036854775808, -9223372036854775808]");
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v->asArray()[0].asNumber().integer, INT64_MAX);
    EXPECT_FALSE(v->asArray()[1].asNumber().integer);
    EXPECT_EQ(v->asArray()[1].asNumber().text, "9223372036854775808");
    EXPECT_EQ(v->asArray()[2].asNumber().integer, INT64_MIN);
}

TEST(JsonReader, DecodesEscapes) {
    struct Case {
        const char* json;
        std::string text;
    };
    const Case cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0000\u001f")", std::string("\0\x1F", 2)},
        {R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"}, // a surrogate pair
        {"\"\xC3\xA9\"", "\xC3\xA9"},              // raw UTF-8 passes through
    };
    for (const auto& c : cases) {
        auto v = parseJson(c.json);
        ASSERT_TRUE(v.ok()) << c.json << ": " << v.error();
        EXPECT_EQ(v->asString(), c.text) << c.json;
    }
}

TEST(JsonReader, SkipsAByteOrderMark) {
    auto v = parseJson("\xEF\xBB\xBF[1]");
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v->asArray().size(), 1u);
}

TEST(JsonReader, RefusesMalformedTextWithItsPlace) {
    struct Case {
        std::string json;
        std::string error;
    };
    const Case cases[] = {
        {"", "line 1, column 1: unexpected end of the text, expected a value"},
        {"[1, 2", "line 1, column 6: expected ',' or ']'"},
        {"[1,]", "line 1, column 4: expected a value"},
        {"{\n  \"a\": 1,\n  \"a\": 2}", "line 3, column 3: duplicate key \"a\""},
        {"{\"a\" 1}", "line 1, column 6: expected ':' after the key"},
        {"{1: 2}", "line 1, column 2: expected a key in double quotes"},
        {"[01]", "line 1, column 3: expected ',' or ']'"},
        {"[-]", "line 1, column 3: expected a digit after '-'"},
        {"[1.]", "line 1, column 4: expected a digit after the decimal point"},
        {"[1e]", "line 1, column 4: expected a digit in the exponent"},
        {"[tru]", "line 1, column 2: expected a value"},
        {"\"abc", "line 1, column 5: unterminated string"},
        {"\"a\tb\"", "line 1, column 3: control character in a string; write it as \\u0009"},
        {R"("\x")", "line 1, column 3: unknown escape \\x"},
        {R"("\u12")", "line 1, column 6: expected four hexadecimal digits after \\u"},
        {R"("\ud83d")", "line 1, column 2: a \\u escape names half of a surrogate pair without "
                        "the other half"},
        {R"("\ude00")", "line 1, column 2: a \\u escape names half of a surrogate pair without "
                        "the other half"},
        {"\"\xC3\"", "line 1, column 2: the text is not valid UTF-8"},
        {"\"\xC0\xAF\"", "line 1, column 2: the text is not valid UTF-8"},     // overlong '/'
        {"\"\xED\xA0\x80\"", "line 1, column 2: the text is not valid UTF-8"}, // surrogate
        {"[1] [2]", "line 1, column 5: unexpected text after the end of the JSON value"},
        {"[1] // note", "line 1, column 5: unexpected text after the end of the JSON value"},
    };
    for (const auto& c : cases) {
        auto v = parseJson(c.json);
        ASSERT_FALSE(v.ok()) << c.json;
        EXPECT_EQ(v.error(), c.error) << c.json;
    }
}

TEST(JsonReader, RefusesNestingDeeperThanItsLimit) {
    const int limit = qxm::json::MaxJsonDepth;
    EXPECT_TRUE(parseJson(std::string(limit, '[') + std::string(limit, ']')).ok());
    auto deep = parseJson(std::string(100000, '['));
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.error().find("nested too deeply"), std::string::npos);
}

TEST(JsonReader, ArraysAndObjectsOfChangingLengthsAtOneDepth) {
    // The reader gives each array the room the last one at its depth needed; lengths that
    // change, empty ones between, and a long one before short ones must read the same.
    std::string longArray = "[";
    for (int i = 0; i < 1000; ++i)
        longArray += (i ? ", " : "") + std::to_string(i);
    longArray += "]";
    const std::string text = "[[1, 2, 3, 4, 5], [], [7], " + longArray +
                             R"(, [8, [9, 10]], [], {"a": [1], "b": {}}, {}, {"c": 2}, [[]]])";
    auto v = parseJson(text);
    ASSERT_TRUE(v.ok()) << v.error();
    EXPECT_EQ(compact(*v), text);
    const auto& items = v->asArray();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[3].asArray().size(), 1000u);
    EXPECT_EQ(items[3].asArray()[999].asNumber().integer, 999);
    EXPECT_LE(items[4].asArray().capacity(), 4u) << "a short array after a long one";
}

TEST(JsonWriter, EscapesQuotesBackslashesAndEveryControlCharacter) {
    EXPECT_EQ(qxm::json::quoted("say \"hi\" \\ me"), R"("say \"hi\" \\ me")");
    EXPECT_EQ(qxm::json::quoted(std::string("\0\n\x1F\x7F", 4)), R"("\u0000\u000A\u001F\u007F")");
    // C1 controls U+0080..U+009F are escaped; U+00A0 and the rest of Unicode are not.
    EXPECT_EQ(qxm::json::quoted("\xC2\x81\xC2\x9F\xC2\xA0\xE2\x82\xAC"),
              "\"\\u0081\\u009F\xC2\xA0\xE2\x82\xAC\"");
}

TEST(JsonWriter, CompactTextReadsBackAsTheSameValue) {
    const char* text =
        R"({"a": [1, -2, 3.25, "x\u0001y"], "b": {}, "c": [], "d": null, "e": true})";
    auto v = parseJson(text);
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(compact(*v), text);
    auto again = parseJson(compact(*v));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *v);
}
