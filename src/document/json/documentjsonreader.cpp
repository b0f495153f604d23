/*
 * Builds a map document from a parsed JSON tree and stops at the first failure. Each value passes
 * through small checks of type, then length or range, before it is narrowed to the width of its
 * field, so the casts lose nothing. A JsonPath goes down with the values, which lets a failure
 * name its place. The steps that fill the document return nullopt for success, while the helpers
 * that fetch a value return an Expected. The document is filled in a local and handed out once all
 * steps have succeeded.
 */
#include "base/charset.h"
#include "base/utf8.h"
#include "document/json/documentjson.h"
#include "document/json/documentjsonkeys.h"
#include "document/json/jsonpath.h"
#include "document/json/jsonreader.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace qxm {

namespace {

using json::JsonPath;
using json::JsonValue;
using qx::Expected;
using qx::Failure;

constexpr std::int64_t MaxListLength = 32767; // record and node counts are i16 in the file

// Both ends are included.
struct Range {
    std::int64_t low;
    std::int64_t high;
};
constexpr Range U8{0, 255};
// A map has at least one row and one column, and each side has to fit the byte that resizeLayers
// takes.
constexpr Range MapSide{1, 255};
constexpr Range I16{std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max()};
constexpr Range I32{std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max()};

// The path of the root value, from which the paths of the members are made.
const JsonPath TopLevel;

// The root has no path worth printing, so words stand in for it.
Failure at(const JsonPath& path, const std::string& what) {
    return Failure{(path.isTop() ? std::string("the top level") : path.text()) + ": " + what};
}

Failure wrongType(const JsonValue& v, const JsonPath& path, std::string_view expected) {
    return at(path, "expected " + std::string(expected) + ", found " +
                        std::string(json::typeName(v.type())));
}

// The pointer leads into the JSON tree, so it can be used for as long as the tree lives.
Expected<const JsonValue::Array*> arrayAt(const JsonValue& v, const JsonPath& path) {
    if (v.type() != JsonValue::Type::Array)
        return wrongType(v, path, "an array");
    return &v.asArray();
}

// `what` is put straight after the actual count, so it has to start with a blank: " rows, but the
// height is 5" becomes "4 rows, but the height is 5".
Expected<const JsonValue::Array*> arrayOfLength(const JsonValue& v, const JsonPath& path,
                                                std::size_t length, std::string_view what) {
    auto items = arrayAt(v, path);
    // A value of the wrong type skips the length test, and its failure is returned as it came.
    if (items && (*items)->size() != length)
        return at(path, std::to_string((*items)->size()) + std::string(what));
    return items;
}

// Tells apart two kinds of bad number: for a range of 0 to 255, 1.5 is "expected a whole number"
// and 300 is "outside 0..255".
Expected<std::int64_t> integerAt(const JsonValue& v, const JsonPath& path, Range range) {
    if (v.type() != JsonValue::Type::Number)
        return wrongType(v, path, "a whole number");
    const auto& n = v.asNumber();
    if (n.integer && *n.integer >= range.low && *n.integer <= range.high)
        return *n.integer;
    // The spelling decides the message. A number written without point or exponent that has no
    // integer value falls through to the range message, which quotes its own text.
    const bool whole = n.text.find_first_of(".eE") == std::string::npos;
    if (!whole)
        return at(path, "expected a whole number, found " + n.text);
    if (!n.integer || *n.integer < range.low || *n.integer > range.high)
        return at(path, n.text + " is outside " + std::to_string(range.low) + ".." +
                            std::to_string(range.high));
    return *n.integer;
}

// An object whose keys are all among `allowed`.
std::optional<Failure> checkObject(const JsonValue& v, const JsonPath& path,
                                   std::span<const std::string_view> allowed) {
    if (v.type() != JsonValue::Type::Object)
        return wrongType(v, path, "an object");
    // Only surplus keys are found here. Missing ones are left to `required`, which is what allows
    // "lower" to be optional.
    for (const auto& m : v.asObject()) {
        bool known = false;
        for (auto key : allowed)
            known = known || m.key == key;
        if (!known)
            return at(path.member(m.key), "unknown key");
    }
    return std::nullopt;
}

// A key whose value is null counts as present, which "nodes" relies on.
Expected<const JsonValue*> required(const JsonValue& object, const JsonPath& path,
                                    std::string_view key) {
    if (const JsonValue* v = object.find(key))
        return v;
    return at(path.member(key), "missing");
}

Expected<std::int64_t> integerMember(const JsonValue& object, const JsonPath& path,
                                     std::string_view key, Range range) {
    auto v = required(object, path, key);
    // The error is wrapped anew because the two Expected types hold different values.
    if (!v)
        return Failure{v.error()};
    return integerAt(**v, path.member(key), range);
}

// --- blocks ---

std::optional<Failure> readBlock(const JsonValue& v, const JsonPath& path, qx::Block& block) {
    auto values = arrayOfLength(
        v, path, 5, " values; a block has 5: icon, attribute, function, param1, param2");
    if (!values)
        return Failure{values.error()};
    // The order must match the five values of a block in the JSON form, as position alone says
    // which field a number is for.
    std::uint8_t* fields[] = {&block.icon, &block.AttributeByte, &block.FunctionByte, &block.Param1,
                              &block.Param2};
    for (std::size_t i = 0; i < 5; ++i) {
        auto n = integerAt((**values)[i], path.element(i), U8);
        if (!n)
            return Failure{n.error()};
        *fields[i] = static_cast<std::uint8_t>(*n);
    }
    return std::nullopt;
}

// The sides come first because they size the layers and give the lengths that the rows are checked
// against.
std::optional<Failure> readRows(const JsonValue& root, qx::MapDocument& doc) {
    auto width = integerMember(root, TopLevel, keys::Width, MapSide);
    if (!width)
        return Failure{width.error()};
    auto height = integerMember(root, TopLevel, keys::Height, MapSide);
    if (!height)
        return Failure{height.error()};
    // This has to precede the loop below, which hands out references to blocks inside the layers.
    doc.resizeLayers(static_cast<std::uint8_t>(*width), static_cast<std::uint8_t>(*height));

    const JsonPath path = TopLevel.member(keys::Rows);
    auto rowsValue = required(root, TopLevel, keys::Rows);
    if (!rowsValue)
        return Failure{rowsValue.error()};
    auto rows = arrayOfLength(**rowsValue, path, doc.MapHeight,
                              " rows, but the height is " + std::to_string(doc.MapHeight));
    if (!rows)
        return Failure{rows.error()};
    for (int y = 0; y < doc.MapHeight; ++y) {
        const JsonPath rowPath = path.element(y);
        auto row = arrayOfLength((**rows)[y], rowPath, doc.MapWidth,
                                 " blocks, but the width is " + std::to_string(doc.MapWidth));
        if (!row)
            return Failure{row.error()};
        // readBlock writes directly into the document. A failure halfway leaves some blocks
        // filled, which does no harm as the caller then drops the document.
        for (int x = 0; x < doc.MapWidth; ++x)
            if (auto failure = readBlock((**row)[x], rowPath.element(x), doc.block(x, y)))
                return failure;
    }
    return std::nullopt;
}

// --- messages ---

// The first character of a text that the map's character set lacks, as "U+263A".
std::string firstForeignCharacter(std::string_view utf8) {
    // nextUtf8 moves `pos` past the character it reads, which drives the loop.
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto c = qx::nextUtf8(utf8, pos);
        // Text that cannot be decoded ends the search, and the general wording at the end is used.
        if (!c)
            break;
        if (!qx::byteFromChar(*c)) {
            // Room for "U+", eight hex digits and the closing zero, the most a 32-bit value can
            // need.
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(*c));
            return name;
        }
    }
    return "a character";
}

