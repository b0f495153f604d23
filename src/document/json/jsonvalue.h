#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qxm::json {

// A parsed JSON value. Numbers keep the text they were written with, so that a value
// too large for 64 bits can still be named in a message; objects keep their members in
// the order written.
class JsonValue {
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };

    struct Number {
        std::string text;
        std::optional<std::int64_t> integer; // set for a whole number that fits 64 bits

        friend bool operator==(const Number&, const Number&) = default;
    };
    struct Member;
    using Array = std::vector<JsonValue>;
    using Object = std::vector<Member>;

    // Declared here and defaulted below, once Member is complete: the variant's special
    // members need it, and some compilers instantiate them at the class's end.
    JsonValue(); // null
    ~JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    static JsonValue boolean(bool value);
    static JsonValue number(Number value);
    static JsonValue integer(std::int64_t value);
    static JsonValue string(std::string utf8);
    static JsonValue array(Array items);
    static JsonValue object(Object members);

    // Make this value a number written `text`, an empty array or an empty object, in
    // place: the reader's way of filling arrays without moving each value into them.
    void setNumber(std::string_view text, std::optional<std::int64_t> integer);
    Array& setArray();
    Object& setObject();

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::Null; }

    bool asBoolean() const { return std::get<bool>(value_); }
    const Number& asNumber() const { return std::get<Number>(value_); }
    const std::string& asString() const { return std::get<std::string>(value_); }
    const Array& asArray() const { return std::get<Array>(value_); }
    const Object& asObject() const { return std::get<Object>(value_); }

    // The member named `key` of an object, or null when there is none.
    const JsonValue* find(std::string_view key) const;

    friend bool operator==(const JsonValue&, const JsonValue&);

private:
    using Storage = std::variant<std::monostate, bool, Number, std::string, Array, Object>;
    explicit JsonValue(Storage value);

    Storage value_;
};

struct JsonValue::Member {
    std::string key;
    JsonValue value;

    friend bool operator==(const Member&, const Member&) = default;
};

inline JsonValue::JsonValue() = default;
inline JsonValue::~JsonValue() = default;
inline JsonValue::JsonValue(const JsonValue&) = default;
inline JsonValue::JsonValue(JsonValue&&) noexcept = default;
inline JsonValue& JsonValue::operator=(const JsonValue&) = default;
inline JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
inline JsonValue::JsonValue(Storage value) : value_(std::move(value)) {}
inline void JsonValue::setNumber(std::string_view text, std::optional<std::int64_t> integer) {
    // Filled field by field where it lies: a whole optional handed over in one piece was
    // stored in two and loaded in one, a stall on every number of a large document.
    Number& number = value_.emplace<Number>();
    number.text.assign(text.data(), text.size());
    if (integer)
        number.integer = *integer;
}
inline JsonValue::Array& JsonValue::setArray() {
    return value_.emplace<Array>();
}
inline JsonValue::Object& JsonValue::setObject() {
    return value_.emplace<Object>();
}

// "null", "a boolean", "a number", "a string", "an array" or "an object", for messages.
std::string_view typeName(JsonValue::Type type);

} // namespace qxm::json
