#pragma once

#include "document/json/jsonvalue.h"

#include <string>
#include <string_view>

namespace qxm::json {

// Appends `utf8` as a JSON string. Besides the quote and the backslash, every control
// character (U+0000..U+001F, U+007F..U+009F) is written as \uXXXX, so that a text never
// carries an invisible or line-breaking character into a diff.
void appendQuoted(std::string& out, std::string_view utf8);
std::string quoted(std::string_view utf8);

// Appends `value` on one line: ", " between items, ": " after keys.
void appendCompact(std::string& out, const JsonValue& value);

} // namespace qxm::json
