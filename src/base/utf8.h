#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx {

// Appends the UTF-8 form of a Unicode scalar value.
void appendUtf8(std::string& out, char32_t c);

// Decodes the character that starts at `pos` and moves `pos` past it. Refuses what
// strict UTF-8 refuses: stray continuation bytes, overlong forms, surrogates and values
// above U+10FFFF, so that every text read is well-formed.
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos);

} // namespace qx
