/*
 * Writes JSON values as text on a single line, appending to a string the caller owns.
 * appendCompact walks a value recursively and hands strings and object keys to appendQuoted, which
 * adds the quotes and escapes. Callers with text of their own can use appendQuoted directly, or
 * quoted for a separate string.
 */
#include "document/json/jsonwriter.h"

namespace qxm::json {

namespace {

void appendEscape(std::string& out, unsigned code) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    out += "\\u00";
    out.push_back(Digits[(code >> 4) & 15]);
    out.push_back(Digits[code & 15]);
}

} // namespace

void appendQuoted(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            appendEscape(out, c);
        } else if (c == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // U+0080..U+009F, the C1 controls, are 0xC2 followed by their own low byte.
            appendEscape(out, static_cast<unsigned char>(utf8[++i]));
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
}

std::string quoted(std::string_view utf8) {
    std::string out;
    appendQuoted(out, utf8);
    return out;
}

void appendCompact(std::string& out, const JsonValue& value) {
    switch (value.type()) {
    case JsonValue::Type::Null:
        out += "null";
        break;
    case JsonValue::Type::Boolean:
        out += value.asBoolean() ? "true" : "false";
        break;
    case JsonValue::Type::Number:
        // The stored text is used, not the integer, so numbers beyond 64 bits and fractions keep
        // their digits.
        out += value.asNumber().text;
        break;
    case JsonValue::Type::String:
        appendQuoted(out, value.asString());
        break;
    case JsonValue::Type::Array: {
        out.push_back('[');
        // Empty before the first item and ", " afterwards, so an empty array gives [] and no comma
        // trails.
        const char* separator = "";
        for (const auto& item : value.asArray()) {
            out += separator;
            appendCompact(out, item);
            separator = ", ";
        }
        out.push_back(']');
        break;
    }
    case JsonValue::Type::Object: {
        out.push_back('{');
        const char* separator = "";
        for (const auto& member : value.asObject()) {
            out += separator;
            appendQuoted(out, member.key);
            out += ": ";
            appendCompact(out, member.value);
            separator = ", ";
        }
        out.push_back('}');
        break;
    }
    }
}

} // namespace qxm::json
