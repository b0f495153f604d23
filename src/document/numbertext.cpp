#include "document/numbertext.h"

namespace qx {

std::string numberText(long long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string plainNumber(long long value) { return std::to_string(value); }

} // namespace qx
