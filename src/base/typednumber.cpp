#include "base/typednumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qx {

namespace {

std::string withoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            out.push_back(c);
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

double readRadix(const std::string& s, std::size_t pos, int radix) {
    double value = 0;
    for (; pos < s.size() && digitValue(s[pos]) < radix; ++pos)
        value = value * radix + digitValue(s[pos]);
    return value;
}

// Where the first significant digit of `number` stands, exponent included: 1 for the units,
// 2 for the tens, 0 for the tenths, -1 for the hundredths. Only a value too large for a
// double is out of range with a place above 0.
long long decimalMagnitude(std::string_view number) {
    const std::size_t mark = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, mark);
    long long exponent = 0;
    if (mark != std::string_view::npos) {
        const bool negative = mark + 1 < number.size() && number[mark + 1] == '-';
        for (std::size_t i = mark + 1; i < number.size(); ++i)
            if (isDigit(number[i]) && exponent < 100000)
                exponent = exponent * 10 + (number[i] - '0');
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    const long long place = first < point ? static_cast<long long>(point - first)
                                          : -static_cast<long long>(first - point - 1);
    return place + exponent;
}

// The decimal text read with the period as its point whatever the C library's locale
// says; a value too large for a double is infinite and one too small is 0, as strtod has
// them.
double readDecimal(std::string_view number) {
    double value = 0;
    const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        return decimalMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return value;
}

} // namespace

double readTypedNumber(std::string_view text, NumberSyntax syntax) {
    const std::string s = withoutBlanks(text);
    if (syntax.radixPrefixes && s.size() >= 2 && s[0] == '&') {
        const char r = s[1];
        if (r == 'h' || r == 'H')
            return readRadix(s, 2, 16);
        if (r == 'o' || r == 'O')
            return readRadix(s, 2, 8);
    }
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    std::string number;
    bool anyDigit = false;
    for (; pos < s.size() && isDigit(s[pos]); ++pos, anyDigit = true)
        number.push_back(s[pos]);
    if (pos < s.size() && s[pos] == '.') {
        number.push_back('.');
        for (++pos; pos < s.size() && isDigit(s[pos]); ++pos, anyDigit = true)
            number.push_back(s[pos]);
    }
    if (!anyDigit)
        return 0;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E' || s[pos] == 'd' || s[pos] == 'D')) {
        std::size_t exp = pos + 1;
        std::string exponent = "e";
        if (exp < s.size() && (s[exp] == '+' || s[exp] == '-'))
            exponent.push_back(s[exp++]);
        if (exp < s.size() && isDigit(s[exp])) {
            for (; exp < s.size() && isDigit(s[exp]); ++exp)
                exponent.push_back(s[exp]);
            number += exponent;
        }
    }
    const double value = readDecimal(number);
    return negative ? -value : value;
}

double roundHalfEven(double value) {
    // nearbyint rounds in the current mode, which is round-to-nearest-even by default;
    // this keeps the result independent of it.
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<std::int16_t> readTypedInt16(std::string_view text) {
    const double rounded = roundHalfEven(readTypedNumber(text));
    if (!(rounded >= -32768 && rounded <= 32767))
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace qx
