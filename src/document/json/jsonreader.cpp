#include "document/json/jsonreader.h"

#include "base/utf8.h"

#include <charconv>
#include <optional>
#include <vector>

namespace qxm::json {

namespace {

// Recursive-descent reader. Each routine either stores its value in `out` and moves past
// it, or records the first failure and gives false. Values are made where they are kept,
// so a number is not moved from routine to routine on its way into its array.
class JsonReader {
public:
    explicit JsonReader(std::string_view text)
        : text_(text), lastArraySize_(MaxJsonDepth + 2), lastObjectSize_(MaxJsonDepth + 2) {}

    qx::Expected<JsonValue> readDocument() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
        skipBlanks();
        JsonValue value;
        if (!readValue(0, value))
            return fail();
        skipBlanks();
        if (pos_ < text_.size())
            return failAt("unexpected text after the end of the JSON value");
        return value;
    }

private:
    bool readValue(int depth, JsonValue& out) {
        if (pos_ >= text_.size())
            return failed("unexpected end of the text, expected a value");
        switch (text_[pos_]) {
        case '{':
            return readObject(depth + 1, out);
        case '[':
            return readArray(depth + 1, out);
        case '"': {
            auto s = readString();
            if (!s)
                return false;
            out = JsonValue::string(std::move(*s));
            return true;
        }
        case 't':
            return readWord("true", JsonValue::boolean(true), out);
        case 'f':
            return readWord("false", JsonValue::boolean(false), out);
        case 'n':
            return readWord("null", JsonValue(), out);
        default:
            return readNumber(out);
        }
    }

    bool readObject(int depth, JsonValue& out) {
        if (depth > MaxJsonDepth)
            return failed("arrays and objects are nested too deeply");
        ++pos_; // '{'
        auto& members = out.setObject();
        auto& expected = lastObjectSize_.at(static_cast<std::size_t>(depth));
        skipBlanks();
        if (take('}')) {
            expected = 0;
            return true;
        }
        members.reserve(expected);
        for (;;) {
            skipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != '"')
                return failed("expected a key in double quotes");
            const std::size_t keyAt = pos_;
            auto key = readString();
            if (!key)
                return false;
            for (const auto& m : members)
                if (m.key == *key) {
                    pos_ = keyAt;
                    return failed("duplicate key \"" + *key + "\"");
                }
            skipBlanks();
            if (!take(':'))
                return failed("expected ':' after the key");
            skipBlanks();
            auto& member = members.emplace_back(JsonValue::Member{std::move(*key), {}});
            if (!readValue(depth, member.value))
                return false;
            skipBlanks();
            if (take('}')) {
                keepRoomFor(members, expected);
                return true;
            }
            if (!take(','))
                return failed("expected ',' or '}'");
        }
    }

    bool readArray(int depth, JsonValue& out) {
        if (depth > MaxJsonDepth)
            return failed("arrays and objects are nested too deeply");
        ++pos_; // '['
        auto& items = out.setArray();
        auto& expected = lastArraySize_.at(static_cast<std::size_t>(depth));
        skipBlanks();
        if (take(']')) {
            expected = 0;
            return true;
        }
        items.reserve(expected);
        for (;;) {
            skipBlanks();
            if (!readValue(depth, items.emplace_back()))
                return false;
            skipBlanks();
            if (take(']')) {
                keepRoomFor(items, expected);
                return true;
            }
            if (!take(','))
                return failed("expected ',' or ']'");
        }
    }

    std::optional<std::string> readString() {
        ++pos_; // opening quote
        std::string out;
        while (pos_ < text_.size()) {
            // A run of plain ASCII characters, most of any text, goes over in one piece.
            const std::size_t plain = plainRun();
            if (plain > pos_) {
                out.append(text_.data() + pos_, plain - pos_);
                pos_ = plain;
                continue;
            }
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

    // Where the run of printable ASCII characters other than a quote or a backslash that
    // starts at the current position ends.
    std::size_t plainRun() const {
        std::size_t end = pos_;
        while (end < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[end]);
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\')
                break;
            ++end;
        }
        return end;
    }

    bool readEscape(std::string& out) {
        ++pos_; // backslash
        if (pos_ >= text_.size()) {
            failed("unterminated string");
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
            failed(std::string("unknown escape \\") + e);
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
        failed("a \\u escape names half of a surrogate pair without the other half");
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

    bool readNumber(JsonValue& out) {
        const std::size_t start = pos_;
        const bool negative = take('-');
        // The value of a whole number of up to 18 digits, which cannot overflow, is
        // gathered while its digits are passed; a longer one is left to from_chars.
        std::uint64_t magnitude = 0;
        std::size_t digits = 1;
        if (!take('0')) {
            if (!isDigit(peek()))
                return failed(pos_ == start ? "expected a value" : "expected a digit after '-'");
            const std::size_t first = pos_;
            for (; isDigit(peek()); ++pos_)
                magnitude = magnitude * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
            digits = pos_ - first;
        }
        bool whole = true;
        if (take('.')) {
            whole = false;
            if (!isDigit(peek()))
                return failed("expected a digit after the decimal point");
            skipDigits();
        }
        if (take('e') || take('E')) {
            whole = false;
            if (!take('+'))
                take('-');
            if (!isDigit(peek()))
                return failed("expected a digit in the exponent");
            skipDigits();
        }
        const std::string_view text = text_.substr(start, pos_ - start);
        std::optional<std::int64_t> integer;
        if (whole && digits <= 18) {
            const auto v = static_cast<std::int64_t>(magnitude);
            integer = negative ? -v : v;
        } else if (whole) {
            std::int64_t v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc() && end == text.data() + text.size())
                integer = v;
        }
        out.setNumber(text, integer);
        return true;
    }

    bool readWord(std::string_view word, JsonValue value, JsonValue& out) {
        if (text_.substr(pos_, word.size()) != word)
            return failed("expected a value");
        pos_ += word.size();
        out = std::move(value);
        return true;
    }

    // A finished array or object: the next one at its depth gets room for as many items.
    // One given far more room than it used gives the rest back, so that a long array
    // followed by short ones cannot make each short one hold the long one's memory.
    template <typename T> static void keepRoomFor(std::vector<T>& items, std::size_t& expected) {
        expected = items.size();
        if (items.capacity() > 2 * items.size())
            items.shrink_to_fit();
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
    template <typename T> std::optional<T> error(const std::string& what) {
        if (!failure_)
            failure_ = where() + what;
        return std::nullopt;
    }
    bool failed(const std::string& what) {
        error<bool>(what);
        return false;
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
    // The JSON of a map is regular: the arrays at one depth mostly have one length (a
    // block's five values, a node's two, a row's blocks). So an array or object is read
    // straight into its place, given room for as many items as the last one at its depth
    // had: about one allocation each, and no value moved. Sized for every depth up front.
    std::vector<std::size_t> lastArraySize_;
    std::vector<std::size_t> lastObjectSize_;
    std::optional<std::string> failure_;
};

} // namespace

qx::Expected<JsonValue> parseJson(std::string_view text) {
    return JsonReader(text).readDocument();
}

} // namespace qxm::json
