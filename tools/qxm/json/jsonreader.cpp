#include "json/jsonreader.h"

#include "document/utf8.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <vector>

namespace qxm::json {

namespace {

// Recursive-descent reader. Each routine either produces its value and moves past it,
// or records the first failure and gives up.
class JsonReader {
public:
    explicit JsonReader(std::string_view text)
        : text_(text), arrays_(MaxJsonDepth + 2), objects_(MaxJsonDepth + 2) {}

    qx::Expected<JsonValue> readDocument() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
        skipBlanks();
        auto value = readValue(0);
        if (!value)
            return fail();
        skipBlanks();
        if (pos_ < text_.size())
            return failAt("unexpected text after the end of the JSON value");
        return std::move(*value);
    }

private:
    std::optional<JsonValue> readValue(int depth) {
        if (pos_ >= text_.size())
            return error("unexpected end of the text, expected a value");
        switch (text_[pos_]) {
        case '{':
            return readObject(depth + 1);
        case '[':
            return readArray(depth + 1);
        case '"': {
            auto s = readString();
            if (!s)
                return std::nullopt;
            return JsonValue::string(std::move(*s));
        }
        case 't':
            return readWord("true", JsonValue::boolean(true));
        case 'f':
            return readWord("false", JsonValue::boolean(false));
        case 'n':
            return readWord("null", JsonValue());
        default:
            return readNumber();
        }
    }

    std::optional<JsonValue> readObject(int depth) {
        if (depth > MaxJsonDepth)
            return error("arrays and objects are nested too deeply");
        ++pos_; // '{'
        auto& members = scratch(objects_, depth);
        skipBlanks();
        if (take('}'))
            return JsonValue::object({});
        for (;;) {
            skipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != '"')
                return error("expected a key in double quotes");
            const std::size_t keyAt = pos_;
            auto key = readString();
            if (!key)
                return std::nullopt;
            for (const auto& m : members)
                if (m.key == *key) {
                    pos_ = keyAt;
                    return error("duplicate key \"" + *key + "\"");
                }
            skipBlanks();
            if (!take(':'))
                return error("expected ':' after the key");
            skipBlanks();
            auto value = readValue(depth);
            if (!value)
                return std::nullopt;
            members.push_back({std::move(*key), std::move(*value)});
            skipBlanks();
            if (take('}'))
                return JsonValue::object(takeAll(members));
            if (!take(','))
                return error("expected ',' or '}'");
        }
    }

    std::optional<JsonValue> readArray(int depth) {
        if (depth > MaxJsonDepth)
            return error("arrays and objects are nested too deeply");
        ++pos_; // '['
        auto& items = scratch(arrays_, depth);
        skipBlanks();
        if (take(']'))
            return JsonValue::array({});
        for (;;) {
            skipBlanks();
            auto value = readValue(depth);
            if (!value)
                return std::nullopt;
            items.push_back(std::move(*value));
            skipBlanks();
            if (take(']'))
                return JsonValue::array(takeAll(items));
            if (!take(','))
                return error("expected ',' or ']'");
        }
    }

