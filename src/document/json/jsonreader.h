#pragma once

#include "base/expected.h"
#include "document/json/jsonvalue.h"

#include <string_view>

namespace qxm::json {

// The deepest nesting of arrays and objects that parseJson accepts; it keeps the
// recursive reader's stack small whatever the input.
constexpr int MaxJsonDepth = 256;

// Parses one JSON text (RFC 8259: no comments, no trailing commas; a leading UTF-8 byte
// order mark is skipped). Failures read "line L, column C: what is wrong". Duplicate keys
// in an object are refused, since one of them would be silently lost.
qx::Expected<JsonValue> parseJson(std::string_view text);

} // namespace qxm::json
