#pragma once

#include <cstdint>
#include <type_traits>

namespace qx {

// Bit values of a block's attribute byte.
namespace attribute {
constexpr std::uint8_t ShapeMask = 0x0E; // shape index in bits 1..3
constexpr std::uint8_t Foreground = 16;
constexpr std::uint8_t ActOnDown = 32;
} // namespace attribute

// The function class in the high nibble of the function byte: the function, which its
// parameters complete (the event flags are no part of it).
constexpr std::uint8_t FunctionClassMask = 0xF0;

// Event flags in the low nibble of the function byte.
namespace eventflag {
constexpr std::uint8_t IconRemain = 1;
constexpr std::uint8_t FunctionRemain = 2;
constexpr std::uint8_t ActAutomatically = 4;
constexpr std::uint8_t ActOnFire = 8;
} // namespace eventflag

// One block of the map: its icon and its four-byte block code, in the order the map
// file stores them (icon, attribute, function, parameter 1, parameter 2). A trivial type,
// so that whole layers are filled, copied and compared as bytes; `Block{}` is the zero
// block.
struct Block {
    std::uint8_t icon;
    std::uint8_t AttributeByte;
    std::uint8_t FunctionByte;
    std::uint8_t Param1;
    std::uint8_t Param2;

    std::uint8_t shape() const { return (AttributeByte >> 1) & 7; }
    bool foreground() const { return (AttributeByte & attribute::Foreground) != 0; }

    friend bool operator==(const Block&, const Block&) = default;
};

static_assert(sizeof(Block) == 5, "a block is stored as five bytes");
static_assert(std::is_trivial_v<Block>);

} // namespace qx
