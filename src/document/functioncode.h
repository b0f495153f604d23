#pragma once

#include <cstdint>

namespace qx {

// Bytes 2..4 of a block code: the function byte (class in the high nibble, event flags
// in the low nibble) and the two parameters.
struct FunctionCode {
    std::uint8_t b1 = 0;
    std::uint8_t b2 = 0;
    std::uint8_t b3 = 0;

    constexpr int functionClass() const { return b1 >> 4; }
    constexpr int eventFlags() const { return b1 & 0x0F; }

    friend bool operator==(const FunctionCode&, const FunctionCode&) = default;
};

// Builds a function code from three byte values, in order.
constexpr FunctionCode MakeFunctionCode(std::uint8_t first, std::uint8_t second,
                                        std::uint8_t third) {
    return FunctionCode{first, second, third};
}

} // namespace qx
