#include "base/numbertext.h"
#include "base/typednumber.h"
#include "support/germanlocale.h"

#include <gtest/gtest.h>
#include <limits>
#include <span>
#include <string>

using namespace qx;

namespace {

struct ReadCase {
    const char* text;
    double value;
};

const ReadCase PlainCases[] = {
    {"12", 12},      {"12 apples", 12}, {"1 2", 12},        {"", 0},
    {"abc", 0},      {"2.5", 2.5},      {" -5", -5},        {"+7", 7},
    {"\t3\n4", 34},  {"-", 0},          {"1.5x", 1.5},      {".5", 0.5},
    {"2x", 2},       {"1e2", 100},      {"3 elephants", 3}, {"&H20", 0},
    {"--1", 0},      {"1.2.3", 1.2},    {"- 4", -4},        {"12.", 12},
    {"1,5", 1},      {"253.5", 253.5},  {"255.4", 255.4},   {"1.5e3", 1500},
    {"2D2", 200},    {"1e", 1},         {"1e+", 1},         {"0.000125E-1", 0.0000125},
    {"007.50", 7.5},
};

const ReadCase RadixCases[] = {{"&H20", 32},   {"&h1f", 31}, {"&O17", 15},   {"&o8", 0},
                               {"20.5", 20.5}, {"&Hzz", 0},  {" & H 10", 16}};

void expectReads(std::span<const ReadCase> cases, NumberSyntax syntax = {}) {
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(readTypedNumber(c.text, syntax), c.value) << '"' << c.text << '"';
}

} // namespace

TEST(TypedNumber, ReadsTheLeadingNumberIgnoringBlanks) {
    expectReads(PlainCases);
}

TEST(TypedNumber, RadixPrefixesForTheNewMapDialog) {
    expectReads(RadixCases, NumberSyntax{true});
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

TEST(TypedNumber, NumbersBeyondADoubleAreInfiniteOrZero) {
    EXPECT_EQ(readTypedNumber("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(readTypedNumber("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(readTypedNumber(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(readTypedNumber("1" + std::string(400, '0') + "e-390"), 1e10);
    EXPECT_EQ(readTypedNumber("1e-400"), 0);
    EXPECT_EQ(readTypedNumber("0." + std::string(400, '0') + "1"), 0);
    EXPECT_EQ(readTypedNumber("0e99999999999999999999"), 0);
    EXPECT_EQ(readTypedInt16("1e400"), std::nullopt);
    EXPECT_EQ(readTypedInt16("-1e400"), std::nullopt);
    EXPECT_EQ(readTypedInt16("1e-400"), 0);
}

// Under a German locale the C library's decimal point is a comma; the dialogs' numbers
// keep the period.
TEST(TypedNumber, ThePeriodIsTheDecimalPointInEveryLocale) {
    GermanLocale german;
    if (!german.active()) {
        if (GermanLocale::required())
            FAIL() << GermanLocale::Missing;
        GTEST_SKIP() << GermanLocale::Missing;
    }
    expectReads(PlainCases);
    expectReads(RadixCases, NumberSyntax{true});
    // The new map dialog's sizes: 253.5 gives 254, 255.4 is more than 255.
    EXPECT_EQ(roundHalfEven(readTypedNumber("253.5", NumberSyntax{true})), 254);
    EXPECT_GT(readTypedNumber("255.4", NumberSyntax{true}), 255);
    EXPECT_EQ(readTypedInt16("2.5"), 2);
    EXPECT_EQ(readTypedInt16("-3.5"), -4);
    EXPECT_EQ(readTypedInt16("32767.5"), std::nullopt);
    EXPECT_EQ(readTypedInt16("1e400"), std::nullopt);
}

TEST(NumberText, LeadingBlankForNonNegative) {
    EXPECT_EQ(numberText(12), " 12");
    EXPECT_EQ(numberText(0), " 0");
    EXPECT_EQ(numberText(-3), "-3");
    EXPECT_EQ(plainNumber(-3), "-3");
    EXPECT_EQ(plainNumber(45), "45");
}
