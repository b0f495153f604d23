#include "document/parameterpacking.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qx;

namespace {

ParameterEntry typed(std::string a, std::string b = {}, std::string c = {}, bool solid = false,
                     bool icon = false) {
    return ParameterEntry{{std::move(a), std::move(b), std::move(c)}, solid, icon};
}

std::string describe(const Expected<std::optional<FunctionCode>>& result) {
    if (!result)
        return "message: " + result.error();
    if (!*result)
        return "no code";
    const FunctionCode& c = **result;
    return std::to_string(c.b1) + "," + std::to_string(c.b2) + "," + std::to_string(c.b3);
}

struct PackCase {
    int index;
    ParameterEntry entry;
    std::string expected;
};

} // namespace

TEST(PackParameters, BuildsTheCatalogueCodes) {
    const std::vector<PackCase> cases = {
        {0, typed("99"), "0,0,0"},
        {1, typed("12", "34"), "16,12,34"},
        {1, typed("", ""), "16,0,0"},
        {1, typed("255", "0"), "16,255,0"},
        {2, typed("-128", "127"), "32,0,255"},
        {2, typed("0", "-1"), "32,128,127"},
        {3, typed("5", "6"), "48,5,6"},
        {4, typed("1", "2"), "64,1,2"},
        {5, typed("1", "2"), "128,1,2"},
        {6, typed("1", "2"), "144,1,2"},
        {7, typed("1", "2"), "160,1,2"},
        {8, typed("1", "256"), "80,0,255"},
        {9, typed("7", "-8", "33"), "96,15,33"},
        {9, typed("-8", "7", "0"), "96,240,0"},
        {9, typed("0", "0", "255"), "96,136,255"},
        {10, typed("3"), "112,0,3"},
        {11, typed("200"), "112,1,200"},
        {12, typed("-5"), "112,2,123"},
        {12, typed("-128"), "112,2,0"},
        {12, typed("127"), "112,2,255"},
        {13, typed("33"), "112,3,33"},
        {16, typed("159"), "112,6,159"},
        {17, typed("63"), "112,7,63"},
        {20, typed("5", "", "", true, true), "112,10,197"},
        {20, typed("5"), "112,10,5"},
        {21, typed("0", "", "", true, false), "112,11,64"},
        {22, typed("1", "", "", false, true), "112,12,129"},
        {23, typed("7"), "112,13,7"},
        {24, typed("3"), "112,14,3"},
    };
    for (const PackCase& c : cases)
        EXPECT_EQ(describe(packParameters(c.index, c.entry)), c.expected) << "index " << c.index;
}

TEST(PackParameters, ReadsTheLeadingNumberRoundedHalfToEven) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12abc", "16,12,0"}, {"2.5", "16,2,0"},    {"3.5", "16,4,0"}, {" 1 2", "16,12,0"},
        {"abc", "16,0,0"},    {"0.4999", "16,0,0"}, {"+7", "16,7,0"},  {"254.5", "16,254,0"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(describe(packParameters(1, typed(text, "0"))), expected) << text;
}

TEST(PackParameters, CopyFlagsAreIgnoredOutsideTheCopyMoveFunctions) {
    EXPECT_EQ(describe(packParameters(13, typed("5", "", "", true, true))), "112,3,5");
    EXPECT_EQ(describe(packParameters(1, typed("5", "6", "", true, true))), "16,5,6");
}

TEST(PackParameters, FunctionsWithoutParametersBuildNoCode) {
    for (int index : {25, 26, 27, -1, 255})
        EXPECT_EQ(describe(packParameters(index, typed("5"))), "no code") << index;
}

