#include "base/charset.h"

#include <gtest/gtest.h>
#include <set>

using namespace qx;

TEST(Charset, EveryByteHasOneCharacterAndBack) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = charFromByte(static_cast<unsigned char>(b));
        EXPECT_TRUE(seen.insert(c).second) << b;
        EXPECT_EQ(byteFromChar(c), b);
    }
    EXPECT_EQ(charFromByte(0x80), U'\u20AC');
    EXPECT_EQ(charFromByte(0x81), U'\u0081');
    EXPECT_EQ(charFromByte(0xE9), U'\u00E9');
    EXPECT_EQ(byteFromChar(U'\u0100'), std::nullopt);
    EXPECT_EQ(byteFromChar(U'\u0080'), std::nullopt);
}

TEST(Charset, Utf8RoundTripOfAllBytes) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToBytes(bytesToUtf8(all)), all);
    EXPECT_EQ(bytesToUtf8("caf\xE9"), "caf\xC3\xA9");
}

TEST(Charset, RejectsMalformedOrForeignText) {
    EXPECT_EQ(utf8ToBytes("\xC3"), std::nullopt);
    EXPECT_EQ(utf8ToBytes("\xFF"), std::nullopt);
    EXPECT_EQ(utf8ToBytes("\xE4\xB8\xAD"), std::nullopt); // a CJK character
}
