#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx {

// The map's 8-bit character set: Windows-1252, with its five unassigned bytes (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) mapped to the C1 controls of the same value, so that every
// byte value has exactly one character and every character of the set one byte.
char32_t charFromByte(unsigned char byte);
std::optional<unsigned char> byteFromChar(char32_t ch);

// Whole texts: 8-bit bytes to UTF-8 and back. Back fails on a character outside the
// set or on malformed UTF-8.
std::string bytesToUtf8(std::string_view bytes);
std::optional<std::string> utf8ToBytes(std::string_view utf8);

} // namespace qx
