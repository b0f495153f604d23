/*
 * Compares CRC-32 results with fixed values for strings from empty to a full sentence and for 32
 * zero bytes; a helper hands a string's characters over as unsigned bytes.
 */
#include "base/crc32.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

std::uint32_t crcOf(std::string_view text) {
    return qx::crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace

TEST(Crc32, GivesTheStandardValues) {
    EXPECT_EQ(crcOf(""), 0x00000000u);
    EXPECT_EQ(crcOf("a"), 0xE8B7BE43u);
    EXPECT_EQ(crcOf("123456789"), 0xCBF43926u); // the check value of the standard
    EXPECT_EQ(crcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    const std::vector<std::uint8_t> zeros(32, 0);
    EXPECT_EQ(qx::crc32(zeros), 0x190A55ADu);
}