TEST(PackParameters, RejectsEveryValueThatDoesNotFitItsByte) {
    const std::vector<PackCase> cases = {
        {9, typed("8", "0", "0"), "message: X Offset out of range (-8 to 7)"},
        {9, typed("-9", "0", "0"), "message: X Offset out of range (-8 to 7)"},
        {9, typed("9", "9", "0"), "message: X Offset out of range (-8 to 7)"},
        {9, typed("0", "8", "0"), "message: Y Offset out of range (-8 to 7)"},
        {9, typed("0", "-9", "0"), "message: Y Offset out of range (-8 to 7)"},
        {9, typed("0", "0", "256"), "message: Icon Picture out of range (0 to 255)"},
        {12, typed("128"), "message: Parameter 1 out of range -128 to 127"},
        {12, typed("-129"), "message: Parameter 1 out of range -128 to 127"},
        {1, typed("256", "0"), "message: Destination X out of range (0 to 255)"},
        {1, typed("-1", "0"), "message: Destination X out of range (0 to 255)"},
        {3, typed("0", "256"), "message: Destination Y out of range (0 to 255)"},
        {2, typed("128", "0"), "message: X Offset out of range (-128 to 127)"},
        {2, typed("0", "-129"), "message: Y Offset out of range (-128 to 127)"},
        {4, typed("300", "0"), "message: Source X out of range (0 to 255)"},
        {7, typed("0", "-1"), "message: Source Y out of range (0 to 255)"},
        {8, typed("0", "1"), "message: Width out of range (1 to 256)"},
        {8, typed("257", "1"), "message: Width out of range (1 to 256)"},
        {8, typed("1", "0"), "message: Height out of range (1 to 256)"},
        {10, typed("256"), "message: Number of uses out of range (0 to 255)"},
        {11, typed("-1"), "message: Message Index out of range (0 to 255)"},
        {14, typed("256"), "message: Icon Picture out of range (0 to 255)"},
        {17, typed("64"), "message: Distance out of range (0 to 63)"},
        {22, typed("-1"), "message: Distance out of range (0 to 63)"},
        {23, typed("256"), "message: Map number out of range (0 to 255)"},
        {24, typed("256"), "message: Sprite template number out of range (0 to 255)"},
    };
    for (const PackCase& c : cases)
        EXPECT_EQ(describe(packParameters(c.index, c.entry)), c.expected)
            << "index " << c.index << " " << c.entry.texts[0] << "/" << c.entry.texts[1];
}

TEST(PackParameters, ValuesBeyondSixteenBitsAreOutOfRangeForTheirField) {
    const std::vector<PackCase> cases = {
        {1, typed("32768", "0"), "message: Destination X out of range (0 to 255)"},
        {1, typed("0", "-32769"), "message: Destination Y out of range (0 to 255)"},
        {12, typed("1e9"), "message: Parameter 1 out of range -128 to 127"},
        {9, typed("1e999", "0", "0"), "message: X Offset out of range (-8 to 7)"},
        {8, typed("-32768.6", "1"), "message: Width out of range (1 to 256)"},
        // The values that do fit 16 bits still get their field's own range.
        {2, typed("32767", "0"), "message: X Offset out of range (-128 to 127)"},
        {12, typed("-32768"), "message: Parameter 1 out of range -128 to 127"},
    };
    for (const PackCase& c : cases)
        EXPECT_EQ(describe(packParameters(c.index, c.entry)), c.expected) << c.entry.texts[0];
}

TEST(ParameterLayout, GivesTheRowsAndChecksOfEachFunction) {
    struct LayoutCase {
        int index;
        std::vector<std::string_view> captions;
        bool checks;
    };
    const std::vector<LayoutCase> cases = {
        {0, {"Parameter 1:"}, false},
        {1, {"Destination X", "Destination Y"}, false},
        {2, {"X Offset (-128 to 127)", "Y Offset (-128 to 127)"}, false},
        {3, {"Destination X", "Destination Y"}, false},
        {4, {"Source X", "Source Y"}, false},
        {7, {"Source X", "Source Y"}, false},
        {8, {"Width", "Height"}, false},
        {9, {"Icon X Offset", "Icon Y Offset", "Icon Picture"}, false},
        {10, {"Number of uses"}, false},
        {11, {"Message Index"}, false},
        {12, {"Change in life points"}, false},
        {13, {"Icon Picture"}, false},
        {16, {"Icon Picture"}, false},
        {17, {"Distance (0 to 63)"}, true},
        {22, {"Distance (0 to 63)"}, true},
        {23, {"Map number"}, false},
        {24, {"Sprite template number"}, false},
        {25, {"Parameter 1:"}, false},
        {26, {"Parameter 1:"}, false},
        {200, {"Parameter 1:"}, false},
    };
    for (const LayoutCase& c : cases) {
        const ParameterLayout layout = parameterLayout(c.index);
        std::vector<std::string_view> captions;
        for (const ParameterField& field : layout.fields)
            captions.push_back(field.caption);
        EXPECT_EQ(captions, c.captions) << "index " << c.index;
        EXPECT_EQ(layout.copyChecks, c.checks) << "index " << c.index;
    }
}

TEST(ParameterLayout, EveryAcceptedValueFitsItsByte) {
    // The packing stores value - lowest; a range wider than a byte would wrap silently.
    for (int index = 1; index <= 24; ++index)
        for (const ParameterField& field : parameterLayout(index).fields) {
            EXPECT_GE(field.highest, field.lowest) << index;
            EXPECT_LE(field.highest - field.lowest, 255) << index;
            EXPECT_FALSE(field.rangeMessage.empty()) << index;
        }
}
