// The template manager's lines measured from their parts: each width must be the sum of
// the advances of the line's characters, for every kind name, sign and length of number.

#include "document/spritelinewidths.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using qx::SpriteLineWidths;
using qx::SpriteList;
using qx::SpriteRecord;

// Advances that differ for every character, so that a part measured with the wrong
// character, or left out, shows in the sum.
std::array<double, 256> distinctAdvances() {
    std::array<double, 256> advances{};
    for (std::size_t c = 0; c < advances.size(); ++c)
        advances[c] = 3 + static_cast<double>(c % 37) / 8;
    return advances;
}

double sumOf(const std::string& text) {
    const std::array<double, 256> advances = distinctAdvances();
    double width = 0;
    for (const char c : text)
        width += advances[static_cast<unsigned char>(c)];
    return width;
}

SpriteRecord at(int kind, int x, int y) {
    return SpriteRecord{static_cast<std::uint8_t>(kind), static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), false, 0};
}

struct Line {
    int number;
    SpriteRecord record;
    const char* spriteText;
};

const Line Lines[] = {
    {0, at(1, 80, 48), "Blob at 5, 3"},
    {7, at(10, 32, 144), "Plasma at 2, 9"},
    {12, at(12, 4064, 4064), "Speed Deamon R at 254, 254"},
    {345, at(200, -32768, -32768), "Unknown sprite (kind 200) at-2048,-2048"},
    {32766, at(0, -17, 15), "Unknown sprite (kind 0) at-1, 0"},
    {10000, at(3, 32767, -16), "Ground Maker at 2047,-1"},
};

TEST(SpriteLineWidths, EachLineIsTheSumOfItsCharactersAdvances) {
    const SpriteLineWidths widths(distinctAdvances());
    for (const Line& line : Lines) {
        SCOPED_TRACE(line.spriteText);
        EXPECT_NEAR(widths.spriteLine(line.record), sumOf(line.spriteText), 1e-9);
        EXPECT_NEAR(widths.templateLine(line.number, line.record),
                    sumOf(std::to_string(line.number) + ": " + line.spriteText), 1e-9);
    }
}

TEST(SpriteLineWidths, WidestLineOfEachListRoundedUp) {
    const SpriteLineWidths widths(distinctAdvances());
    EXPECT_EQ(widths.widestSpriteLine(SpriteList()), 0);
    EXPECT_EQ(widths.widestTemplateLine(SpriteList()), 0);

    SpriteList list;
    double widestSprite = 0;
    double widestTemplate = 0;
    for (const Line& line : Lines) {
        const int number = static_cast<int>(list.size());
        list.append(line.record);
        widestSprite = std::max(widestSprite, sumOf(line.spriteText));
        widestTemplate =
            std::max(widestTemplate, sumOf(std::to_string(number) + ": " + line.spriteText));
        EXPECT_EQ(widths.widestSpriteLine(list), static_cast<int>(std::ceil(widestSprite)));
        EXPECT_EQ(widths.widestTemplateLine(list), static_cast<int>(std::ceil(widestTemplate)));
    }
}

} // namespace