std::optional<Failure> readMessages(const JsonValue& root, qx::MapDocument& doc) {
    const JsonPath path = TopLevel.member(keys::Messages);
    auto value = required(root, TopLevel, keys::Messages);
    if (!value)
        return Failure{value.error()};
    auto texts = arrayOfLength(**value, path, qx::MessageCount, " texts; a map has exactly 256");
    if (!texts)
        return Failure{texts.error()};
    for (int i = 0; i < qx::MessageCount; ++i) {
        const JsonValue& text = (**texts)[i];
        const JsonPath textPath = path.element(i);
        if (text.type() != JsonValue::Type::String)
            return wrongType(text, textPath, "a string");
        // The conversion fails as a whole, so the text is searched a second time to name the
        // culprit, and just in that case.
        auto bytes = qx::utf8ToBytes(text.asString());
        if (!bytes)
            return at(textPath, firstForeignCharacter(text.asString()) +
                                    " is not in the map's 8-bit character set");
        // The limit applies to the converted bytes, one per character, not to the UTF-8 text,
        // where a character may take several.
        if (bytes->size() > static_cast<std::size_t>(qx::MaxMessageLength))
            return at(textPath,
                      std::to_string(bytes->size()) + " characters; a message holds at most 32767");
        doc.MessageTable.set(i, *bytes);
    }
    return std::nullopt;
}

// --- sprites ---

std::optional<Failure> readNodes(const JsonValue& v, const JsonPath& path, qx::SpriteRecord& r,
                                 std::vector<qx::PathNode>& out) {
    auto nodes = arrayAt(v, path);
    if (!nodes)
        return Failure{nodes.error()};
    // Checked before the resize below, so an overlong list costs no memory for nodes.
    if (static_cast<std::int64_t>((*nodes)->size()) > MaxListLength)
        return at(path, std::to_string((*nodes)->size()) + " nodes; a path holds at most 32767");
    // Set even when the list is empty: [] means storage with no nodes, whereas null does not reach
    // this function and leaves the flag unset.
    r.hasNodeStorage = true;
    out.resize((*nodes)->size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const JsonPath nodePath = path.element(i);
        auto pair = arrayOfLength((**nodes)[i], nodePath, 2, " values; a node is [x, y]");
        if (!pair)
            return Failure{pair.error()};
        auto x = integerAt((**pair)[0], nodePath.element(0), I16);
        if (!x)
            return Failure{x.error()};
        auto y = integerAt((**pair)[1], nodePath.element(1), I16);
        if (!y)
            return Failure{y.error()};
        out[i] = qx::PathNode{static_cast<std::int16_t>(*x), static_cast<std::int16_t>(*y)};
    }
    return std::nullopt;
}

