/*
 * Builds JSON values of each kind, finds object members by key, compares values and words their
 * types for messages. The factories wrap their argument in the variant, whose alternatives must
 * stay in the order of Type because type() casts the variant's index.
 */
#include "document/json/jsonvalue.h"

namespace qxm::json {

JsonValue JsonValue::boolean(bool value) {
    return JsonValue(Storage(value));
}

JsonValue JsonValue::number(Number value) {
    return JsonValue(Storage(std::move(value)));
}

JsonValue JsonValue::integer(std::int64_t value) {
    // Text and integer are both filled in, so the value can be written out and compared like a
    // parsed one.
    return number(Number{std::to_string(value), value});
}

JsonValue JsonValue::string(std::string utf8) {
    return JsonValue(Storage(std::move(utf8)));
}

JsonValue JsonValue::array(Array items) {
    return JsonValue(Storage(std::move(items)));
}

JsonValue JsonValue::object(Object members) {
    return JsonValue(Storage(std::move(members)));
}

const JsonValue* JsonValue::find(std::string_view key) const {
    if (type() != Type::Object)
        return nullptr;
    // A linear search in written order; the pointer returned leads into this object and lasts only
    // as long as that member stays in place.
    for (const auto& member : asObject())
        if (member.key == key)
            return &member.value;
    return nullptr;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.type() != b.type())
        return false;
    // So -0 equals 0 through the integer, while numbers without one, such as 1.5, are compared by
    // their text.
    if (a.type() == JsonValue::Type::Number) // the same number however it was written
        return a.asNumber().integer ? a.asNumber().integer == b.asNumber().integer
                                    : a.asNumber().text == b.asNumber().text;
    return a.value_ == b.value_;
}

std::string_view typeName(JsonValue::Type type) {
    switch (type) {
    case JsonValue::Type::Null:
        return "null";
    case JsonValue::Type::Boolean:
        return "a boolean";
    case JsonValue::Type::Number:
        return "a number";
    case JsonValue::Type::String:
        return "a string";
    case JsonValue::Type::Array:
        return "an array";
    case JsonValue::Type::Object:
        return "an object";
    }
    return "a value";
}

} // namespace qxm::json
