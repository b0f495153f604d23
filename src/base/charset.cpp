/*
 * Converts between bytes and characters through one 32-entry table, indexed by byte one way and
 * searched by character the other; the whole-text functions apply this one character at a time.
 */
#include "base/charset.h"

#include "base/utf8.h"

#include <array>

namespace qx {

namespace {

// 0x80..0x9F of Windows-1252; the unassigned ones keep their own value.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char32_t charFromByte(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> byteFromChar(char32_t ch) {
    // U+0080..U+009F must go to the search: U+0081 stands at index 1 and gives 0x81, but U+0080 is
    // not in the table and gives nothing.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string bytesToUtf8(std::string_view bytes) {
    std::string out;
    // Only a starting size: a byte from 0x80 up becomes two or three bytes of UTF-8.
    out.reserve(bytes.size());
    for (char b : bytes)
        appendUtf8(out, charFromByte(static_cast<unsigned char>(b)));
    return out;
}

std::optional<std::string> utf8ToBytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Nothing else here advances `pos`, so the loop ends only because this call does.
        const auto c = nextUtf8(utf8, pos);
        if (!c)
            return std::nullopt;
        const auto byte = byteFromChar(*c);
        if (!byte)
            return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

} // namespace qx