// Reads one record into locals and appends it at the end, so a sprite that fails leaves the list
// as it was. Nodes are read before "lower", whose check depends on hasNodeStorage.
std::optional<Failure> readSprite(const JsonValue& v, const JsonPath& path, qx::SpriteList& list) {
    qx::SpriteRecord r;
    std::vector<qx::PathNode> nodes;
    if (auto failure = checkObject(v, path, keys::Sprite))
        return failure;
    auto kind = integerMember(v, path, keys::Kind, U8);
    if (!kind)
        return Failure{kind.error()};
    auto x = integerMember(v, path, keys::X, I16);
    if (!x)
        return Failure{x.error()};
    auto y = integerMember(v, path, keys::Y, I16);
    if (!y)
        return Failure{y.error()};
    r.Kind = static_cast<std::uint8_t>(*kind);
    r.X = static_cast<std::int16_t>(*x);
    r.Y = static_cast<std::int16_t>(*y);

    // The key has to be there even for a sprite without a path, which says so with null.
    auto nodesValue = required(v, path, keys::Nodes);
    if (!nodesValue)
        return Failure{nodesValue.error()};
    if (!(*nodesValue)->isNull())
        if (auto failure = readNodes(**nodesValue, path.member(keys::Nodes), r, nodes))
            return failure;
    // Without this key the record keeps its default lower bound.
    if (v.find(keys::Lower)) {
        // A list without storage has no bounds; its lower index would be lost.
        if (!r.hasNodeStorage)
            return at(path.member(keys::Lower), "given, but \"nodes\" is null");
        auto lower = integerMember(v, path, keys::Lower, I32);
        if (!lower)
            return Failure{lower.error()};
        r.nodeLowerBound = static_cast<std::int32_t>(*lower);
    }
    // Record and nodes go in together, in the order of the JSON array, so positions in the array
    // become positions in the list.
    list.append(r, nodes);
    return std::nullopt;
}

// Serves both sprite lists; `key` picks the member and also appears in the path of a failure.
std::optional<Failure> readSprites(const JsonValue& root, std::string_view key,
                                   qx::SpriteList& list) {
    const JsonPath path = TopLevel.member(key);
    auto value = required(root, TopLevel, key);
    if (!value)
        return Failure{value.error()};
    auto records = arrayAt(**value, path);
    if (!records)
        return Failure{records.error()};
    if (static_cast<std::int64_t>((*records)->size()) > MaxListLength)
        return at(path,
                  std::to_string((*records)->size()) + " records; a list holds at most 32767");
    // Appending starts from an empty list, so the result holds the records of the array alone.
    list.clear();
    for (std::size_t i = 0; i < (*records)->size(); ++i)
        if (auto failure = readSprite((**records)[i], path.element(i), list))
            return failure;
    return std::nullopt;
}

// --- robot ---

std::optional<Failure> readRobot(const JsonValue& root, qx::RobotStats& robot) {
    const JsonPath path = TopLevel.member(keys::Robot);
    auto value = required(root, TopLevel, keys::Robot);
    if (!value)
        return Failure{value.error()};
    // Together with the loop below this demands exactly the fields in FieldNames: a surplus key
    // fails here, a missing one in integerMember.
    if (auto failure = checkObject(**value, path, qx::RobotStats::FieldNames))
        return failure;
    // The position in FieldNames is the position in `fields`, so the order of the keys in the JSON
    // text does not matter.
    for (int i = 0; i < qx::RobotStats::FieldCount; ++i) {
        auto n = integerMember(**value, path, qx::RobotStats::FieldNames[i], I16);
        if (!n)
            return Failure{n.error()};
        robot.fields[i] = static_cast<std::int16_t>(*n);
    }
    return std::nullopt;
}

} // namespace

// The root is checked first, because the steps after it look up members and need an object. Their
// order decides which failure is reported when there are several: a bad row hides a bad message.
Expected<qx::MapDocument> documentFromJson(const JsonValue& root) {
    if (auto failure = checkObject(root, TopLevel, keys::Document))
        return *failure;
    qx::MapDocument doc;
    if (auto failure = readRows(root, doc))
        return *failure;
    if (auto failure = readMessages(root, doc))
        return *failure;
    if (auto failure = readSprites(root, keys::Templates, doc.SpriteTemplates))
        return *failure;
    if (auto failure = readSprites(root, keys::Active, doc.ActiveSprites))
        return *failure;
    if (auto failure = readRobot(root, doc.RobotStats))
        return *failure;
    return doc;
}

// The tree stays in `root` until the reading is done, as the pointers handed around by the helpers
// lead into it.
Expected<qx::MapDocument> documentFromJsonText(std::string_view text) {
    auto root = json::parseJson(text);
    if (!root)
        return Failure{root.error()};
    return documentFromJson(*root);
}

} // namespace qxm