    std::optional<std::string> readString() {
        ++pos_; // opening quote
        std::string out;
        while (pos_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c < 0x20)
                return error<std::string>("control character in a string; write it as \\u" +
                                          hex4(c));
            if (c == '\\') {
                if (!readEscape(out))
                    return std::nullopt;
                continue;
            }
            const std::size_t at = pos_;
            const auto ch = qx::nextUtf8(text_, pos_);
            if (!ch) {
                pos_ = at;
                return error<std::string>("the text is not valid UTF-8");
            }
            qx::appendUtf8(out, *ch);
        }
        return error<std::string>("unterminated string");
    }

    bool readEscape(std::string& out) {
        ++pos_; // backslash
        if (pos_ >= text_.size()) {
            error("unterminated string");
            return false;
        }
        const char e = text_[pos_++];
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out.push_back(e);
            return true;
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            return readUnicodeEscape(out);
        default:
            --pos_;
            error(std::string("unknown escape \\") + e);
            return false;
        }
    }

    // \uXXXX, with a surrogate pair for characters beyond U+FFFF.
    bool readUnicodeEscape(std::string& out) {
        const std::size_t at = pos_ - 2;
        auto first = readHex4();
        if (!first)
            return false;
        char32_t c = *first;
        if (c >= 0xDC00 && c <= 0xDFFF)
            return badSurrogate(at);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u")
                return badSurrogate(at);
            pos_ += 2;
            auto second = readHex4();
            if (!second)
                return false;
            if (*second < 0xDC00 || *second > 0xDFFF)
                return badSurrogate(at);
            c = 0x10000 + ((c - 0xD800) << 10) + (*second - 0xDC00);
        }
        qx::appendUtf8(out, c);
        return true;
    }

    bool badSurrogate(std::size_t at) {
        pos_ = at;
        error("a \\u escape names half of a surrogate pair without the other half");
        return false;
    }

    std::optional<char32_t> readHex4() {
        char32_t value = 0;
        for (int i = 0; i < 4; ++i, ++pos_) {
            if (pos_ >= text_.size())
                return error<char32_t>("expected four hexadecimal digits after \\u");
            const char h = text_[pos_];
            int digit = -1;
            if (h >= '0' && h <= '9')
                digit = h - '0';
            else if (h >= 'a' && h <= 'f')
                digit = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                digit = h - 'A' + 10;
            if (digit < 0)
                return error<char32_t>("expected four hexadecimal digits after \\u");
            value = value * 16 + static_cast<char32_t>(digit);
        }
        return value;
    }

    std::optional<JsonValue> readNumber() {
        const std::size_t start = pos_;
        take('-');
        if (!take('0')) {
            if (!isDigit(peek()))
                return error(pos_ == start ? "expected a value" : "expected a digit after '-'");
            skipDigits();
        }
        bool whole = true;
        if (take('.')) {
            whole = false;
            if (!isDigit(peek()))
                return error("expected a digit after the decimal point");
            skipDigits();
        }
        if (take('e') || take('E')) {
            whole = false;
            if (!take('+'))
                take('-');
            if (!isDigit(peek()))
                return error("expected a digit in the exponent");
            skipDigits();
        }
        JsonValue::Number n{std::string(text_.substr(start, pos_ - start)), std::nullopt};
        if (whole) {
            std::int64_t v = 0;
            const auto [end, ec] = std::from_chars(n.text.data(), n.text.data() + n.text.size(), v);
            if (ec == std::errc() && end == n.text.data() + n.text.size())
                n.integer = v;
        }
        return JsonValue::number(std::move(n));
    }

    std::optional<JsonValue> readWord(std::string_view word, JsonValue value) {
        if (text_.substr(pos_, word.size()) != word)
            return error("expected a value");
        pos_ += word.size();
        return value;
    }

    // The items of the array or object being read at `depth` gather in a list kept for
    // that depth and reused, so that each array or object is allocated once, at its size:
    // a map's JSON is mostly small arrays (a block's five values, a node's two), and
    // growing each of them item by item cost several allocations a value.
    template <typename T>
    static std::vector<T>& scratch(std::vector<std::vector<T>>& lists, int depth) {
        // Sized for every depth up front: an outer level's list must not move.
        auto& list = lists.at(static_cast<std::size_t>(depth));
        list.clear();
        return list;
    }
    template <typename T> static std::vector<T> takeAll(std::vector<T>& items) {
        std::vector<T> exact(std::make_move_iterator(items.begin()),
                             std::make_move_iterator(items.end()));
        items.clear();
        return exact;
    }

    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    void skipDigits() {
        while (isDigit(peek()))
            ++pos_;
    }
    bool take(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    static std::string hex4(unsigned value) {
        static constexpr char Digits[] = "0123456789ABCDEF";
        std::string s(4, '0');
        for (int i = 3; i >= 0; --i, value >>= 4)
            s[static_cast<std::size_t>(i)] = Digits[value & 15];
        return s;
    }

    // Records the first failure, at the current position.
    template <typename T = JsonValue> std::optional<T> error(const std::string& what) {
        if (!failure_)
            failure_ = where() + what;
        return std::nullopt;
    }

    std::string where() const {
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
            const auto c = static_cast<unsigned char>(text_[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) { // count characters, not UTF-8 bytes
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    }

    qx::Failure fail() const { return qx::Failure{failure_.value_or(where() + "invalid JSON")}; }
    qx::Failure failAt(const std::string& what) const { return qx::Failure{where() + what}; }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<JsonValue::Array> arrays_;
    std::vector<JsonValue::Object> objects_;
    std::optional<std::string> failure_;
};

} // namespace

qx::Expected<JsonValue> parseJson(std::string_view text) {
    return JsonReader(text).readDocument();
}

} // namespace qxm::json
