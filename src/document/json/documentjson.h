#pragma once

#include "base/expected.h"
#include "document/json/jsonvalue.h"
#include "document/mapdocument.h"

#include <string>
#include <string_view>

namespace qxm {

// The JSON form of a map document, which `qxm dump` writes and `qxm build` reads:
//
//   {"width": W, "height": H,
//    "rows": [[[icon, attribute, function, param1, param2], ...], ...],
//    "messages": [256 texts], "templates": [SPRITE, ...], "active": [SPRITE, ...],
//    "robot": {"X": n, ... the 23 fields in file order}}
//
// SPRITE is {"kind": k, "x": X, "y": Y, "nodes": null | [[X, Y], ...]}, with "lower": L
// after the nodes when a stored node list's lower index is not 0. Texts are the
// messages' 8-bit characters as Unicode. docs/qxm.md describes the form in full.

// Pretty-printed: one map row, one message, one sprite and one robot field per line, so
// that a change of one of them is a one-line diff.
std::string documentToJson(const qx::MapDocument& doc);

// The document a JSON value describes. Every key must be present, with the right type
// and within its field's range; unknown keys are refused so that a misspelt one is not
// silently dropped. Failures name the JSON path: "rows[3][7][1]: 300 is outside 0..255".
qx::Expected<qx::MapDocument> documentFromJson(const json::JsonValue& root);

// Parses and decodes a JSON text; syntax failures read "line L, column C: ...".
qx::Expected<qx::MapDocument> documentFromJsonText(std::string_view text);

} // namespace qxm
