#include "document/numbertext.h"
#include "document/typednumber.h"

#include <gtest/gtest.h>

using namespace qx;

struct ReadCase {
    const char* text;
    double value;
};

TEST(TypedNumber, ReadsTheLeadingNumberIgnoringBlanks) {
    const ReadCase cases[] = {
        {"12", 12},    {"12 apples", 12}, {"1 2", 12},    {"", 0},        {"abc", 0},
        {"2.5", 2.5},  {" -5", -5},       {"+7", 7},      {"\t3\n4", 34}, {"-", 0},
        {"1.5x", 1.5}, {".5", 0.5},       {"2x", 2},      {"1e2", 100},   {"3 elephants", 3},
        {"&H20", 0},   {"--1", 0},        {"1.2.3", 1.2}, {"- 4", -4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(readTypedNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(TypedNumber, RadixPrefixesForTheNewMapDialog) {
    const NumberSyntax sizes{true};
    const ReadCase cases[] = {{"&H20", 32},   {"&h1f", 31}, {"&O17", 15},   {"&o8", 0},
                              {"20.5", 20.5}, {"&Hzz", 0},  {" & H 10", 16}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(readTypedNumber(c.text, sizes), c.value) << '"' << c.text << '"';
}

TEST(TypedNumber, RoundsHalvesToEven) {
    const std::pair<double, double> cases[] = {{2.5, 2},     {3.5, 4},   {20.5, 20}, {253.5, 254},
                                               {254.5, 254}, {-2.5, -2}, {-3.5, -4}, {1.4, 1},
                                               {1.6, 2},     {0.5, 0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(roundHalfEven(in), out) << in;
}

TEST(TypedNumber, Int16RangeIsCheckedAfterRounding) {
    EXPECT_EQ(readTypedInt16("32767"), 32767);
    EXPECT_EQ(readTypedInt16("-32768"), -32768);
    EXPECT_EQ(readTypedInt16("-32768.5"), -32768);
    EXPECT_EQ(readTypedInt16("32768"), std::nullopt);
    EXPECT_EQ(readTypedInt16("40000"), std::nullopt);
    EXPECT_EQ(readTypedInt16("1e10"), std::nullopt);
}

TEST(NumberText, LeadingBlankForNonNegative) {
    EXPECT_EQ(numberText(12), " 12");
    EXPECT_EQ(numberText(0), " 0");
    EXPECT_EQ(numberText(-3), "-3");
    EXPECT_EQ(plainNumber(-3), "-3");
    EXPECT_EQ(plainNumber(45), "45");
}
