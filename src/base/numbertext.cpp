#include "base/numbertext.h"

namespace qx {

std::string numberText(long long value) {
    std::string text = std::to_string(value);
    if (value >= 0)
        text.insert(text.begin(), ' ');
    return text;
}

std::string plainNumber(long long value) {
    return std::to_string(value);
}

} // namespace qx
