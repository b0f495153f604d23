/*
 * Turns a map document into indented JSON by appending to one string that the helpers pass along
 * by reference. documentToJson fixes the order of the members: width, height, rows, messages, the
 * two sprite lists, then the robot. The row, message and sprite sections end with their own comma
 * and newline, while the robot section ends without a comma because it closes the object. Moving a
 * section, or adding one after the robot, must keep that arrangement or the result is no longer
 * valid JSON.
 */
#include "base/charset.h"
#include "document/json/documentjson.h"
#include "document/json/documentjsonkeys.h"
#include "document/json/jsonwriter.h"

#include <charconv>
#include <span>

namespace qxm {

namespace {

using json::appendQuoted;

void appendNumber(std::string& out, long long value) {
    // The longest 64-bit value takes 20 characters with its sign, so to_chars has room to spare.
    // It writes no terminator, hence the length taken from result.ptr.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// The indent is also used as a separator: appendSprite passes ", " to keep its members on one
// line.
void appendKey(std::string& out, std::string_view indent, std::string_view key) {
    out += indent;
    appendQuoted(out, key);
    out += ": ";
}

// A block is a flat array of five numbers told apart by position alone, so icon 7 with the rest
// zero gives [7, 0, 0, 0, 0].
void appendBlock(std::string& out, const qx::Block& b) {
    out.push_back('[');
    appendNumber(out, b.icon);
    for (const int v : {b.AttributeByte, b.FunctionByte, b.Param1, b.Param2}) {
        out += ", ";
        appendNumber(out, v);
    }
    out.push_back(']');
}

void appendRows(std::string& out, const qx::MapDocument& doc) {
    appendKey(out, "  ", keys::Rows);
    out += "[\n";
    // Rows are the outer array, so a block is addressed as [y][x], the reverse of the argument
    // order of block(x, y).
    for (int y = 0; y < doc.MapHeight; ++y) {
        out += "    [";
        for (int x = 0; x < doc.MapWidth; ++x) {
            if (x > 0)
                out += ", ";
            appendBlock(out, doc.block(x, y));
        }
        out += y + 1 < doc.MapHeight ? "],\n" : "]\n";
    }
    out += "  ],\n";
}

void appendMessages(std::string& out, const qx::MapDocument& doc) {
    appendKey(out, "  ", keys::Messages);
    out += "[\n";
    for (int i = 0; i < qx::MessageCount; ++i) {
        out += "    ";
        // Converted before quoting, because appendQuoted copies non-ASCII bytes without checking
        // them.
        appendQuoted(out, qx::bytesToUtf8(doc.MessageTable[i]));
        out += i + 1 < qx::MessageCount ? ",\n" : "\n";
    }
    out += "  ],\n";
}

void appendSprite(std::string& out, const qx::SpriteRecord& r, std::span<const qx::PathNode> path) {
    out += "{";
    appendKey(out, "", keys::Kind);
    appendNumber(out, r.Kind);
    appendKey(out, ", ", keys::X);
    appendNumber(out, r.X);
    appendKey(out, ", ", keys::Y);
    appendNumber(out, r.Y);
    appendKey(out, ", ", keys::Nodes);
    // A sprite without node storage gets null, which stays distinct from the [] of one whose path
    // is empty. The lower bound is left out as well.
    if (!r.hasNodeStorage) {
        out += "null}";
        return;
    }
    out.push_back('[');
    for (std::size_t i = 0; i < path.size(); ++i) {
        out += i > 0 ? ", [" : "[";
        appendNumber(out, path[i].X);
        out += ", ";
        appendNumber(out, path[i].Y);
        out.push_back(']');
    }
    out.push_back(']');
    // Written only when it is not zero, so a missing member stands for 0.
    if (r.nodeLowerBound != 0) {
        appendKey(out, ", ", keys::Lower);
        appendNumber(out, r.nodeLowerBound);
    }
    out.push_back('}');
}

void appendSprites(std::string& out, std::string_view key, const qx::SpriteList& list) {
    appendKey(out, "  ", key);
    if (list.empty()) {
        out += "[],\n";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        out += "    ";
        appendSprite(out, list[i], list.nodes(i));
        out += i + 1 < list.size() ? ",\n" : "\n";
    }
    out += "  ],\n";
}

void appendRobot(std::string& out, const qx::RobotStats& robot) {
    appendKey(out, "  ", keys::Robot);
    out += "{\n";
    for (int i = 0; i < qx::RobotStats::FieldCount; ++i) {
        appendKey(out, "    ", qx::RobotStats::FieldNames[i]);
        appendNumber(out, robot.fields[i]);
        out += i + 1 < qx::RobotStats::FieldCount ? ",\n" : "\n";
    }
    out += "  }\n";
}

} // namespace

std::string documentToJson(const qx::MapDocument& doc) {
    std::string out;
    // Only a starting capacity: 1000 blocks reserve 64 + 24000 + 8192 = 32256 bytes, and longer
    // text still grows the string.
    out.reserve(64 + doc.blocks.size() * 24 + 8 * 1024);
    out += "{\n";
    appendKey(out, "  ", keys::Width);
    appendNumber(out, doc.MapWidth);
    out += ",\n";
    appendKey(out, "  ", keys::Height);
    appendNumber(out, doc.MapHeight);
    out += ",\n";
    appendRows(out, doc);
    appendMessages(out, doc);
    appendSprites(out, keys::Templates, doc.SpriteTemplates);
    appendSprites(out, keys::Active, doc.ActiveSprites);
    appendRobot(out, doc.RobotStats);
    out += "}\n";
    return out;
}

} // namespace qxm
